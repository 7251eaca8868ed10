#include "platform/device/ProcessChannel.h"

#include "platform/device/ProcessIdentity.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

namespace device {
namespace {

// Exactly eight bytes with no terminating null, so it is copied and compared by size, not as a
// string.
constexpr char kMagic[8] = {'J', 'X', 'M', 'S', 'G', '0', '0', '1'};
// The layout is magic in bytes 0-7, the name's length in byte 8, the name in 9-71, and the two
// integers in 72-79 and 80-87, which adds up to kChannelRequestSize.
constexpr std::size_t kNameOffset = 9;
constexpr std::size_t kNameCapacity = 63;
constexpr std::size_t kWParamOffset = 72;
constexpr std::size_t kLParamOffset = 80;

// Writes the low byte first whatever the machine's byte order; -5 becomes FB followed by seven FF
// bytes. The unsigned copy keeps the shifts free of sign extension.
void PutInt64(std::uint8_t* at, std::int64_t value)
{
    auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int64_t GetInt64(const std::uint8_t* at)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return static_cast<std::int64_t>(v);
}

bool IsNameChar(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Takes the error code as an argument so that callers can save errno before a cleanup call changes
// it.
ChannelError SystemError(const std::string& what, int code)
{
    return ChannelError{code, what + ": " + std::strerror(code)};
}

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused as well, because the zeroed last byte has to
    // stay as its terminator.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// How many bytes of sun_path an address of that length the system gave holds.
std::size_t AddressBytes(socklen_t length)
{
    const std::size_t start = offsetof(sockaddr_un, sun_path);
    return length > start ? std::min<std::size_t>(length - start, sizeof(sockaddr_un::sun_path))
                          : 0;
}

ChannelState Probe(const std::string& path, const sockaddr_un& address)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return ChannelState::None;
    int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return ChannelState::None;
    const bool connected =
        connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int connectError = errno;
    close(probe);
    if (connected)
        return ChannelState::Live;
    return connectError == ECONNREFUSED ? ChannelState::Dead : ChannelState::None;
}

// The process a channel's file name gives ("channel-1234"), or 0 for any other name.
pid_t ChannelOwner(const std::string& name)
{
    constexpr std::string_view kPrefix = "channel-";
    if (!name.starts_with(kPrefix) || name.size() == kPrefix.size())
        return 0;
    pid_t pid = 0;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, pid);
    return error == std::errc() && end == last && *first != '0' && pid > 0 ? pid : 0;
}

} // namespace

std::vector<std::uint8_t> EncodeRequest(const ChannelRequest& request)
{
    // Only the length is checked here; the characters are checked when the datagram is decoded.
    if (request.name.empty() || request.name.size() > kNameCapacity)
        return {};
    std::vector<std::uint8_t> bytes(kChannelRequestSize, 0);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    bytes[8] = static_cast<std::uint8_t>(request.name.size());
    std::memcpy(bytes.data() + kNameOffset, request.name.data(), request.name.size());
    PutInt64(bytes.data() + kWParamOffset, request.wParam);
    PutInt64(bytes.data() + kLParamOffset, request.lParam);
    return bytes;
}

std::optional<ChannelRequest> DecodeRequest(std::span<const std::uint8_t> datagram)
{
    // The size comes first because every fixed offset read below relies on it.
    if (datagram.size() != kChannelRequestSize)
        return std::nullopt;
    if (std::memcmp(datagram.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::size_t length = datagram[8];
    if (length == 0 || length > kNameCapacity)
        return std::nullopt;
    for (std::size_t i = 0; i < kNameCapacity; ++i) {
        std::uint8_t c = datagram[kNameOffset + i];
        // Inside the length each byte must be a name character; after it each byte must be zero.
        // With length 3, bytes 9-11 hold the name and 12-71 must be zero.
        if (i < length ? !IsNameChar(c) : c != 0)
            return std::nullopt;
    }
    ChannelRequest request;
    request.name.assign(reinterpret_cast<const char*>(datagram.data() + kNameOffset), length);
    request.wParam = GetInt64(datagram.data() + kWParamOffset);
    request.lParam = GetInt64(datagram.data() + kLParamOffset);
    return request;
}

std::unique_ptr<ProcessChannel> ProcessChannel::Open(const std::string& path, ChannelError& error)
{
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        error = ChannelError{0, "channel path is empty or too long: " + path};
        return nullptr;
    }
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = SystemError("channel socket", errno);
        return nullptr;
    }
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        error = SystemError("channel credentials", errno);
        close(fd);
        return nullptr;
    }
    if (Probe(path, address) == ChannelState::Dead)
        unlink(path.c_str());
    // Only this user may post to the channel; the sender's credentials are checked again on receipt.
    mode_t old = umask(077);
    int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    int bindError = errno;
    umask(old);
    if (bound != 0) {
        error = SystemError("channel " + path, bindError);
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<ProcessChannel>(new ProcessChannel(fd, path));
}

ProcessChannel::~ProcessChannel()
{
    // An object exists only after a successful bind, so a failed Open never removes someone else's
    // file here.
    close(m_fd);
    unlink(m_path.c_str());
}

std::optional<ChannelRequest> ProcessChannel::Receive()
{
    for (;;) {
        std::uint8_t buffer[kChannelRequestSize + 1];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part{buffer, sizeof buffer};
        sockaddr_un from{};
        msghdr header{};
        header.msg_name = &from;
        header.msg_namelen = sizeof from;
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        ssize_t got = recvmsg(m_fd, &header, MSG_DONTWAIT | MSG_TRUNC);
        if (got < 0)
            return std::nullopt; // nothing waiting (or the socket failed: nothing to take)
        bool fromUs = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred sender;
                std::memcpy(&sender, CMSG_DATA(c), sizeof sender);
                fromUs = sender.uid == getuid();
            }
        }
        auto request =
            fromUs && static_cast<std::size_t>(got) == kChannelRequestSize
                ? DecodeRequest(std::span<const std::uint8_t>(buffer, kChannelRequestSize))
                : std::nullopt;
        if (request) {
            // A sender that waits has an address of its own to be answered at.
            m_waitingSender.assign(from.sun_path, AddressBytes(header.msg_namelen));
            m_lastRequest.assign(buffer, buffer + kChannelRequestSize);
            return request;
        }
        ++m_refused;
    }
}

void ProcessChannel::Answer()
{
    if (m_waitingSender.empty())
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_waitingSender.data(), m_waitingSender.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + m_waitingSender.size());
    // The request itself, back to its sender.
    sendto(m_fd, m_lastRequest.data(), m_lastRequest.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
           reinterpret_cast<const sockaddr*>(&address), length);
    m_waitingSender.clear();
}

std::optional<ChannelError> SendAndWait(const std::string& path, const ChannelRequest& request,
                                        std::chrono::milliseconds bound)
{
    const std::vector<std::uint8_t> bytes = EncodeRequest(request);
    if (bytes.empty())
        return ChannelError{0, "message name does not fit a request: " + request.name};
    sockaddr_un to;
    if (!MakeAddress(path, to))
        return ChannelError{0, "channel path is empty or too long: " + path};
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return SystemError("channel socket", errno);
    // An address the system makes up, outside the file system, for the answer to come to.
    sockaddr_un own{};
    own.sun_family = AF_UNIX;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&own), sizeof own.sun_family) != 0) {
        const int bindError = errno;
        close(fd);
        return SystemError("answer address", bindError);
    }
    if (sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&to),
               sizeof to) != static_cast<ssize_t>(bytes.size())) {
        const int sendError = errno;
        close(fd);
        return SystemError("send to " + path, sendError);
    }
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        std::uint8_t answer[kChannelRequestSize + 1];
        sockaddr_un from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got = recvfrom(fd, answer, sizeof answer, MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Only the channel's own answer to this request counts.
        std::string_view sender(from.sun_path, AddressBytes(fromLength));
        sender = sender.substr(0, sender.find('\0'));
        if (got == static_cast<ssize_t>(bytes.size()) &&
            std::memcmp(answer, bytes.data(), bytes.size()) == 0 && sender == path) {
            close(fd);
            return std::nullopt;
        }
    }
    close(fd);
    return ChannelError{ETIMEDOUT, path + " did not answer"};
}

std::optional<ChannelError> SendToChannel(const std::string& path, const ChannelRequest& request)
{
    std::vector<std::uint8_t> bytes = EncodeRequest(request);
    if (bytes.empty())
        return ChannelError{0, "message name does not fit a request: " + request.name};
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return ChannelError{0, "channel path is empty or too long: " + path};
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return SystemError("channel socket", errno);
    // A datagram goes out whole or not at all. MSG_DONTWAIT turns a full receiver queue into an
    // error instead of a wait.
    ssize_t sent = sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                          reinterpret_cast<const sockaddr*>(&address), sizeof address);
    int sendError = errno;
    close(fd);
    if (sent != static_cast<ssize_t>(bytes.size()))
        return SystemError("post to " + path, sendError);
    return std::nullopt;
}

ChannelState ProbeChannel(const std::string& path)
{
    sockaddr_un address;
    return MakeAddress(path, address) ? Probe(path, address) : ChannelState::None;
}

std::vector<std::string> ChannelsIn(const std::filesystem::path& folder, ChannelState state)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string path = entry.path().string();
        if (ChannelOwner(entry.path().filename().string()) != 0 && ProbeChannel(path) == state)
            found.push_back(path);
    }
    return found;
}

std::vector<std::string> RemoveStaleChannels(const std::filesystem::path& folder)
{
    std::vector<std::string> removed;
    for (const std::string& path : ChannelsIn(folder, ChannelState::Dead)) {
        // A process that is alive may yet be binding its channel anew.
        const pid_t owner = ChannelOwner(std::filesystem::path(path).filename().string());
        if (IsAlive(IdentityOf(owner)))
            continue;
        // Looked at once more just before it goes: a new process with that number may have bound it.
        if (ProbeChannel(path) == ChannelState::Dead && unlink(path.c_str()) == 0)
            removed.push_back(path);
    }
    return removed;
}

} // namespace device
