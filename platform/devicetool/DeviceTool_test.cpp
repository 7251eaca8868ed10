#include "platform/devicetool/DeviceInstall.h"
#include "platform/device/DeviceState.h"
#include "platform/devicetool/DeviceStatus.h"
#include "platform/devicetool/Package.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/Registry.h"
#include "platform/device/SettingChange.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/TimedStart.h"
#include "platform/device/WindowStation.h"
#include "platform/testsupport/ListeningWindow.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace devicetool {
namespace {

using namespace std::chrono_literals;
using testsupport::ReadFileText;
using testsupport::RunProgram;
using testsupport::TestFolder;

// The keys below `path` that hold neither a value nor a subkey.
std::vector<std::string> EmptyKeys(device::Registry& registry, device::RegistryHive hive,
                                   const std::u16string& path = u"")
{
    std::vector<std::string> empty;
    for (const std::u16string& name : registry.SubkeyNames(hive, path)) {
        const std::u16string key = path.empty() ? name : path + u"\\" + name;
        const bool hasValue =
            registry.OpenKey(hive, key)->EnumerateValue(0, 1024, 1 << 20).status !=
            device::RegistryStatus::NoMoreItems;
        if (!hasValue && registry.SubkeyNames(hive, key).empty())
            empty.push_back(device::ToUtf8(key));
        for (std::string& below : EmptyKeys(registry, hive, key))
            empty.push_back(std::move(below));
    }
    return empty;
}

class DeviceToolTest : public ::testing::Test {
protected:
    testsupport::ProgramRun Tool(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--root", m_root.HostFolder().string()});
        return RunProgram(JEXTO_DEVICE_TOOL, args);
    }
    std::filesystem::path Host(std::u16string_view devicePath) const
    {
        return *m_root.ToHostPath(devicePath);
    }
    // A folder of stand-ins for the built programs, each with its own content.
    std::filesystem::path FakeBuiltPrograms(const std::string& version = "")
    {
        const auto folder = m_folder.Path() / ("built" + version);
        for (const PackageFile& file : kPackageFiles) {
            testsupport::WriteFileText(folder / file.built,
                                       std::string("program ") + file.built + version);
        }
        return folder;
    }
    // Files an install left half-made in the programs' folder.
    std::vector<std::string> LeftoversBesidePrograms() const
    {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(Host(kPackageFiles[0].devicePath).parent_path())) {
            if (entry.path().filename().string().starts_with("."))
                names.push_back(entry.path().filename());
        }
        return names;
    }
    void InstallStub(std::u16string_view devicePath)
    {
        std::filesystem::create_directories(Host(devicePath).parent_path());
        std::filesystem::copy_file(JEXTO_DEVICE_STUB, Host(devicePath));
    }

    TestFolder m_folder;
    device::DeviceRoot m_root{m_folder.Path() / "device"};
};

TEST_F(DeviceToolTest, InstallLaysOutThePackageAndUninstallRemovesIt)
{
    const auto built = FakeBuiltPrograms();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first install" : "installed again");
        const auto run = Tool({"install", "--from", built.string()});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        for (const PackageFile& file : kPackageFiles) {
            EXPECT_EQ(ReadFileText(Host(file.devicePath)), std::string("program ") + file.built);
            EXPECT_EQ(access(Host(file.devicePath).c_str(), X_OK), 0);
        }
        auto registry = device::Registry::Open(m_root.RegistryFile());
        ASSERT_TRUE(registry);
        for (const PackageValue& value : kPackageValues) {
            auto key = registry->OpenKey(value.hive, value.key);
            ASSERT_TRUE(key) << device::ToUtf8(value.key);
            const auto query = key->QueryValue(value.name, 1024);
            EXPECT_EQ(query.data, value.text ? device::TerminatedUtf16Bytes(value.text)
                                             : device::DwordBytes(value.number));
        }
        EXPECT_TRUE(registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey));
        EXPECT_EQ(ReadFileText(Host(u"\\Windows\\Start Menu\\Programs\\Tovik.lnk")),
                  "32#\"\\Program Files\\Jexto\\Tovik.exe\"");
        for (const PackageSound& sound : PackageSounds()) {
            EXPECT_EQ(ReadFileText(Host(sound.devicePath)).substr(0, 4), "RIFF");
        }
        EXPECT_TRUE(std::filesystem::exists(Host(u"\\Windows\\Default.wav")));
        EXPECT_TRUE(std::filesystem::is_directory(Host(u"\\Windows\\Temp")));
    }

    auto registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(registry->CreateKey(device::RegistryHive::CurrentUser, u"Software\\Other")
                    ->SetDword(u"Kept", 1) == device::RegistryStatus::Ok);
    auto starts = device::TimedStarts::Open(m_root);
    ASSERT_TRUE(starts->Register(kPackageFiles[1].devicePath, std::chrono::sys_seconds(100s)));

    const auto run = Tool({"uninstall"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (const auto& entry : std::filesystem::directory_iterator(m_root.HostFolder())) {
        EXPECT_EQ(entry.path().filename(), ".device") << "left behind: " << entry.path();
    }
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::CurrentUser, kFilePathsKey));
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey));
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::LocalMachine, kInstallKey));
    // The shell's key goes with its last value, or keeps the others without this one.
    const auto shell = registry->OpenKey(device::RegistryHive::CurrentUser, kShellKey);
    EXPECT_TRUE(!shell ||
                shell->QueryValue(u"HasKeyboard", 4).status == device::RegistryStatus::NotFound);
    EXPECT_TRUE(registry->OpenKey(device::RegistryHive::CurrentUser, u"Software\\Other"));
    for (const auto hive : {device::RegistryHive::LocalMachine, device::RegistryHive::CurrentUser,
                            device::RegistryHive::ClassesRoot}) {
        EXPECT_EQ(EmptyKeys(*registry, hive), std::vector<std::string>{});
    }
    EXPECT_TRUE(starts->List().empty()) << "the removed notifier is not started any more";
}

TEST_F(DeviceToolTest, AnUnreadableRegistryIsMovedAsideOnlyWhenAskedAndNothingOfTheDeviceRuns)
{
    const auto built = FakeBuiltPrograms();
    ASSERT_EQ(Tool({"install", "--from", built.string()}).exitCode, 0);
    const auto notes = Host(u"\\Program Files\\Jexto\\Notes.jxn");
    testsupport::WriteFileText(notes, "the notes");
    const std::string damage(8192, 'Z');
    testsupport::WriteFileText(m_root.RegistryFile(), damage);

    const auto refused = Tool({"install", "--from", built.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("cannot open the registry: " + m_root.RegistryFile().string() +
                                  ": file is not a database\n"),
              std::string::npos)
        << refused.errors;
    EXPECT_NE(refused.errors.find("run: jexto-device install --new-registry\n"), std::string::npos)
        << refused.errors;

    {
        // A program of the device holds its channel open.
        device::ChannelError error;
        auto channel = device::ProcessChannel::Open(
            m_root.SystemFile("channel-" + std::to_string(getpid())).string(), error);
        ASSERT_TRUE(channel) << error.text;
        const auto running = Tool({"install", "--from", built.string(), "--new-registry"});
        EXPECT_EQ(running.exitCode, 1);
        EXPECT_NE(running.errors.find("left as it is because a program of the device runs "
                                      "(process " +
                                      std::to_string(getpid()) + ")"),
                  std::string::npos)
            << running.errors;
    }
    EXPECT_EQ(ReadFileText(m_root.RegistryFile()), damage);

    const auto replaced = Tool({"install", "--from", built.string(), "--new-registry"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.errors;
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(m_root.SystemFile("")))
        if (entry.path().filename().string().starts_with("registry.db.damaged-"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFileText(aside.front()), damage);
    EXPECT_NE(replaced.output.find("moved the registry that could not be opened to " +
                                   aside.front().string() + "\n"),
              std::string::npos)
        << replaced.output;
    auto registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(registry);
    EXPECT_TRUE(registry->OpenKey(device::RegistryHive::CurrentUser, kFilePathsKey));
    EXPECT_EQ(ReadFileText(notes), "the notes");
}

TEST_F(DeviceToolTest, InstallWithoutTheBuiltProgramsChangesNothing)
{
    std::filesystem::create_directories(m_folder.Path() / "empty");
    const auto run = Tool({"install", "--from", (m_folder.Path() / "empty").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("is missing"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(m_root.HostFolder()));
}

TEST_F(DeviceToolTest, InstallingAgainWhileAProgramRunsReplacesEveryProgram)
{
    // The running program is a real one started from its device path, as Jexto is under tools/run.
    const auto first = FakeBuiltPrograms("1");
    std::filesystem::copy_file(JEXTO_DEVICE_STUB, first / "Jexto",
                               std::filesystem::copy_options::overwrite_existing);
    // A real program needs the platform's real libraries beside it.
    for (const PackageFile& file : kPackageFiles) {
        const auto built = std::filesystem::path(JEXTO_DEVICE_STUB).parent_path() / file.built;
        if (std::string_view(file.built).starts_with("lib"))
            std::filesystem::copy_file(built, first / file.built,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_EQ(Tool({"install", "--from", first.string()}).exitCode, 0);
    const auto record = m_folder.Path() / "record.txt";
    testsupport::BackgroundProgram running(Host(u"\\Program Files\\Jexto\\Jexto.exe"), {},
                                           {{"JEXTO_STUB_RECORD", record.string()},
                                            {"JEXTO_STUB_EVENT", "Never_Set"},
                                            {"JEXTO_STUB_DELAY_MS", "60000"},
                                            {"JEXTO_DEVICE_ROOT", m_root.HostFolder().string()}});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(record); }));

    const auto run = Tool({"install", "--from", FakeBuiltPrograms("2").string()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const PackageFile& file : kPackageFiles) {
        // Compared as a truth: the old program is a binary nobody wants printed.
        EXPECT_TRUE(ReadFileText(Host(file.devicePath)) ==
                    std::string("program ") + file.built + "2")
            << file.built << " was not replaced";
        EXPECT_EQ(access(Host(file.devicePath).c_str(), X_OK), 0);
    }
    EXPECT_TRUE(LeftoversBesidePrograms().empty());
    EXPECT_EQ(kill(running.Pid(), 0), 0) << "the running copy goes on with its old program";
}

TEST_F(DeviceToolTest, AnInstallThatCannotReplaceEveryFileReplacesNone)
{
    ASSERT_EQ(Tool({"install", "--from", FakeBuiltPrograms("1").string()}).exitCode, 0);
    // Checked after the other programs in the package's order, so a half-done install would show.
    const auto blocked = Host(kPackageFiles[std::size(kPackageFiles) - 1].devicePath);
    std::filesystem::remove(blocked);
    testsupport::WriteFileText(blocked / "inside.txt", "a folder where a program belongs");

    const auto run = Tool({"install", "--from", FakeBuiltPrograms("2").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("something other than a file is in its place"), std::string::npos)
        << run.errors;
    for (const PackageFile& file : kPackageFiles) {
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
    for (const auto& folder : {missing, other}) {
        const auto run = RunProgram(JEXTO_DEVICE_TOOL, {"--root", folder.string(), "status"});
        EXPECT_EQ(run.exitCode, 1) << folder;
        EXPECT_NE(run.errors.find("there is no device in " + folder.string()), std::string::npos)
            << run.errors;
        EXPECT_EQ(run.output, "");
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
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
        const auto run = RunProgram(JEXTO_DEVICE_TOOL, args);
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args);
        EXPECT_NE(run.errors.find("jexto-device: "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("usage: jexto-device"), std::string::npos) << run.errors;
    }
    const auto help = RunProgram(JEXTO_DEVICE_TOOL, {"help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command :
         {"install", "uninstall", "run", "fire-due", "status", "input-panel", "screen"}) {
        EXPECT_NE(help.output.find(std::string("  ") + command + " "), std::string::npos)
            << command;
    }
}

TEST_F(DeviceToolTest, FireDueStartsWhatIsDueOnceAndStatusShowsTheDevice)
{
    const auto record = m_folder.Path() / "record.txt";
    setenv("JEXTO_STUB_RECORD", record.c_str(), 1);
    InstallStub(u"\\Programs\\stub.exe");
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
    device::WindowStation::Open(m_root)->AddWindow(u"Jexto");
    run = Tool({"status"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const std::string& line : std::vector<std::string>{
             "Device root: " + m_root.HostFolder().string(),
             "HKEY_CURRENT_USER\\Software\\Quorvane\\Jexto\\FilePaths\\AppName = (missing)",
             "  " + FormatUtc(now + 3600s) + "  \\Programs\\later.exe", std::string("Display: off"),
             std::string("Input panel: down"), std::string("Wave volume: left 100%, right 50%"),
             std::string("Device services: not running (start them with jexto-device run)"),
             "  \"Jexto\"  process " + std::to_string(getpid())}) {
        EXPECT_NE(run.output.find(line + "\n"), std::string::npos) << line << "\n" << run.output;
    }
}

TEST_F(DeviceToolTest, RunStartsProgramsWhenDueAndRefusesASecondInstance)
{
    const auto record = m_folder.Path() / "record.txt";
    InstallStub(u"\\Programs\\stub.exe");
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
    EXPECT_NE(services.ReadLine().find("device services running"), std::string::npos);
    std::filesystem::remove_all(m_root.HostFolder());
    EXPECT_EQ(services.WaitForEnd(), 0);
    EXPECT_NE(services.ReadLine().find("was removed"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_root.HostFolder())) << "nothing is made again";
}

} // namespace
} // namespace devicetool
