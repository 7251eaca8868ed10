/*
 * Calls write() again on whatever is left until the whole span is out.
 */
#include "platform/device/FileWrite.h"

#include <unistd.h>

#include <cerrno>

namespace device {

int WriteWhole(int fd, std::span<const uint8_t> bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes must end the loop too, or it could spin forever.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        written += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace device
