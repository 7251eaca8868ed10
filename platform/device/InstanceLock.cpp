/*
 * Lets one process at a time hold a named lock on a device, by an flock on a file in the device's
 * system folder. The kernel's lock alone decides who holds it; the text in the file only tells
 * others which process that is. TryAcquire takes the lock, then writes the text, and the returned
 * object keeps the descriptor open until it is destroyed. IsHeld merely probes.
 */
#include "platform/device/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

namespace device {
namespace {

// The name becomes part of a file name, so separators and dots are kept out and the length is
// bounded.
bool IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The holder writes "pid startTime" into the lock file once it has the lock.
std::optional<ProcessIdentity> ReadHolder(int fd)
{
    char text[64] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) {
        return std::nullopt;
    }
    const char* end = text + n;
    ProcessIdentity holder;
    auto [afterPid, pidError] = std::from_chars(text, end, holder.pid);
    // For "1234 567" the first parse stops at the space and the second starts behind it. The test
    // against end comes before the dereference, so a text cut off after the pid is not read past.
    if (pidError != std::errc() || afterPid == end || *afterPid != ' ') {
        return std::nullopt;
    }
    auto [afterTime, timeError] = std::from_chars(afterPid + 1, end, holder.startTime);
    // A new holder has the lock shortly before its text is written, so the file may still name the
    // previous one; a process that has ended is not reported.
    if (timeError != std::errc() || !IsAlive(holder)) {
        return std::nullopt;
    }
    return holder;
}

std::filesystem::path LockFile(const DeviceRoot& root, std::string_view name)
{
    return root.SystemFile("instance-" + std::string(name) + ".lock");
}

} // namespace

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const DeviceRoot& root,
                                                       std::string_view name,
                                                       std::optional<ProcessIdentity>* holder,
                                                       SystemError* error)
{
    if (holder) {
        *holder = std::nullopt;
    }
    if (!IsValidName(name)) {
        if (error) {
            *error = MakeError(EINVAL, "not a program name: " + std::string(name));
        }
        return nullptr;
    }
    const std::filesystem::path file = LockFile(root, name);
    std::error_code ec;
    // The error is not looked at, because without the folder the open below fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    // There is no O_TRUNC, since the lock is not yet won and the text may belong to the current
    // holder. O_CLOEXEC keeps a program started by exec from inheriting the descriptor and, with
    // it, the lock.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) {
            *error = ErrorFromErrno(errno);
        }
        return nullptr;
    }
    // flock belongs to this open file: the kernel lets it go when the process ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, as the calls that follow may overwrite errno.
        const int code = errno;
        if (holder && code == EWOULDBLOCK) {
            *holder = ReadHolder(fd);
        }
        if (error) {
            *error = ErrorFromErrno(code);
        }
        close(fd);
        return nullptr;
    }
    const ProcessIdentity self = CurrentProcess();
    const std::string text = std::to_string(self.pid) + " " + std::to_string(self.startTime) + "\n";
    // Emptied first, so a shorter text leaves no tail: "99 5" and a newline over "1234 567" would
    // leave "567" behind.
    if (ftruncate(fd, 0) != 0 ||
        pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        if (error) {
            *error = ErrorFromErrno(errno);
        }
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

bool InstanceLock::IsHeld(const DeviceRoot& root, std::string_view name,
                          std::optional<ProcessIdentity>* holder)
{
    if (holder) {
        *holder = std::nullopt;
    }
    if (!IsValidName(name)) {
        return false;
    }
    // Without O_CREAT, asking about a lock does not create its file.
    const int fd = open(LockFile(root, name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false; // never taken on this device
    }
    // A shared lock is refused only while someone holds the exclusive one; it is let go at once.
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (held && holder) {
        *holder = ReadHolder(fd);
    }
    close(fd);
    return held;
}

// Closing releases the lock but leaves the file. If it were removed, one process could lock the
// old file it had already opened while another locked a new one of the same name.
InstanceLock::~InstanceLock()
{
    close(m_fd);
}

} // namespace device
