/*
 * Checks that device state is shared between processes and that its changes reach listening
 * windows. Each test makes a device root in a temporary folder of its own, and child processes
 * play the other programs on it. The DeviceState tests drive the setters and read back the values
 * or the announcements heard, while the later ones call AnnounceSettingChange and the request
 * encoding directly.
 */
#include "platform/device/DeviceState.h"

#include "platform/device/ProcessChannel.h"
#include "platform/device/SettingChange.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/ListeningWindow.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <thread>

namespace device {
namespace {

TEST(DeviceStateTest, StartsOnDownAndFullAndSharesChangesWithOtherProcesses)
{
    testsupport::TestFolder folder;
    const DeviceRoot root(folder.Path());
    auto state = DeviceState::Open(root);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetDisplayPower(), DisplayPower::On);
    EXPECT_EQ(state->GetInputPanel(), InputPanel::Down);
    EXPECT_EQ(state->GetWaveVolume(), kFullWaveVolume);

    // The child reports through its exit code: 0 only when it opened the state and all three sets
    // succeeded.
    const pid_t other = testsupport::RunInChild([&] {
        auto mine = DeviceState::Open(root);
        return mine && mine->SetDisplayPower(DisplayPower::Off) &&
                       mine->SetInputPanel(InputPanel::Up) && mine->SetWaveVolume(0x77778888)
                   ? 0
                   : 1;
    });
    // The child must have ended before the getters run, or its writes might not be there yet.
    // `state` has already read the defaults once, so a getter that kept them would still answer On
    // and Down here.
    ASSERT_EQ(testsupport::WaitForChild(other), 0);
    EXPECT_EQ(state->GetDisplayPower(), DisplayPower::Off);
    EXPECT_EQ(state->GetInputPanel(), InputPanel::Up);
    EXPECT_EQ(state->GetWaveVolume(), 0x77778888u);
}

TEST(DeviceStateTest, AChangeOfTheInputPanelOrTheScreenIsAnnouncedToTheWindowsOnce)
{
    testsupport::TestFolder folder;
    const DeviceRoot root(folder.Path());
    auto state = DeviceState::Open(root);
    ASSERT_TRUE(state);
    testsupport::ListeningWindow window(root);
    // The window has to be listening before the first change, or that announcement would be
    // missed.
    ASSERT_TRUE(window.Listening());
    // A second window of the same process hears it through the same channel, once.
    window.ListAnother(u"Another");

    // Unlike the other values, a screen that was never set has no default.
    EXPECT_EQ(state->GetScreenProfile(), std::nullopt);
    ASSERT_TRUE(state->SetInputPanel(InputPanel::Up));
    ASSERT_TRUE(state->SetInputPanel(InputPanel::Up)); // no change, nothing to tell
    ASSERT_TRUE(state->SetInputPanel(InputPanel::Down));
    ASSERT_TRUE(state->SetScreenProfile({480, 800, 192}));
    ASSERT_TRUE(state->SetScreenProfile({480, 800, 192}));
    EXPECT_FALSE(state->SetScreenProfile({10, 10, 96}));

    // Six sets give three announcements: Up, Down and the first 480 by 800 screen. The two repeats
    // and the refused 10 by 10 screen add none. Both panel entries look alike because the
    // announcement does not carry the panel's new state.
    const std::vector<std::optional<SettingAnnouncement>> heard = window.Announcements();
    const std::vector<std::optional<SettingAnnouncement>> expected = {
        SettingAnnouncement{SettingChange::InputPanel, {}},
        SettingAnnouncement{SettingChange::InputPanel, {}},
        SettingAnnouncement{SettingChange::ScreenSize, {480, 800, 192}},
    };
    EXPECT_EQ(heard, expected);
    // The refused screen has not replaced the stored one, and a newly opened state reads the same.
    EXPECT_EQ(state->GetScreenProfile(), (ScreenProfile{480, 800, 192}));
    EXPECT_EQ(DeviceState::Open(root)->GetScreenProfile(), (ScreenProfile{480, 800, 192}));
}

// A window of a process of its own; `take` runs on each request that reaches it until it says stop.
pid_t WindowInChild(const DeviceRoot& root, const std::u16string& title,
                    const std::function<bool(ProcessChannel&)>& take)
{
    return testsupport::RunInChild([&] {
        auto station = WindowStation::Open(root); // makes the device's folder
        ChannelError error;
        // getpid() runs in the child, so two children on one root get channel files of different
        // names.
        auto channel = ProcessChannel::Open(
            root.SystemFile("channel-" + std::to_string(getpid())).string(), error);
        if (!channel || !station || !station->AddWindow(title, channel->Path()))
            return 1;
        // Written only after the window is listed with its channel, so whoever sees this file can
        // count on an announcement finding the window.
        testsupport::WriteFileText(root.SystemFile(device::ToUtf8(title) + "-ready"), "");
        while (take(*channel)) {
        }
        return 0;
    });
}

TEST(SettingChangeTest, TheAnnouncementWaitsForEachProcessToTakeItAndPassesOverAHungOne)
{
    testsupport::TestFolder folder;
    const DeviceRoot root(folder.Path());
    const auto taken = root.SystemFile("taken");
    // Slow to take it, but it does.
    const pid_t slow = WindowInChild(root, u"Slow", [&](ProcessChannel& channel) {
        // The 300 ms make the announcer really wait, yet stay well inside the 2 seconds after
        // which a process is passed over.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!channel.Receive())
            return true;
        // The file comes before the answer: the answer releases the announcer, and the parent
        // reads the file right after that.
        testsupport::WriteFileText(taken, "taken");
        channel.Answer();
        return false;
    });
    // Never takes anything.
    const pid_t hung = WindowInChild(root, u"Hung", [](ProcessChannel&) {
        pause();
        return true;
    });
    // Announcing before both windows are listed could miss one of them and make the expectations
    // below fail by chance.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return std::filesystem::exists(root.SystemFile("Slow-ready")) &&
               std::filesystem::exists(root.SystemFile("Hung-ready"));
    }));
    testsupport::ListeningWindow own(root);
    ASSERT_TRUE(own.Listening());

    ::testing::internal::CaptureStderr();
    AnnounceSettingChange(root, {SettingChange::ShellSettings, {}});
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(testsupport::ReadFileText(taken), "taken") << "it returned once the slow one took it";
    // The whole text is compared, so a complaint about the slow window would fail the test too.
    EXPECT_EQ(errors, "The window \"Hung\" (process " + std::to_string(hung) +
                          ") did not take the device's setting change within 2 seconds, so it "
                          "was passed over.\n");
    EXPECT_EQ(own.Announcements(), (std::vector<std::optional<SettingAnnouncement>>{
                                       SettingAnnouncement{SettingChange::ShellSettings, {}}}))
        << "this process's own window is told without waiting";

    EXPECT_EQ(testsupport::WaitForChild(slow), 0);
    // This child never ends by itself, so it is killed and then waited for, which leaves no
    // zombie.
    kill(hung, SIGKILL);
    testsupport::WaitForChild(hung);
}

TEST(DeviceStateTest, OnlyAWellFormedAnnouncementIsTaken)
{
    const ChannelRequest screen = AnnouncementRequest({SettingChange::ScreenSize, {240, 320, 96}});
    EXPECT_EQ(AnnouncementOf(screen),
              (SettingAnnouncement{SettingChange::ScreenSize, {240, 320, 96}}));
    // Every row but the first carries the genuine name, so its refusal must come from the number
    // or the value. The packed screen has 10 from bit 32, 10 from bit 16 and 96 in the low bits;
    // the casts keep the shift by 32 within a 64-bit type.
    struct Case {
        ChannelRequest request;
        const char* what;
    } const refused[] = {
        {{"MSG_JEXTO_SWITCH_NOTE", 224, 0}, "another message"},
        {{screen.name, 225, 0}, "a change the device does not make"},
        {{screen.name, 224, 5}, "an input panel change with a screen"},
        {{screen.name, 250, 0}, "a screen of no size"},
        {{screen.name, 250, (int64_t{10} << 32) | (int64_t{10} << 16) | 96},
         "a screen the device would not take"},
        {{screen.name, 250, -1}, "a negative screen"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(AnnouncementOf(c.request), std::nullopt) << c.what;
}

} // namespace
} // namespace device
