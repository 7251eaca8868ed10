/*
 * Lists a host folder one entry at a time over a POSIX directory stream. Start opens the folder
 * and decides once whether the system folder is to be hidden; Next reads on from where the last
 * call stopped. The Handle owns the stream, so it is closed when the search is destroyed.
 */
#include "platform/device/FileSearch.h"

#include "platform/device/DeviceRoot.h"
#include "platform/device/TextEncoding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace device {

struct FileSearch::Handle {
    DIR* dir = nullptr;
    bool hideSystemFolder = false;
    ~Handle()
    {
        if (dir)
            closedir(dir);
    }
};

FileSearch::FileSearch(std::unique_ptr<Handle> handle) : m_handle(std::move(handle))
{
}
// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// Handle.
FileSearch::FileSearch(FileSearch&&) noexcept = default;
FileSearch& FileSearch::operator=(FileSearch&&) noexcept = default;
FileSearch::~FileSearch() = default;

std::optional<FileSearch> FileSearch::Start(const std::filesystem::path& hostFolder,
                                            const std::filesystem::path& deviceRootHost)
{
    // O_NOFOLLOW: a folder replaced by a link since it was found is not followed either.
    const int fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto handle = std::make_unique<Handle>();
    handle->dir = fdopendir(fd);
    // Once fdopendir succeeds the stream owns fd and closedir closes it; after a failure fd must
    // be closed by hand.
    if (!handle->dir) {
        close(fd);
        return std::nullopt;
    }
    std::error_code error;
    // Compares the folders themselves, so another spelling of the root's path matches too.
    handle->hideSystemFolder =
        !deviceRootHost.empty() && std::filesystem::equivalent(hostFolder, deviceRootHost, error);
    return FileSearch(std::move(handle));
}

std::optional<FoundEntry> FileSearch::Next()
{
    // A search that was moved from has no handle and gives no entries.
    if (!m_handle)
        return std::nullopt;
    while (const dirent* entry = readdir(m_handle->dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (m_handle->hideSystemFolder && std::strcmp(name, kSystemFolderName) == 0)
            continue;
        // The entry's own kind, never what a link points at; nothing is opened to learn it.
        struct stat info {};
        // An entry removed since readdir gave it is skipped and does not end the search.
        if (fstatat(dirfd(m_handle->dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool folder = S_ISDIR(info.st_mode);
        if (!folder && !S_ISREG(info.st_mode))
            continue;
        FoundEntry found;
        found.hostName = name;
        found.name = ToUtf16(found.hostName);
        found.folder = folder;
        return found;
    }
    return std::nullopt;
}

} // namespace device
