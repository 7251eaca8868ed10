// Decodes JPEG, GIF and BMP pictures into a Dib at the display's depth, no larger than a box and
// with its proportions kept. A file is recognised by its first bytes, never by its name; sizes are
// checked before anything is allocated, and a damaged, truncated or hostile file gives a reason,
// never a crash or an end of the process. A JPEG is turned as its Exif orientation says before it
// is fitted, so a phone's portrait photo comes out upright; BMPs may be run-length coded.
#pragma once

#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace imaging {

enum class PictureFormat { Jpeg, Gif, Bmp };

// The format whose signature the bytes begin with; none for anything else.
std::optional<PictureFormat> RecognisePicture(std::span<const uint8_t> head);

enum class DecodeStatus {
    Decoded,
    CannotOpen,  // the file is missing or cannot be read
    NotAPicture, // no JPEG, GIF or BMP signature
    Damaged,     // truncated, inconsistent or of a kind the reader does not handle
    TooLarge,    // sides or pixel count above the limits below
    BadBox,      // the box is empty
};

struct DecodedPicture {
    DecodeStatus status = DecodeStatus::Damaged;
    gdi::Dib picture; // empty unless status is Decoded
    bool Ok() const { return status == DecodeStatus::Decoded; }
};

// Limits on what a picture may claim before it is decoded: enough for any camera's photo.
inline constexpr int MaxPictureSide = 32767;
inline constexpr int64_t MaxPicturePixels = int64_t{64} << 20;
inline constexpr uintmax_t MaxPictureFileBytes = uintmax_t{128} << 20;

// The largest size with the picture's proportions that fits the box; the picture's own size
// when it fits already. Neither side falls below 1. Both sides must be positive.
gdi::Size FitInBox(gdi::Size picture, gdi::Size box);

// Decodes the picture held in bytes at bitsPerPixel (16, 24 or 32), reduced to FitInBox.
DecodedPicture DecodePicture(std::span<const uint8_t> bytes, gdi::Size box, int bitsPerPixel);
DecodedPicture DecodePictureFile(const std::filesystem::path& path, gdi::Size box,
                                 int bitsPerPixel);

} // namespace imaging
