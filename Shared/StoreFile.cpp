/*
 * Puts the StoreFile and StoreFileSystem interfaces on top of POSIX descriptors. The file system
 * object opens, creates and removes files by path and hands out PosixFile objects, which own their
 * descriptor and do positioned reads and writes. When a call fails, the reason is usually kept in
 * the object it was made on and must be fetched with LastError before a later failure replaces it;
 * OpenExclusive returns its reason in the result instead.
 */
#include "Shared/StoreFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An error code of 0 would read as success, so a failure without an errno, such as a write that
// transfers nothing, becomes EIO.
std::error_code LastSystemError()
{
    return std::error_code(errno == 0 ? EIO : errno, std::generic_category());
}

// Owns the descriptor, and closing it also drops the lock taken by OpenExclusive. Copies are
// forbidden because two objects would close the same number twice.
class PosixFile final : public StoreFile {
public:
    explicit PosixFile(int fd) : m_fd(fd) {}
    ~PosixFile() override { ::close(m_fd); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    // Fills the buffer as far as the file goes: 100 bytes asked for 30 bytes before the end give
    // 30, and at the end give 0. Callers must compare the count, as a short read is not an error.
    std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override
    {
        size_t done = 0;
        while (done < buffer.size()) {
            ssize_t got = ::pread(m_fd, buffer.data() + done, buffer.size() - done,
                                  static_cast<off_t>(offset + done));
            if (got < 0) {
                // A signal interrupted the call before any byte moved, so the same range is tried
                // again.
                if (errno == EINTR)
                    continue;
                return Failed(std::nullopt);
            }
            if (got == 0)
                break;
            done += static_cast<size_t>(got);
        }
        return done;
    }

    // Returns true only when all bytes were accepted. After false, a leading part may already be
    // in the file.
    bool WriteAt(uint64_t offset, std::span<const uint8_t> data) override
    {
        size_t done = 0;
        while (done < data.size()) {
            ssize_t put = ::pwrite(m_fd, data.data() + done, data.size() - done,
                                   static_cast<off_t>(offset + done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return Failed(false);
            }
            // Retrying a write that makes no progress could loop forever.
            if (put == 0)
                return Failed(false);
            done += static_cast<size_t>(put);
        }
        return true;
    }

    std::optional<uint64_t> Size() override
    {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0)
            return Failed(std::nullopt);
        return static_cast<uint64_t>(st.st_size);
    }

    // Also lengthens the file, with zeros, when the size lies past its end. The right-hand side
    // runs only on failure, while errno is still fresh.
    bool Truncate(uint64_t size) override
    {
        return ::ftruncate(m_fd, static_cast<off_t>(size)) == 0 || Failed(false);
    }

    bool Sync() override { return ::fsync(m_fd) == 0 || Failed(false); }

    // Device and inode tell which file this is; size and change time tell whether it was altered.
    // The time is in nanoseconds, so 2 s and 5 ns become 2000000005, and the cast comes first to
    // multiply in 64 bits.
    std::optional<FileIdentity> Identity() override
    {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0)
            return Failed(std::nullopt);
        return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                            static_cast<uint64_t>(st.st_size),
                            static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 +
                                st.st_ctim.tv_nsec};
    }

    std::error_code LastError() const override { return m_error; }

private:
    // Keeps errno as the reason of the call that just failed.
    template <typename T>
    T Failed(T result)
    {
        m_error = LastSystemError();
        return result;
    }

    int m_fd;
    std::error_code m_error;
};

// A failed fstat counts as not regular, so callers refuse the descriptor.
bool IsRegular(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Gives "." for "notes.dat", "/" for "/notes.dat" and "a/b" for "a/b/notes.dat". The root needs
// its own case because cutting at position 0 would leave an empty path.
std::string ParentFolder(const std::string& path)
{
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

class PosixFileSystemImpl final : public StoreFileSystem {
public:
    // Does not create the file; a missing one is flagged so that the caller can tell it from one
    // that exists but cannot be opened.
    FileOpening OpenExclusive(const std::string& path) override
    {
        FileOpening result;
        int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            result.missing = errno == ENOENT;
            result.error = std::error_code(errno, std::generic_category());
            return result;
        }
        // The lock belongs to this open file description, so a second open in this very process
        // is refused as well.
        if (!IsRegular(fd)) {
            result.error = std::make_error_code(std::errc::is_a_directory);
        } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // LOCK_NB makes flock return at once instead of waiting, and EWOULDBLOCK then means
            // that someone else holds the lock.
            result.error = errno == EWOULDBLOCK
                               ? std::make_error_code(std::errc::device_or_resource_busy)
                               : std::error_code(errno, std::generic_category());
        } else {
            // From here the PosixFile closes the descriptor, so this path must return before the
            // close below.
            result.file = std::make_unique<PosixFile>(fd);
            return result;
        }
        ::close(fd);
        return result;
    }

    // O_EXCL makes this fail if the name exists, so existing contents cannot be lost. The new file
    // is left empty and unlocked, and the caller opens it separately.
    bool CreateNew(const std::string& path) override
    {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return Failed(false);
        ::close(fd);
        return true;
    }

    // Takes no lock, so it also works on a file held exclusively elsewhere.
    FileOpening OpenForReading(const std::string& path) override
    {
        FileOpening result;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            result.missing = errno == ENOENT;
            return result;
        }
        if (!IsRegular(fd)) {
            ::close(fd);
            return result;
        }
        result.file = std::make_unique<PosixFile>(fd);
        return result;
    }

    // Existing contents are gone as soon as the open succeeds.
    std::unique_ptr<StoreFile> CreateForWriting(const std::string& path) override
    {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return Failed(nullptr);
        if (!IsRegular(fd)) {
            ::close(fd);
            // Set directly, since errno holds no reason for a file of the wrong type.
            m_error = std::make_error_code(std::errc::is_a_directory);
            return nullptr;
        }
        return std::make_unique<PosixFile>(fd);
    }

    RemoveResult RemoveFile(const std::string& path) override
    {
        struct stat st {};
        // Looks at a symbolic link itself rather than its target, matching unlink, which removes
        // the link.
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? RemoveResult::Missing : Failed(RemoveResult::Failed);
        if (S_ISDIR(st.st_mode)) {
            m_error = std::make_error_code(std::errc::is_a_directory);
            return RemoveResult::Failed;
        }
        if (::unlink(path.c_str()) == 0)
            return RemoveResult::Removed;
        // The file can vanish between the two calls, which also counts as missing.
        return errno == ENOENT ? RemoveResult::Missing : Failed(RemoveResult::Failed);
    }

    bool Exists(const std::string& path) override
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }

    // Syncing a file need not save its folder entry, so a creation or removal is made durable by
    // syncing the folder.
    bool SyncParentFolder(const std::string& path) override
    {
        int fd = ::open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return Failed(false);
        // The reason is stored before the close, which could change errno.
        bool ok = ::fsync(fd) == 0 || Failed(false);
        ::close(fd);
        return ok;
    }

    std::error_code LastError() const override { return m_error; }

private:
    template <typename T>
    T Failed(T result)
    {
        m_error = LastSystemError();
        return result;
    }

    // The store runs on one thread; its last failure is the one asked about.
    std::error_code m_error;
};

} // namespace

// Built on the first call and shared by all callers, including its last error.
StoreFileSystem& PosixFileSystem()
{
    static PosixFileSystemImpl instance;
    return instance;
}
