#include "platform/device/DeviceState.h"
#include "platform/device/InstanceLock.h"
#include "platform/device/MessageBox.h"
#include "platform/device/Registry.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/WindowStation.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>

namespace {

using namespace std::chrono_literals;
using device::DisplayPower;
using device::RegistryHive;
using testsupport::ReadFileText;
using testsupport::TestFolder;

constexpr char16_t kMainProgram[] = u"\\Program Files\\Jexto\\Jexto.exe";
constexpr char16_t kTovik[] = u"\\Program Files\\Jexto\\Tovik.exe";
constexpr char16_t kNotifier[] = u"\\Program Files\\Jexto\\JextoNotifier.exe";
constexpr char16_t kFilePaths[] = u"Software\\Quorvane\\Jexto\\FilePaths";
constexpr char16_t kInstall[] = u"SOFTWARE\\Apps\\Quorvane Jexto";

struct LauncherRun {
    int exitCode;
    std::chrono::steady_clock::duration took;
};

class LaunchersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Install();
        // The copy must follow Install, which would otherwise put the package's own program over
        // the stub.
        std::filesystem::copy_file(JEXTO_DEVICE_STUB, Host(kMainProgram),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    void Install()
    {
        const auto run =
            testsupport::RunProgram(JEXTO_DEVICE_TOOL, {"--root", m_root.HostFolder().string(),
                                                        "install", "--from", JEXTO_PROGRAM_FOLDER});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    std::filesystem::path Host(std::u16string_view devicePath) const
    {
        return *m_root.ToHostPath(devicePath);
    }

    // Runs an installed launcher as the device would, with the stub setting the start-up event
    // unless told not to.
    LauncherRun Launch(std::u16string_view launcher, const std::vector<std::string>& args,
                       bool stubSetsEvent = true)
    {
        testsupport::Environment environment{{"JEXTO_DEVICE_ROOT", m_root.HostFolder().string()},
                                             {"JEXTO_MESSAGE_LOG", m_messages.string()},
                                             {"JEXTO_STUB_RECORD", m_record.string()}};
        // Without this name the stub never signals, and the launcher has to sit out its full wait.
        if (stubSetsEvent) {
            environment["JEXTO_STUB_EVENT"] = "Jexto_Event";
        }
        const auto started = std::chrono::steady_clock::now();
        const auto run = testsupport::RunProgram(Host(launcher), args, environment);
        return {run.exitCode, std::chrono::steady_clock::now() - started};
    }

    // The texts of the boxes shown since the last call; each must be a plain launcher box.
    std::vector<std::u16string> TakeMessages()
    {
        std::vector<std::u16string> texts;
        const auto boxes = device::TakeMessageLog(m_messages);
        EXPECT_TRUE(boxes);
        for (const device::MessageRequest& box :
             boxes.value_or(std::vector<device::MessageRequest>{})) {
            EXPECT_EQ(box.caption, device::kDefaultMessageCaption);
            EXPECT_EQ(box.buttons, device::MessageButtons::Ok);
            texts.push_back(box.text);
        }
        return texts;
    }

    // Reads and deletes the record. A main program that was not started leaves none, which the
    // tests expect to read as an empty text.
    std::string TakeRecord()
    {
        const std::string record = ReadFileText(m_record);
        std::filesystem::remove(m_record);
        return record;
    }

    void SetDisplay(DisplayPower power)
    {
        ASSERT_TRUE(device::DeviceState::Open(m_root)->SetDisplayPower(power));
    }
    DisplayPower Display()
    {
        return device::DeviceState::Open(m_root)->GetDisplayPower().value_or(DisplayPower::On);
    }

    // m_folder comes first because the members below build their paths from it, and it must
    // outlive them.
    TestFolder m_folder;
    device::DeviceRoot m_root{m_folder.Path() / "device"};
    std::filesystem::path m_messages = m_folder.Path() / "messages.log";
    std::filesystem::path m_record = m_folder.Path() / "record.txt";
};

// The limit of 4500 ms lies below the five-second wait, so a launcher that missed the event and
// timed out would fail even with its other results right. The cases also fix how arguments are
// read: Tovik compares "NoCapture" exactly, so "nocapture" still starts a capture, while the
// notifier reads no arguments.
TEST_F(LaunchersTest, EachLauncherStartsTheMainProgramWithItsWordAndWaitsForItsStart)
{
    struct Case {
        const char16_t* launcher;
        std::vector<std::string> args;
        const char* started; // what the main program was started with
        DisplayPower displayAfter;
    } const cases[] = {
        {kTovik, {}, "1:Capture\n", DisplayPower::Off},
        {kTovik, {"anything"}, "1:Capture\n", DisplayPower::Off},
        {kTovik, {"nocapture"}, "1:Capture\n", DisplayPower::Off},
        {kTovik, {"NoCapture"}, "", DisplayPower::Off},
        {kNotifier, {}, "1:Notified\n", DisplayPower::On},
        {kNotifier, {"NoCapture"}, "1:Notified\n", DisplayPower::On},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) +
                     (c.launcher == kTovik ? " Tovik" : " notifier"));
        // Reset for each case, because the notifier leaves the display on and the next case could
        // not tell who had switched it.
        SetDisplay(DisplayPower::Off);
        const LauncherRun run = Launch(c.launcher, c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(TakeRecord(), c.started);
        EXPECT_EQ(TakeMessages(), std::vector<std::u16string>{});
        EXPECT_EQ(Display(), c.displayAfter);
        EXPECT_LT(run.took, 4500ms) << "the launcher did not notice the start-up event";
    }
}

TEST_F(LaunchersTest, AMainProgramThatNeverSignalsIsWaitedForFiveSecondsSilently)
{
    const LauncherRun run = Launch(kTovik, {}, /*stubSetsEvent=*/false);
    EXPECT_EQ(run.exitCode, 0);
    // The lower bound allows 100 ms of timing tolerance below five seconds. Running out of time is
    // no error for the launcher: the program was started, so no box appears.
    EXPECT_GE(run.took, 4900ms);
    EXPECT_EQ(TakeRecord(), "1:Capture\n");
    EXPECT_EQ(TakeMessages(), std::vector<std::u16string>{});
}

// Both launchers look up the path before they touch the display or start a program, so a missing,
// empty or wrongly typed entry must end in one box and nothing else.
TEST_F(LaunchersTest, MissingRegistryEntriesStartNothingAndLeaveTheDisplayAlone)
{
    using Damage = std::function<void(device::Registry&)>;
    const std::pair<const char*, Damage> damages[] = {
        {"no AppName",
         [](device::Registry& r) {
             r.OpenKey(RegistryHive::CurrentUser, kFilePaths)->DeleteValue(u"AppName");
         }},
        {"no InstallDir",
         [](device::Registry& r) {
             r.OpenKey(RegistryHive::LocalMachine, kInstall)->DeleteValue(u"InstallDir");
         }},
        {"no FilePaths key",
         [](device::Registry& r) { r.DeleteKey(RegistryHive::CurrentUser, kFilePaths); }},
        {"AppName is a number",
         [](device::Registry& r) {
             r.OpenKey(RegistryHive::CurrentUser, kFilePaths)->SetDword(u"AppName", 1);
         }},
        {"AppName is empty",
         [](device::Registry& r) {
             r.OpenKey(RegistryHive::CurrentUser, kFilePaths)->SetString(u"AppName", u"");
         }},
    };
    for (const auto& [what, damage] : damages) {
        for (const char16_t* launcher : {kTovik, kNotifier}) {
            SCOPED_TRACE(std::string(what) + (launcher == kTovik ? " Tovik" : " notifier"));
            // Restores the entries the previous round damaged. The damage functions use the opened
            // key unchecked, so even a deleted key has to be back by now.
            Install();
            // The registry object is a temporary, gone at the end of this statement, so the test
            // holds none while the launcher runs.
            damage(*device::Registry::Open(m_root.RegistryFile()));
            SetDisplay(DisplayPower::Off);
            EXPECT_EQ(Launch(launcher, {}).exitCode, 0);
            EXPECT_EQ(TakeMessages(),
                      std::vector<std::u16string>{u"Couldn't find registry entries"});
            EXPECT_EQ(TakeRecord(), "");
            EXPECT_EQ(Display(), DisplayPower::Off);
        }
    }
}

TEST_F(LaunchersTest, AMainProgramThatCannotStartIsReported)
{
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"missing", [this] { std::filesystem::remove(Host(kMainProgram)); }},
        {"not executable", [this] { chmod(Host(kMainProgram).c_str(), 0644); }},
    };
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what);
        // Puts back the program that "missing" removed, so that chmod has a file to work on.
        std::filesystem::copy_file(JEXTO_DEVICE_STUB, Host(kMainProgram),
                                   std::filesystem::copy_options::overwrite_existing);
        fault();
        for (const char16_t* launcher : {kTovik, kNotifier}) {
            EXPECT_EQ(Launch(launcher, {}).exitCode, 0);
            EXPECT_EQ(TakeMessages(), std::vector<std::u16string>{u"Could not start Jexto.exe"});
            EXPECT_EQ(TakeRecord(), "");
        }
    }
}

TEST_F(LaunchersTest, AStartUpEventThatCannotBeMadeIsReportedAfterTheStart)
{
    // The device's event store is unusable: a folder stands where its file belongs.
    const auto events = m_root.SystemFile("events.db");
    // The file must go first, since create_directories cannot make a folder where a file stands.
    std::filesystem::remove(events);
    std::filesystem::create_directories(events);
    EXPECT_EQ(Launch(kTovik, {}).exitCode, 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::u16string>{u"Jexto.exe did not start properly"});
    // The launcher may end before the program has written its record, hence the polling.
    // TakeRecord would not do here, because it deletes the file at each look.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ReadFileText(m_record) == "1:Capture\n"; }))
        << "the program was still started";
}

// ---- with the real main program ----

class LaunchersWithJextoTest : public LaunchersTest {
protected:
    // The package's own main program, not the stub.
    void SetUp() override { Install(); }

    // For a copy the tests start themselves. JEXTO_TRACE_CHANNEL, which Launch does not set, makes
    // it print what its channel takes.
    testsupport::Environment JextoEnvironment() const
    {
        return {{"JEXTO_DEVICE_ROOT", m_root.HostFolder().string()},
                {"JEXTO_MESSAGE_LOG", m_messages.string()},
                {"JEXTO_TRACE_CHANNEL", "1"}};
    }

    // The running copy's frame, once it is in the window station.
    std::optional<device::TopLevelWindow> RunningFrame()
    {
        // Stays empty when the wait runs out, so callers have to test it. A window with a channel
        // is taken to be the frame.
        std::optional<device::TopLevelWindow> frame;
        auto station = device::WindowStation::Open(m_root);
        testsupport::WaitUntil([&] {
            for (const auto& window : station->ListWindows()) {
                if (!window.channel.empty())
                    frame = window;
            }
            return frame.has_value();
        });
        return frame;
    }

    // Ends the running copy as a session does, and waits until it has let its instance go.
    void EndRunningCopy(pid_t pid)
    {
        // The launcher started this process, not the test, so waitpid cannot be used and the freed
        // instance lock is the sign instead. Without the wait the next launcher could meet the
        // ending copy rather than start a new one.
        kill(pid, SIGTERM);
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] { return device::InstanceLock::TryAcquire(m_root, "Jexto") != nullptr; }));
    }
};

// One launcher's word seen from both sides: as an argument when it starts the program, and as the
// message a running copy takes instead.
struct RealStart {
    const char16_t* launcher;
    const char* word;
    const char* taken; // what the running copy takes on its channel
};
const RealStart kRealStarts[] = {
    {kTovik, "Capture", "channel: took MSG_CAPTURE(0, 0)"},
    {kNotifier, "Notified", "channel: took MSG_JEXTO_SHOW_ANY_ELAPSED_ALARM(0, 0)"},
};

TEST_F(LaunchersWithJextoTest, EachLauncherStartsTheMainProgramWithItsWordAndSeesItsStartUpEvent)
{
    for (const RealStart& c : kRealStarts) {
        SCOPED_TRACE(c.word);
        const LauncherRun run = Launch(c.launcher, {});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LT(run.took, 4500ms) << "the launcher did not see the start-up event";
        const auto frame = RunningFrame();
        ASSERT_TRUE(frame) << "the main program runs";
        // Linux lists the arguments with a zero byte after each, so a Tovik start reads as the
        // program's host path, zero, "Capture", zero.
        const std::string commandLine =
            ReadFileText("/proc/" + std::to_string(frame->owner.pid) + "/cmdline");
        EXPECT_EQ(commandLine, Host(kMainProgram).string() + '\0' + c.word + '\0');
        EXPECT_EQ(TakeMessages(), std::vector<std::u16string>{});
        EndRunningCopy(frame->owner.pid);
    }
}

TEST_F(LaunchersWithJextoTest, EachLauncherHandsItsWordToARunningMainProgram)
{
    testsupport::BackgroundProgram jexto(Host(kMainProgram), {}, JextoEnvironment());
    // The first copy must be up before a launcher runs, or the launcher's own copy could become
    // the running one.
    ASSERT_TRUE(RunningFrame());
    for (const RealStart& c : kRealStarts) {
        SCOPED_TRACE(c.word);
        SetDisplay(DisplayPower::Off);
        const LauncherRun run = Launch(c.launcher, {});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_LT(run.took, 4500ms) << "the launcher did not see the start-up event";
        EXPECT_EQ(jexto.ReadLine(), c.taken);
        EXPECT_EQ(TakeMessages(), std::vector<std::u16string>{});
        EXPECT_EQ(Display(), c.launcher == kNotifier ? DisplayPower::On : DisplayPower::Off);
    }
    EXPECT_EQ(jexto.Stop(SIGTERM), 0);
}

} // namespace
