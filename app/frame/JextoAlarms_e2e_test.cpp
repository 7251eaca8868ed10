// Alarms on a device laid out by jexto-device with the real programs: the device's services start
// the notifier at the registered moment, the notifier wakes or starts Jexto with "Notified", and the
// alarm view sounds the note's alarm, answered on the screen as a user's stylus answers it.
#include "app/core/AlarmEngine.h"
#include "app/frame/JextoTesting.h"

#include "platform/testsupport/PlayedSound.h"
#include "platform/device/DeviceState.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/Registry.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TimedStart.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kUserVolume = 0x12345678;
constexpr uint32_t kAlarmVolume = 0x88888888;
constexpr char16_t kNotifier[] = u"\\Program Files\\Jexto\\JextoNotifier.exe";

int64_t Now()
{
    return static_cast<int64_t>(std::time(nullptr));
}

class AlarmEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = device.InstallPackage();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_TRUE(device::DeviceState::Open(device.Root())->SetWaveVolume(kUserVolume));
    }
    void TearDown() override
    {
        // Jexto was started by the device: it ends as the system ends it.
        device.EndDeviceStartedJexto();
        if (services)
            services->Stop(SIGTERM);
    }

    void WriteNotes(const std::vector<AlarmFields>& alarms) { device.WriteAlarmNotes(alarms, 30); }
    // The note's alarm fields as the file holds them; the running program may be writing it.
    std::optional<AlarmFields> OnFile(uint16_t index)
    {
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(index);
        return note ? ReadAlarmFields(*note) : std::nullopt;
    }
    // The same once the running program has let go of the file.
    AlarmFields OnFileWhenFree(uint16_t index)
    {
        std::optional<AlarmFields> fields;
        EXPECT_TRUE(testsupport::WaitUntil([&] { return (fields = OnFile(index)).has_value(); }));
        return fields.value_or(AlarmFields{});
    }
    uint32_t TodayValue(const char16_t* name)
    {
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        const auto key = registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey);
        return key ? device::DwordFromBytes(key->QueryValue(name, 4).data).value_or(0xDEAD)
                   : 0xDEAD;
    }
    void RegisterNotifier(int64_t when)
    {
        auto starts = device::TimedStarts::Open(device.Root());
        ASSERT_TRUE(
            starts->Register(kNotifier, std::chrono::sys_seconds(std::chrono::seconds(when))));
    }
    uint32_t DeviceVolume()
    {
        return device::DeviceState::Open(device.Root())->GetWaveVolume().value_or(0);
    }
    int PlayedPeak() const
    {
        const auto [left, right] = testsupport::PlayedPeaks(played);
        return std::max(left, right);
    }
    void RunServices()
    {
        services = std::make_unique<testsupport::BackgroundProgram>(
            JEXTO_DEVICE_TOOL,
            // The services alone: the device's shell would show on the test's display too.
            std::vector<std::string>{"--root", device.Root().HostFolder().string(), "run",
                                     "--services-only"},
            testsupport::Environment{{"JEXTO_MESSAGE_LOG", device.MessageLog().string()},
                                     {"JEXTO_SCREEN", "vga"},
                                     {"SDL_AUDIODRIVER", "disk"},
                                     {"SDL_DISKAUDIOFILE", played.string()}});
        ASSERT_NE(services->ReadLine(), "");
    }
    // Taps the left soft key, "OK" in the alarm view, until the alarm is silent; a busy machine may
    // still be putting the alarm view's bar up when the first tap comes.
    bool AnswerOk()
    {
        const gdi::Rect keys = ui::LayOutScreen(ui::ScreenProfile{}).softKeys;
        for (int tries = 0; tries < 5; ++tries) {
            testsupport::WaitUntil([] { return false; }, std::chrono::milliseconds(500));
            ui::testing::Tap(
                {keys.left + (keys.right - keys.left) / 4, (keys.top + keys.bottom) / 2});
            if (testsupport::WaitUntil([&] { return DeviceVolume() == kUserVolume; },
                                       std::chrono::seconds(3)))
                return true;
        }
        return false;
    }

    TestDevice device;
    std::filesystem::path played = device.Folder() / "played.raw";
    std::unique_ptr<testsupport::BackgroundProgram> services;
};

TEST_F(AlarmEndToEndTest, TheTimedStartWakesJextoWhichSoundsTheAlarmAndOkMovesItOn)
{
    // Jexto is not running: a daily alarm three seconds ahead, registered as Jexto left it.
    const auto due = static_cast<uint32_t>(Now() + 3);
    WriteNotes({{due, kRepeatDaily, 0}, {}});
    RegisterNotifier(due);
    RunServices();

    ASSERT_TRUE(testsupport::WaitUntil([&] { return DeviceVolume() == kAlarmVolume; }))
        << "the alarm sounds at its own volume";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return PlayedPeak() > 1000; })) << "and is heard";
    EXPECT_GE(Now(), due) << "never before its moment";
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return OnFile(0).value_or(AlarmFields{}).alarmTime == due + 86400; }));
    // The two Today values are written one after the other.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return TodayValue(kNextAlarmTimeValue) == due + 86400 && TodayValue(kNextAlarmIdValue) == 0;
    }));

    EXPECT_TRUE(AnswerOk()) << "OK silences it and puts the user's volume back";
    testsupport::WaitUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_EQ(OnFileWhenFree(0).alarmTime, due + 86400) << "moved on by one day, once";
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), due + 86400);

    // Jexto is running with this note: an alarm of the other note wakes the running copy.
    {
        NoteList list(device.NoteFile().string());
        // Each waits its turn at the file with the running program.
        std::unique_ptr<Note> other;
        ASSERT_TRUE(testsupport::WaitUntil([&] { return (other = list.LoadNote(1)) != nullptr; }));
        const auto second = static_cast<uint32_t>(Now() + 3);
        WriteAlarmFields(*other, {second, kRepeatNone, 0});
        ASSERT_TRUE(testsupport::WaitUntil([&] { return other->SaveRecord(); }));
        list.LoadSettings();
        list.SaveSettingsAndClose();
        RegisterNotifier(second);
    }
    ASSERT_TRUE(testsupport::WaitUntil([&] { return DeviceVolume() == kAlarmVolume; }));
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return OnFile(1).value_or(AlarmFields{1}).alarmTime == 0;
    })) << "a one-off alarm is cleared once shown";
    EXPECT_TRUE(AnswerOk());
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), due + 86400);
    EXPECT_EQ(TodayValue(kNextAlarmIdValue), 0u);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(AlarmEndToEndTest, AStartThatFindsTheNoteFileHeldWaitsAndRingsOrLeavesTheAlarmComing)
{
    const auto due = static_cast<uint32_t>(Now() + 2);
    WriteNotes({{due, kRepeatDaily, 0}});
    {
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        auto key = registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey);
        ASSERT_TRUE(key);
        ASSERT_EQ(key->SetDword(kNextAlarmTimeValue, due), device::RegistryStatus::Ok);
    }
    const std::string waits = "The note file \\Program Files\\Jexto\\Notes.jxn is being used by "
                              "another program. Jexto waits for it and sounds the alarm that is "
                              "due as soon as the file is free.";
    // Another program holds the note file from before the alarm's moment.
    NoteList other(device.NoteFile().string());
    ASSERT_TRUE(other.Start());
    RegisterNotifier(due);
    RunServices();

    // Ended while it waits: the alarm's timed start is left registered, a minute on.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !device.TakeMessages().empty(); }));
    device.EndDeviceStartedJexto();
    auto starts = device::TimedStarts::Open(device.Root());
    const auto left = starts->List();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].program, kNotifier);
    EXPECT_GE(left[0].when.time_since_epoch().count(), Now() + 50);
    auto held = other.LoadNote(0);
    ASSERT_TRUE(held);
    EXPECT_EQ(ReadAlarmFields(*held)->alarmTime, due) << "nothing was shown, so nothing moved on";
    held.reset();

    // Woken again: it waits, says so once, and sounds the alarm once the file is free.
    RegisterNotifier(Now());
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        auto registered = device::TimedStarts::Open(device.Root());
        return registered->List().empty();
    }));
    testsupport::WaitUntil([] { return false; }, std::chrono::seconds(2));
    EXPECT_NE(DeviceVolume(), kAlarmVolume) << "nothing sounds while the file is held";
    other.Stop();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return DeviceVolume() == kAlarmVolume; }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return PlayedPeak() > 1000; }));
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return OnFile(0).value_or(AlarmFields{}).alarmTime == due + 86400; }));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{waits});
    EXPECT_TRUE(AnswerOk());
}

} // namespace
