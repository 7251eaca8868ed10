// The note's drawing on its way out as a JPEG file: a private temporary file in the device's
// "\Windows\Temp", the export copy read as the 16-bit RGB 5-5-5 rows it is labelled, and the file
// written so that a failed encode leaves nothing half-written behind.
#pragma once

#include "app/core/NoteCanvas.h"

#include "platform/device/DeviceRoot.h"
#include "platform/gdi/Dib.h"

#include <filesystem>
#include <optional>
#include <string>

// The device path of a new temporary file name for the JPEG: the folder is made when missing; a
// file "jexto" + random letters + ".tmp" is created empty, readable by this user only, and the
// result is its name with the last three characters "JPG". Empty when the folder or the file
// cannot be made.
std::u16string MakeTempJpegPath(const device::DeviceRoot& root);
// Removes the empty file that held the name of the JPEG at jpegPath (a MakeTempJpegPath result)
// while it was being made; the JPEG itself stays. Anything but an empty file of ours is left.
void RemoveTempJpegNameHolder(const device::DeviceRoot& root, const std::u16string& jpegPath);

// The export copy as a picture the encoder takes; none when it is not labelled 16 bits per pixel
// or its rows do not hold what its sizes claim.
std::optional<gdi::Dib> BitmapFromExportCopy(const NoteBitmapData& data);

enum class JpegFileResult {
    Written,
    CannotCreate, // no file could be made at the path (it exists already, or its folder is not there)
    EncodeFailed, // the picture could not be encoded or written; the file was removed
};

// Creates the file (never over an existing one or through a link, readable by this user only) and
// writes the picture into it as a JPEG.
JpegFileResult WriteJpegFile(const gdi::Dib& picture, const std::filesystem::path& file);
