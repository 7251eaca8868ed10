// The note store's only door to the file system: an exclusively locked file opened for reading and
// writing, plain files for voice recordings, and the few path operations the store needs.
// Everything else in Shared/ is free of system calls, so tests can hand the store another file layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>

// What tells one file from another, and a file from itself changed since: another file put in its
// place has another inode, one rewritten in place another size or change time.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t changeTimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

class StoreFile {
public:
    virtual ~StoreFile() = default;

    // Reads until `buffer` is full or the file ends; the number of bytes read, none on error.
    virtual std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;
    // Writes all of `data`; false when any byte could not be written.
    virtual bool WriteAt(uint64_t offset, std::span<const uint8_t> data) = 0;
    virtual std::optional<uint64_t> Size() = 0;
    virtual bool Truncate(uint64_t size) = 0;
    // Makes every write so far durable.
    virtual bool Sync() = 0;
    // The system's reason for the last call that failed, when it gave one.
    virtual std::error_code LastError() const { return {}; }
    // None when the system cannot say.
    virtual std::optional<FileIdentity> Identity() { return std::nullopt; }
};

enum class RemoveResult { Removed, Missing, Failed };

struct FileOpening {
    std::unique_ptr<StoreFile> file;
    bool missing = false;  // nothing exists at the path
    std::error_code error; // why it could not be opened, when the system said
};

class StoreFileSystem {
public:
    virtual ~StoreFileSystem() = default;

    // Opens an existing regular file for reading and writing, locked so that every other
    // exclusive open of it (this process or another) fails at once. No file when it does not
    // exist, is not a regular file (error: is a directory), or is held (error: resource busy).
    virtual FileOpening OpenExclusive(const std::string& path) = 0;
    // Creates an empty file; false when anything exists at the path or it cannot be made.
    virtual bool CreateNew(const std::string& path) = 0;
    // Opens a regular file for reading, telling a missing file apart from one that cannot be opened.
    virtual FileOpening OpenForReading(const std::string& path) = 0;
    // Creates or empties a regular file for writing.
    virtual std::unique_ptr<StoreFile> CreateForWriting(const std::string& path) = 0;
    // Removes a file (never a folder).
    virtual RemoveResult RemoveFile(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // Makes the creation or removal of entries in the folder holding `path` durable.
    virtual bool SyncParentFolder(const std::string& path) = 0;
    // The system's reason for the last of the calls above that failed, when it gave one.
    virtual std::error_code LastError() const { return {}; }
};

// The real file system (POSIX calls).
StoreFileSystem& PosixFileSystem();
