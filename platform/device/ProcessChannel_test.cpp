#include "platform/device/ProcessChannel.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace device {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, so channel paths of different tests never collide.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's in place, so this must be a writable array.
        char pattern[] = "/tmp/jexto-channel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST(ChannelRequestTest, RoundTripsAndRefusesAnythingElse)
{
    // A negative value and one beyond 32 bits show that sign and high bytes survive the trip.
    ChannelRequest request{"MSG_JEXTO_SWITCH_NOTE", -5, 1LL << 40};
    std::vector<std::uint8_t> bytes = EncodeRequest(request);
    ASSERT_EQ(bytes.size(), kChannelRequestSize);
    EXPECT_EQ(DecodeRequest(bytes), request);

    EXPECT_TRUE(EncodeRequest({"", 0, 0}).empty());
    // One byte more than the 63 that the name field holds.
    EXPECT_TRUE(EncodeRequest({std::string(64, 'A'), 0, 0}).empty());

    // Each change works on a fresh copy, so a refusal comes from that change alone.
    auto corrupt = [&](auto change) {
        std::vector<std::uint8_t> b = bytes;
        change(b);
        return DecodeRequest(b).has_value();
    };
    EXPECT_FALSE(corrupt([](auto& b) { b[0] = 'X'; }));      // not our magic
    EXPECT_FALSE(corrupt([](auto& b) { b[8] = 0; }));        // empty name
    EXPECT_FALSE(corrupt([](auto& b) { b[8] = 64; }));       // name longer than its field
    EXPECT_FALSE(corrupt([](auto& b) { b[9] = '/'; }));      // not a name character
    // The name has 21 characters and fills bytes 9-29, so byte 39 lies in the padding that must be
    // zero.
    EXPECT_FALSE(corrupt([](auto& b) { b[9 + 30] = 'Z'; })); // bytes after the name
    EXPECT_FALSE(corrupt([](auto& b) { b.push_back(0); }));  // too long
    EXPECT_FALSE(corrupt([](auto& b) { b.pop_back(); }));    // too short
}

TEST_F(ChannelTest, ReceivesWhatIsPostedInOrderAndSkipsJunk)
{
    ChannelError error;
    auto channel = ProcessChannel::Open(PathOf("frame"), error);
    ASSERT_TRUE(channel) << error.text;
    // Nothing has been posted yet, and Receive returns at once instead of waiting.
    EXPECT_FALSE(channel->Receive());

    ASSERT_FALSE(SendToChannel(channel->Path(), {"MSG_CAPTURE", 1, 2}));
    // A datagram that is not a request, from a raw socket.
    int raw = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, channel->Path().c_str());
    const char junk[] = "rm -rf /";
    // The text goes out with its terminating null as 9 bytes, so it is refused for its size. It
    // sits in the queue between two good requests.
    ASSERT_EQ(
        sendto(raw, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&address), sizeof address),
        static_cast<ssize_t>(sizeof junk));
    close(raw);
    ASSERT_FALSE(SendToChannel(channel->Path(), {"MSG_NOTIFY_JEXTO", 3, 4}));

    EXPECT_EQ(channel->Receive(), (ChannelRequest{"MSG_CAPTURE", 1, 2}));
    // This call meets the junk first, counts it as refused and goes on to the request behind it.
    EXPECT_EQ(channel->Receive(), (ChannelRequest{"MSG_NOTIFY_JEXTO", 3, 4}));
    EXPECT_FALSE(channel->Receive());
    EXPECT_EQ(channel->Refused(), 1);
    EXPECT_EQ(fs::status(channel->Path()).permissions() & fs::perms::others_all, fs::perms::none);
}

TEST_F(ChannelTest, RequestsFromAnotherProcessArrive)
{
    ChannelError error;
    auto channel = ProcessChannel::Open(PathOf("frame"), error);
    ASSERT_TRUE(channel) << error.text;
    std::vector<std::string> args = {CHANNEL_PEER, channel->Path(), "MSG_JEXTO_SWITCH_NOTE", "100",
                                     "5"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t peer = 0;
    ASSERT_EQ(posix_spawn(&peer, CHANNEL_PEER, nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    // Once the peer has exited, everything it posted is already queued, so the non-waiting Receive
    // calls below need no retry.
    ASSERT_EQ(waitpid(peer, &status, 0), peer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The peer was given 100 and 5; the requests must arrive as (100, 0), (101, 1) up to (104, 4).
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(channel->Receive(), (ChannelRequest{"MSG_JEXTO_SWITCH_NOTE", 100 + i, i}));
    EXPECT_FALSE(channel->Receive());
}

TEST_F(ChannelTest, ReplacesOnlyADeadChannel)
{
    ChannelError error;
    {
        // The inner scope destroys this channel at its end, after the second Open has been tried
        // against a live owner.
        auto first = ProcessChannel::Open(PathOf("frame"), error);
        ASSERT_TRUE(first);
        // A second one while the first lives must not take its place.
        EXPECT_FALSE(ProcessChannel::Open(PathOf("frame"), error));
        EXPECT_EQ(error.code, EADDRINUSE);
    }
    // A socket left behind by a process that crashed.
    int stale = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, PathOf("stale").c_str());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing a bound socket leaves its file behind, just as a crash does, and a connect to it is
    // then refused.
    close(stale);
    EXPECT_TRUE(ProcessChannel::Open(PathOf("stale"), error)) << error.text;

    std::ofstream(PathOf("file")) << "keep me";
    EXPECT_FALSE(ProcessChannel::Open(PathOf("file"), error));
    // The failed Open must not have unlinked or replaced the ordinary file.
    EXPECT_TRUE(fs::is_regular_file(PathOf("file")));

    // 200 characters do not fit sun_path, so this fails before any socket is made.
    EXPECT_FALSE(ProcessChannel::Open(std::string(200, 'a'), error));
    EXPECT_TRUE(SendToChannel(PathOf("nobody"), {"MSG_CAPTURE", 0, 0}).has_value());
}

// A socket bound at path and closed again, as a process that was killed leaves its channel.
void LeaveSocket(const std::string& path)
{
    int stale = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(stale);
}

// The number of a process that has ended and been reaped.
pid_t EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST_F(ChannelTest, OnlyTheChannelsOfEndedProcessesThatNobodyHoldsAreRemoved)
{
    const std::string ended = "channel-" + std::to_string(EndedProcess());
    const std::string alive = "channel-" + std::to_string(getpid());
    LeaveSocket(PathOf(ended.c_str()));
    // A process that lives may be about to bind its channel anew.
    LeaveSocket(PathOf(alive.c_str()));
    LeaveSocket(PathOf("channel-listener"));
    std::ofstream(PathOf("channel-1")) << "not a socket";
    ChannelError error;
    auto live = ProcessChannel::Open(PathOf("channel-2"), error);
    ASSERT_TRUE(live) << error.text;

    EXPECT_EQ(ChannelsIn(m_dir, ChannelState::Live), std::vector<std::string>{PathOf("channel-2")});
    EXPECT_EQ(RemoveStaleChannels(m_dir), std::vector<std::string>{PathOf(ended.c_str())});
    EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf(ended.c_str()))));
    for (const std::string& kept : {alive, std::string("channel-listener"),
                                    std::string("channel-1"), std::string("channel-2")})
        EXPECT_TRUE(fs::exists(fs::symlink_status(PathOf(kept.c_str())))) << kept;
    EXPECT_TRUE(RemoveStaleChannels(m_dir).empty());
    EXPECT_FALSE(SendToChannel(live->Path(), {"MSG_CAPTURE", 0, 0})) << "the live one still hears";
}

} // namespace
} // namespace device
