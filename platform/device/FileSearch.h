#pragma once
// The device's search of one folder, entry by entry: "." and ".." are never given, and only regular
// files and real folders are (no symbolic links, so no loops; no FIFOs, sockets or devices, and
// nothing found is opened). Each entry keeps its name as the file system holds it, so a name that
// is not valid text still reaches its file; its display text shows what cannot be shown as U+FFFD.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace device {

struct FoundEntry {
    std::string hostName; // the bytes the file system holds
    std::u16string name;  // the name to show
    bool folder = false;
};

class FileSearch {
public:
    // Starts a search of the host folder; none when it cannot be listed (missing, no folder, a
    // symbolic link, no permission). A search of the device root's host folder leaves out the
    // device's own system folder, which is not part of its file system.
    static std::optional<FileSearch> Start(const std::filesystem::path& hostFolder,
                                           const std::filesystem::path& deviceRootHost = {});

    FileSearch(FileSearch&&) noexcept;
    FileSearch& operator=(FileSearch&&) noexcept;
    ~FileSearch();

    // The next entry; none once the folder holds no more.
    std::optional<FoundEntry> Next();

private:
    struct Handle;
    explicit FileSearch(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> m_handle;
};

} // namespace device
