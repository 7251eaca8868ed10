/*
 * Takes a drawing from export copy to JPEG file. MakeTempJpegPath reserves a name with an empty
 * file, WriteJpegFile creates the JPEG itself at a host path, and RemoveTempJpegNameHolder then
 * clears the reserving file away. BitmapFromExportCopy supplies the picture in between.
 */
#include "app/core/NoteExport.h"

#include "platform/device/FileWrite.h"
#include "platform/device/TextEncoding.h"
#include "platform/imaging/JpegEncoder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <vector>

namespace {

constexpr char16_t kTempFolder[] = u"\\Windows\\Temp";

} // namespace

std::u16string MakeTempJpegPath(const device::DeviceRoot& root)
{
    const std::optional<std::filesystem::path> folder = root.ToHostPath(kTempFolder);
    if (!folder)
        return {};
    std::error_code error;
    if (!std::filesystem::is_directory(*folder, error)) {
        std::filesystem::create_directories(*folder, error);
        if (error)
            return {};
    }
    // mkstemps makes the name unpredictable and the file 0600, and never takes an existing name.
    std::string name = (*folder / "jextoXXXXXX.tmp").string();
    // The 4 is the length of ".tmp", which follows the six X; mkstemps writes the chosen letters
    // into `name` itself.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    std::u16string devicePath = std::u16string(kTempFolder) + u"\\" +
                                device::ToUtf16(std::filesystem::path(name).filename().string());
    // Only the returned path changes: "jextoAb12Cd.tmp" stays on disk and "jextoAb12Cd.JPG" does
    // not exist yet, as WriteJpegFile requires.
    devicePath.replace(devicePath.size() - 3, 3, u"JPG");
    return devicePath;
}

void RemoveTempJpegNameHolder(const device::DeviceRoot& root, const std::u16string& jpegPath)
{
    if (jpegPath.size() < 3)
        return;
    std::u16string holder = jpegPath;
    holder.replace(holder.size() - 3, 3, u"tmp");
    const std::optional<std::filesystem::path> file = root.ToHostPath(holder);
    struct stat info {};
    // lstat looks at a link itself, not its target, so a link fails the regular-file test and
    // stays.
    if (file && ::lstat(file->c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0 &&
        info.st_uid == ::geteuid())
        ::unlink(file->c_str());
}

std::optional<gdi::Dib> BitmapFromExportCopy(const NoteBitmapData& data)
{
    if (data.bitsPerPixel != kExportBitsPerPixel)
        return std::nullopt;
    return imaging::DibFromRgb555Rows({data.width, data.height, data.bytesPerRow, data.pixels});
}

JpegFileResult WriteJpegFile(const gdi::Dib& picture, const std::filesystem::path& file)
{
    if (file.empty())
        return JpegFileResult::CannotCreate;
    // O_EXCL makes this fail on an existing name, so the unlink further down removes only a file
    // created here.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return JpegFileResult::CannotCreate;
    const std::optional<std::vector<uint8_t>> bytes = imaging::EncodeJpeg(picture);
    bool written = bytes && device::WriteWhole(fd, *bytes) == 0;
    // close stands first so that it runs even after a failed write, and an error it reports counts
    // as a failed write too.
    written = (::close(fd) == 0) && written;
    if (!written) {
        ::unlink(file.c_str());
        return JpegFileResult::EncodeFailed;
    }
    return JpegFileResult::Written;
}
