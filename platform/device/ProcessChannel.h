// A process's channel: the socket on which other processes of the device post registered messages
// to its frame, and on which the device announces a change of its settings (and waits for the
// answer that it was taken). A request is a fixed 88-byte datagram holding the message's name and two integers,
// never a pointer; malformed requests and requests from another user are refused where they enter.
// Which channel belongs to which top-level window is the window station's business: callers pass
// the channel's path.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace device {

struct ChannelRequest {
    std::string name;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    friend bool operator==(const ChannelRequest&, const ChannelRequest&) = default;
};

inline constexpr std::size_t kChannelRequestSize = 88;

// The datagram for a request; empty when the name does not fit (1-63 bytes).
std::vector<std::uint8_t> EncodeRequest(const ChannelRequest& request);
// The request in a datagram, or nothing when it is not exactly one well-formed request.
std::optional<ChannelRequest> DecodeRequest(std::span<const std::uint8_t> datagram);

struct ChannelError {
    int code = 0;     // errno, or 0 for a reason of our own
    std::string text; // what went wrong, with the system's text
};

class ProcessChannel {
public:
    // Binds a channel at path (private to this user). A dead channel left at path by a crashed
    // process is replaced; a live one, or any other file, is left alone and reported.
    static std::unique_ptr<ProcessChannel> Open(const std::string& path, ChannelError& error);
    ~ProcessChannel();
    ProcessChannel(const ProcessChannel&) = delete;
    ProcessChannel& operator=(const ProcessChannel&) = delete;

    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }

    // The next well-formed request from this user, without waiting; refused ones are skipped and counted.
    std::optional<ChannelRequest> Receive();
    int Refused() const { return m_refused; }
    // Tells the sender of the request Receive gave last that it has been taken, when that sender
    // waits for it (SendAndWait); does nothing for a request that was only posted.
    void Answer();

private:
    ProcessChannel(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd;
    std::string m_path;
    int m_refused = 0;
    std::string m_waitingSender; // the address of the last request's sender, when it waits
    std::vector<std::uint8_t> m_lastRequest;
};

// Posts a request to the channel at path without waiting; a full or missing channel is an error.
std::optional<ChannelError> SendToChannel(const std::string& path, const ChannelRequest& request);

// Sends a request to the channel at path and waits, at most `bound`, until its receiver answers
// that it has taken it. No answer in time is an error with the code ETIMEDOUT.
std::optional<ChannelError> SendAndWait(const std::string& path, const ChannelRequest& request,
                                        std::chrono::milliseconds bound);

// What sits at a channel's path: a socket a process listens on, a socket no process holds any more
// (a connection is refused), or nothing that is a channel.
enum class ChannelState { Live, Dead, None };
ChannelState ProbeChannel(const std::string& path);

// The processes' channels ("channel-<pid>") in folder that are in that state.
std::vector<std::string> ChannelsIn(const std::filesystem::path& folder, ChannelState state);

// Removes the channels that ended processes left in folder: a "channel-<pid>" socket on which
// nothing listens, whose process is not alive. Anything else is left alone. Gives what went.
std::vector<std::string> RemoveStaleChannels(const std::filesystem::path& folder);

} // namespace device
