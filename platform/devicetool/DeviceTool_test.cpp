#include "platform/device/DeviceState.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/Registry.h"
#include "platform/device/SettingChange.h"
#include "platform/device/TimedStart.h"
#include "platform/device/WindowStation.h"
#include "platform/devicetool/DeviceStatus.h"
#include "platform/devicetool/DeviceToolTesting.h"
#include "platform/devicetool/SamplePackage.h"
#include "platform/testsupport/ListeningWindow.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace devicetool {
namespace {

using namespace std::chrono_literals;
using testsupport::ReadFileText;
using testsupport::RunProgram;

// The device tool with the sample package.
class DeviceToolTest : public DeviceToolFixture {
protected:
    DeviceToolTest() : DeviceToolFixture(JEXTO_DEVICE_TOOL, SamplePackage()) {}
};

TEST_F(DeviceToolTest, InstallLaysOutThePackageAndUninstallRemovesIt)
{
    const auto built = FakeBuiltPrograms();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first install" : "installed again");
        const auto run = Tool({"install", "--from", built.string()});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectInstalled();
        EXPECT_EQ(ReadFileText(Host(u"\\Windows\\Start Menu\\Programs\\Sample.lnk")),
                  "34#\"\\Program Files\\Sample\\Sample.exe\"");
        // Neither the setup library nor the server loads, and the install goes on without them.
        EXPECT_NE(run.output.find("no setup library"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("not registered \\Program Files\\Sample\\SampleServer.dll"),
                  std::string::npos)
            << run.output;
    }
    auto starts = device::TimedStarts::Open(m_root);
    ASSERT_TRUE(starts->Register(m_package.files[0].devicePath, std::chrono::sys_seconds(100s)));

    const auto run = Tool({"uninstall"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectNothingOfThePackageLeft();
    EXPECT_TRUE(starts->List().empty()) << "a removed program is not started any more";
}

TEST_F(DeviceToolTest, InstallWithoutTheBuiltProgramsChangesNothing)
{
    std::filesystem::create_directories(m_folder.Path() / "empty");
    const auto run = Tool({"install", "--from", (m_folder.Path() / "empty").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("is missing"), std::string::npos) << run.errors;
    // Not even the device's folder may appear: the check for the built programs has to come before
    // the first thing an install creates.
    EXPECT_FALSE(std::filesystem::exists(m_root.HostFolder()));
}

TEST_F(DeviceToolTest, AnInstallThatCannotReplaceEveryFileReplacesNone)
{
    ASSERT_EQ(Tool({"install", "--from", FakeBuiltPrograms("1").string()}).exitCode, 0);
    // Checked after the other programs in the package's order, so a half-done install would show.
    const auto blocked = Host(m_package.files.back().devicePath);
    std::filesystem::remove(blocked);
    testsupport::WriteFileText(blocked / "inside.txt", "a folder where a program belongs");

    const auto run = Tool({"install", "--from", FakeBuiltPrograms("2").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("something other than a file is in its place"), std::string::npos)
        << run.errors;
    for (const PackageFile& file : m_package.files) {
        if (Host(file.devicePath) != blocked) {
            EXPECT_EQ(ReadFileText(Host(file.devicePath)),
                      std::string("program ") + file.built + "1");
        }
    }
    EXPECT_EQ(ReadFileText(blocked / "inside.txt"), "a folder where a program belongs");
    EXPECT_TRUE(LeftoversBesidePrograms().empty());
}

TEST_F(DeviceToolTest, StatusOnAFolderWithoutADeviceSaysSoAndMakesNothing)
{
    const auto missing = m_folder.Path() / "nothing-here";
    const auto other = m_folder.Path() / "documents";
    testsupport::WriteFileText(other / "letter.txt", "Dear");
    // One folder does not exist and the other holds somebody's files. Both must be refused, and
    // neither may gain anything.
    for (const auto& folder : {missing, other}) {
        const auto run = RunProgram(JEXTO_DEVICE_TOOL, {"--root", folder.string(), "status"});
        EXPECT_EQ(run.exitCode, 1) << folder;
        EXPECT_NE(run.errors.find("there is no device in " + folder.string()), std::string::npos)
            << run.errors;
        // The refusal comes before the first line of the report, so the normal output stays empty.
        EXPECT_EQ(run.output, "");
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Counts all entries below the folder: the letter alone makes 1, so any file or folder added
    // by the tool would show.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(other),
                            std::filesystem::recursive_directory_iterator()),
              1);
}

TEST_F(DeviceToolTest, TheInputPanelAndTheScreenChangeAndTheWindowsAreTold)
{
    ASSERT_EQ(Tool({"install", "--from", FakeBuiltPrograms().string()}).exitCode, 0);
    testsupport::ListeningWindow listener(m_root);
    ASSERT_TRUE(listener.Listening());

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string said; // in the output, or in the errors when it fails
        std::optional<device::SettingAnnouncement> told;
    } const cases[] = {
        {{"input-panel", "up"},
         0,
         "Input panel: up",
         device::SettingAnnouncement{device::SettingChange::InputPanel, {}}},
        {{"input-panel", "up"}, 0, "Input panel: up", std::nullopt},
        {{"input-panel", "sideways"}, 1, "'up' or 'down'", std::nullopt},
        {{"screen", "480x800@192"},
         0,
         "Screen: 480x800@192",
         device::SettingAnnouncement{device::SettingChange::ScreenSize, {480, 800, 192}}},
        {{"screen", "qvga"},
         0,
         "Screen: 240x320@96",
         device::SettingAnnouncement{device::SettingChange::ScreenSize, {240, 320, 96}}},
        {{"screen", "10x10@96"}, 1, "is no screen", std::nullopt},
        {{"screen"}, 2, "screen needs a profile", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto run = Tool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE((c.exitCode == 0 ? run.output : run.errors).find(c.said), std::string::npos)
            << run.output << run.errors;
        using Heard = std::vector<std::optional<device::SettingAnnouncement>>;
        EXPECT_EQ(listener.Announcements(), c.told ? Heard{c.told} : Heard{});
    }
    auto state = device::DeviceState::Open(m_root);
    EXPECT_EQ(state->GetInputPanel(), device::InputPanel::Up);
    EXPECT_EQ(state->GetScreenProfile(), (device::ScreenProfile{240, 320, 96}));

    // Where there is no device, nothing is made.
    const auto missing = m_folder.Path() / "nothing-here";
    const auto run =
        RunProgram(JEXTO_DEVICE_TOOL, {"--root", missing.string(), "input-panel", "down"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("there is no device in"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(DeviceStatusTest, TheWaveVolumeShowsEachChannelAsAPercent)
{
    // The values sit at the edges of the rounding. For 0x8000 it is (3276800 + 32767) / 65535, a
    // little over 50, so 50; 0x199A gives just over 10; 0xFFFE still rounds to 100 and 1 to 0.
    struct Case {
        uint32_t volume;
        const char* shown;
    } const cases[] = {
        {0xFFFFFFFF, "left 100%, right 100%"}, {0x00000000, "left 0%, right 0%"},
        {0x8000FFFF, "left 50%, right 100%"}, // the left channel is the high half
        {0x0000199A, "left 0%, right 10%"},    {0xFFFE0001, "left 100%, right 0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatWaveVolume(c.volume), c.shown) << std::hex << c.volume;
    }
}

TEST_F(DeviceToolTest, BadArgumentsGetAMessageAndTheUsageLine)
{
    // In turn: no command, an unknown one, --root without a folder, an argument too many, --from
    // without a folder, --from with a command other than install, an unknown option, and --root
    // given twice.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"--root"},
        {"status", "extra"},
        {"install", "--from"},
        {"run", "--from", "x"},
        {"--verbose", "status"},
        {"--root", "/tmp/a", "--root", "/tmp/b", "status"},
    };
    for (const auto& args : cases) {
        // Runs without Tool so that the arguments are exactly those listed. Each case fails before
        // a device root is settled, so no real device of the user is reached.
        const auto run = RunProgram(JEXTO_DEVICE_TOOL, args);
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args);
        EXPECT_NE(run.errors.find("jexto-device: "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("usage: jexto-device"), std::string::npos) << run.errors;
    }
    const auto help = RunProgram(JEXTO_DEVICE_TOOL, {"help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command :
         {"install", "uninstall", "run", "fire-due", "status", "input-panel", "screen"}) {
        // The spaces on both sides match the command's own entry in the list, so a mention inside
        // another word does not count.
        EXPECT_NE(help.output.find(std::string("  ") + command + " "), std::string::npos)
            << command;
    }
}

TEST_F(DeviceToolTest, FireDueStartsWhatIsDueOnceAndStatusShowsTheDevice)
{
    const auto record = m_folder.Path() / "record.txt";
    setenv("JEXTO_STUB_RECORD", record.c_str(), 1);
    InstallStub(JEXTO_DEVICE_STUB, u"\\Programs\\stub.exe");
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    auto starts = device::TimedStarts::Open(m_root);
    ASSERT_TRUE(starts->Register(u"\\Programs\\stub.exe", now - 60s));
    ASSERT_TRUE(starts->Register(u"\\Programs\\later.exe", now + 3600s));

    auto run = Tool({"fire-due"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("started \\Programs\\stub.exe"), std::string::npos) << run.output;
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ReadFileText(record) == "0:\n"; }));
    run = Tool({"fire-due"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("no timed start is due"), std::string::npos) << run.output;

    device::DeviceState::Open(m_root)->SetDisplayPower(device::DisplayPower::Off);
    device::DeviceState::Open(m_root)->SetWaveVolume(0xFFFF8000);
    device::WindowStation::Open(m_root)->AddWindow(u"Sample");
    run = Tool({"status"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const std::string& line : std::vector<std::string>{
             "Device root: " + m_root.HostFolder().string(),
             "HKEY_CURRENT_USER\\Software\\Sample\\Name = (missing)",
             "  " + FormatUtc(now + 3600s) + "  \\Programs\\later.exe", std::string("Display: off"),
             std::string("Input panel: down"), std::string("Wave volume: left 100%, right 50%"),
             std::string("Device services: not running (start them with jexto-device run)"),
             "  \"Sample\"  process " + std::to_string(getpid())}) {
        EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << line << "\n" << run.output;
    }
}

TEST_F(DeviceToolTest, RunStartsProgramsWhenDueAndRefusesASecondInstance)
{
    const auto record = m_folder.Path() / "record.txt";
    InstallStub(JEXTO_DEVICE_STUB, u"\\Programs\\stub.exe");
    const testsupport::Environment environment{{"JEXTO_STUB_RECORD", record.string()}};
    testsupport::BackgroundProgram services(
        JEXTO_DEVICE_TOOL, {"--root", m_root.HostFolder().string(), "run"}, environment);
    EXPECT_NE(services.ReadLine().find("device services running"), std::string::npos);

    const auto second = Tool({"run"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.errors.find("already run"), std::string::npos) << second.errors;

    const auto when =
        std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()) + 1s;
    ASSERT_TRUE(device::TimedStarts::Open(m_root)->Register(u"\\Programs\\stub.exe", when));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ReadFileText(record) == "0:\n"; }));
    EXPECT_GE(std::chrono::system_clock::now(), when) << "started before its time";
    const auto status = Tool({"status"});
    EXPECT_NE(status.output.find("Device services: running (process " +
                                 std::to_string(services.Pid()) + ")\n"),
              std::string::npos)
        << status.output;
    EXPECT_EQ(services.Stop(SIGTERM), 0);
}

TEST_F(DeviceToolTest, StopEndsTheRunningServicesAndSaysWhenNoneRun)
{
    testsupport::BackgroundProgram services(
        JEXTO_DEVICE_TOOL, {"--root", m_root.HostFolder().string(), "run", "--services-only"});
    EXPECT_NE(services.ReadLine().find("device services running"), std::string::npos);

    const auto stopped = Tool({"stop"});
    EXPECT_EQ(stopped.exitCode, 0) << stopped.errors;
    EXPECT_NE(stopped.output.find("device services stopped (process " +
                                  std::to_string(services.Pid()) + ")"),
              std::string::npos)
        << stopped.output;
    EXPECT_EQ(services.WaitForEnd(std::chrono::seconds(0)), 0)
        << "ended cleanly before stop returned";

    const auto again = Tool({"stop"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.output.find("do not run"), std::string::npos) << again.output;
}

TEST_F(DeviceToolTest, RunClearsTheChannelsThatKilledProgramsLeftAndNoOther)
{
    std::filesystem::create_directories(m_root.SystemFile(""));
    // A program killed while its channel was open.
    const auto killed = testsupport::RunInChild([this] {
        device::ChannelError error;
        auto channel = device::ProcessChannel::Open(
            m_root.SystemFile("channel-" + std::to_string(getpid())).string(), error);
        if (channel)
            kill(getpid(), SIGKILL);
        return 1;
    });
    EXPECT_EQ(testsupport::WaitForChild(killed), -1);
    const auto left = m_root.SystemFile("channel-" + std::to_string(killed));
    ASSERT_EQ(device::ProbeChannel(left.string()), device::ChannelState::Dead);
    device::ChannelError error;
    auto running = device::ProcessChannel::Open(
        m_root.SystemFile("channel-" + std::to_string(getpid())).string(), error);
    ASSERT_TRUE(running) << error.text;

    testsupport::BackgroundProgram services(JEXTO_DEVICE_TOOL,
                                            {"--root", m_root.HostFolder().string(), "run"});
    EXPECT_NE(services.ReadLine().find("device services running"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(left)));
    EXPECT_FALSE(device::SendToChannel(running->Path(), {"MSG_CAPTURE", 0, 0}))
        << "a live channel stays";
    EXPECT_EQ(services.Stop(SIGTERM), 0);
}

TEST_F(DeviceToolTest, RunEndsWhenItsDeviceFolderIsRemoved)
{
    testsupport::BackgroundProgram services(JEXTO_DEVICE_TOOL,
                                            {"--root", m_root.HostFolder().string(), "run"});
    // Wait for the services to be up before removing the folder, so that it is their loop that
    // meets the missing device.
    EXPECT_NE(services.ReadLine().find("device services running"), std::string::npos);
    std::filesystem::remove_all(m_root.HostFolder());
    EXPECT_EQ(services.WaitForEnd(), 0);
    EXPECT_NE(services.ReadLine().find("was removed"), std::string::npos);
    // The services must end without writing into the root again, which would bring the removed
    // folder back.
    EXPECT_FALSE(std::filesystem::exists(m_root.HostFolder())) << "nothing is made again";
}

} // namespace
} // namespace devicetool
