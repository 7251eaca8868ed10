// Alarms in the program's frame on a device of their own: an elapsed alarm shown with its sound and
// moved on once, the answers of the alarm view, snoozing through the alarm pop-up, presets, the
// alarm dialog, and the registration and Today values after each step. The clock is the test's, in
// a fixed time zone.
#include "app/core/AlarmDevice.h"
#include "app/dialogs/AlarmDialog.h"
#include "app/core/AlarmEngine.h"
#include "app/views/AlarmView.h"
#include "app/frame/JextoApp.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/JextoMessages.h"
#include "app/document/NoteFileMessages.h"
#include "app/frame/JextoTesting.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/resources/AlarmDialogIds.h"
#include "app/resources/ResourceIds.h"

#include "platform/testsupport/PlayedSound.h"
#include "platform/device/DateTimeText.h"
#include "platform/device/DeviceState.h"
#include "platform/device/MessageBox.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/device/Registry.h"
#include "platform/device/SoundPlayer.h"
#include "Shared/StoreTesting.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/TimedStart.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/testsupport/TimeZoneForTest.h"
#include "platform/ui/ToolBar.h"
#include "platform/devicetool/WaveTone.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using ui::testing::RunUntil;

// Differs from the alarm's 0x88888888, so reading the device's volume tells whether an alarm is
// sounding or has given the user's setting back.
constexpr uint32_t kUserVolume = 0x12345678;
// In UTC this is 09:00. The tests write their moments as offsets from it: kTen - 600 is 09:50 and
// kTen + 3600 is 11:00 local time.
constexpr int64_t kTen = 1772874000; // Saturday 7 March 2026, 10:00 CET
constexpr int kDay = 86400;

// The test's clock in the European zone, written out so no zone database is needed.
class ZonedTestClock : public device::Clock {
public:
    // Time stands still until a test assigns now, so a moment worked out before a step still holds
    // after it, however long the event loop ran.
    int64_t Now() const override { return now; }
    device::LocalTime ToLocal(int64_t seconds) const override { return m_system.ToLocal(seconds); }
    std::optional<int64_t> ToUtc(const device::LocalTime& time) const override
    {
        return m_system.ToUtc(time);
    }
    // Fixed patterns make the captions comparable as text: 8 March comes out as 08/03/2026, day
    // first.
    std::string ShortDatePattern() const override { return "%d/%m/%Y"; }
    std::string TimePattern() const override { return "%H:%M:%S"; }

    int64_t now = kTen;

private:
    // Declared before m_system so that the zone is in force before the system clock is made and is
    // given up after it.
    testsupport::TimeZoneForTest m_zone{testsupport::kCentralEuropeanZone};
    device::SystemClock m_system;
};

// Runs the program inside the test process on a device folder of its own, and judges it by what it
// leaves outside itself: the note file, the registry, the timed starts, the volume and the
// recorded sound. The order of the members matters. played is worked out from device, and app
// comes last so that it is destroyed before the clock and the device it works with.
class AlarmsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        // The disk driver writes the samples to a file instead of a loudspeaker, which lets
        // PlayedPeak measure what was heard.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
        ui::SetScreenProfile({480, 640, 192});
        // The device code holds the address of a member of this fixture from here on, until
        // TearDown takes it back.
        device::UseClock(&clock);
        std::filesystem::create_directories(device.Host(u"\\Windows"));
        const devicetool::ToneSegment tone[] = {{660, 600}};
        WriteFileBytes(device.Host(u"\\Windows\\Chime.wav").string(), devicetool::ToneWave(tone));
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        // TodayValue uses the opened key without a check, so the key has to exist before a test
        // asks for a value.
        ASSERT_TRUE(registry->CreateKey(device::RegistryHive::CurrentUser, kTodayKey));
        ASSERT_TRUE(device::DeviceState::Open(device.Root())->SetWaveVolume(kUserVolume));
    }
    void TearDown() override
    {
        // The program ends while the test's clock is still in use, because ending can still store
        // notes and schedule alarms. A test that has already ended its program comes through here
        // too, with nothing left to end.
        EndInProcess(app);
        device::UseClock(nullptr);
        unsetenv(device::kMessageLogVariable);
    }

    // The notes, and preferences of a five-second chime at volume 8 without the voice note.
    void WriteNotes(const std::vector<AlarmFields>& alarms, uint8_t confirmDelete = 1)
    {
        // Tests that clear or delete a note pass 0 for confirmDelete, so no question stands in the
        // way of the command.
        device.WriteAlarmNotes(alarms, 5, confirmDelete);
    }

    CJextoFrameWnd& Start(const std::string& word = "")
    {
        // The new program is constructed before the assignment destroys an old one. Tests that
        // start several times therefore call EndInProcess first, so that two never exist together.
        app = std::make_unique<CJextoApp>(device.Root(), word);
        StartInProcess(*app);
        return *app->GetMainFrame();
    }
    CJextoFrameWnd& Frame() { return *app->GetMainFrame(); }

    // Opens the file afresh at each call, so it sees what was stored and not what the running
    // program has in memory. A note that cannot be read gives default fields, which look the same
    // as a note without an alarm.
    AlarmFields OnFile(uint16_t index)
    {
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(index);
        return note ? ReadAlarmFields(*note).value_or(AlarmFields{}) : AlarmFields{};
    }
    // 0xDEAD stands for a value that is absent or is no number, so a missing value cannot pass for
    // the 0 that means no alarm.
    uint32_t TodayValue(const char16_t* name)
    {
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        const auto key = registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey);
        return device::DwordFromBytes(key->QueryValue(name, 4).data).value_or(0xDEADu);
    }
    // The moment the notifier is registered for; none when it is not.
    std::optional<int64_t> WakeUp()
    {
        // Only the notifier's entry counts, so other programs' timed starts do not disturb the
        // answer.
        auto starts = device::TimedStarts::Open(device.Root());
        for (const device::TimedStart& start : starts->List())
            if (start.program == u"\\Program Files\\Jexto\\JextoNotifier.exe")
                return start.when.time_since_epoch().count();
        return std::nullopt;
    }
    uint32_t DeviceVolume()
    {
        return device::DeviceState::Open(device.Root())->GetWaveVolume().value_or(0);
    }
    int PlayedPeak() const
    {
        // The louder channel decides. Tests ask for a peak above 1000 to tell a sound from
        // silence.
        const auto [left, right] = testsupport::PlayedPeaks(played);
        return std::max(left, right);
    }
    // Chooses the pop-up's item with this label once the pop-up is open.
    void ChooseFromPopUp(ui::testing::Script& script, const std::string& label)
    {
        // Only queues the step; the caller starts the script before opening the pop-up, which then
        // runs while the pop-up waits for a choice. Items and rectangles are matched by index, and
        // the loop stops at the shorter of the two lists.
        script.When([] { return !ui::OpenPopupItemRects().empty(); },
                    [label] {
                        const auto items = AlarmMenuItems();
                        const auto rects = ui::OpenPopupItemRects();
                        for (size_t i = 0; i < items.size() && i < rects.size(); ++i)
                            if (items[i].label == label)
                                ui::testing::Tap(ui::testing::Centre(rects[i]));
                    });
    }

    ZonedTestClock clock;
    TestDevice device;
    std::filesystem::path played = device.Folder() / "played.raw";
    std::unique_ptr<CJextoApp> app;
};

TEST_F(AlarmsTest, AnElapsedAlarmShowsWithItsSoundAndOkMovesItOnOnce)
{
    // Missed while the device was off: a daily alarm at 09:50 and a one-off alarm at 11:00 ahead.
    WriteNotes({{},
                {static_cast<uint32_t>(kTen - 600), kRepeatDaily, 0},
                {static_cast<uint32_t>(kTen + 3600)}});
    // The word makes this the start that follows a wake-up, while most of the tests here start
    // with no word.
    CJextoFrameWnd& frame = Start("Notified");
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));
    EXPECT_NE(dynamic_cast<CAlarmView*>(frame.GetActiveView()), nullptr);
    EXPECT_EQ(app->GetDocument()->GetCurrentNote()->GetRecordIndex(), 1);
    EXPECT_EQ(frame.SoftKeys().KeyLabel(0), "OK");
    // The alarm view has soft keys only; the note bar was taken down with the note view.
    EXPECT_EQ(frame.NoteToolBar(), nullptr);
    EXPECT_EQ(OnFile(1).alarmTime, kTen - 600 + kDay) << "moved on to tomorrow 09:50";
    // The 11:00 alarm of note 2 now comes before tomorrow's 09:50 of note 1, so the Today values
    // and the registration both turn to note 2.
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), kTen + 3600);
    EXPECT_EQ(TodayValue(kNextAlarmIdValue), 2u);
    EXPECT_EQ(WakeUp(), kTen + 3600);
    EXPECT_EQ(DeviceVolume(), 0x88888888u) << "the alarm's own volume while it sounds";
    EXPECT_TRUE(RunUntil([&] { return PlayedPeak() > 1000; })) << "the chime is heard";

    frame.OnCommand(ID_ALARM_OK);
    EXPECT_EQ(DeviceVolume(), kUserVolume) << "the user's volume is back";
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_NOTE; }));
    // The condition never holds, so this simply runs the event loop for 1500 ms. A second showing
    // or a second move-on that came late would happen in that time and fail the checks below.
    RunUntil([] { return false; }, 1500);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE) << "no further alarm is due";
    EXPECT_EQ(OnFile(1).alarmTime, kTen - 600 + kDay) << "showing and OK move it on once";
    EXPECT_EQ(OnFile(1).repeat, kRepeatDaily);
    // The alarm is tomorrow's, so the caption gives the date where an alarm of the same day would
    // read "Today".
    EXPECT_EQ(frame.Caption(), "Jexto 09:50 08/03/2026");
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(AlarmsTest, AnAlarmSoundThatCannotBePlayedGivesTheDevicesDefaultSound)
{
    const devicetool::ToneSegment tone[] = {{440, 600}};
    WriteFileBytes(device.Host(u"\\Windows\\Default.wav").string(), devicetool::ToneWave(tone));
    // Six bytes that begin like a wave file and then break off: the file is found but cannot be
    // played. "Missing" covers the other case, where there is no file at all.
    WriteFileBytes(device.Host(u"\\Windows\\Broken.wav").string(), {'R', 'I', 'F', 'F', 1, 2});
    for (const char16_t* sound : {u"Missing", u"Broken"}) {
        SCOPED_TRACE(device::ToUtf8(sound));
        // Each sound records into its own file, so the peak left by the first pass cannot make the
        // second one succeed.
        played = device.Folder() / (device::ToUtf8(sound) + ".raw");
        setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
        std::filesystem::remove(device.NoteFile());
        WriteNotes({{static_cast<uint32_t>(kTen - 60)}});
        {
            // The list lives in a block of its own, so it has let go of the note file before the
            // program starts and reads the settings.
            NoteList list(device.NoteFile().string());
            list.LoadSettings().SetAlarmSoundName(sound);
            ASSERT_TRUE(list.SaveSettings());
        }
        CJextoFrameWnd& frame = Start();
        ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));
        EXPECT_TRUE(RunUntil([&] { return PlayedPeak() > 1000; })) << "the default sound is heard";
        // Distinguishes a sound that is still going from one that was merely heard at some point.
        EXPECT_TRUE(app->GetSoundPlayer()->IsPlaying());
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{}) << "and nothing is said";
        frame.OnCommand(ID_ALARM_OK);
        EndInProcess(app);
    }
}

TEST_F(AlarmsTest, TwoMissedAlarmsShowTheLaterFirstAndATapSilences)
{
    // The alarms were missed at 08:00 (note 0) and 09:59 (note 1). Both have elapsed by 10:00, and
    // the later one is expected first.
    WriteNotes({{static_cast<uint32_t>(kTen - 7200)}, {static_cast<uint32_t>(kTen - 60)}});
    CJextoFrameWnd& frame = Start();
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));
    EXPECT_EQ(app->GetDocument()->GetCurrentNote()->GetRecordIndex(), 1);
    EXPECT_EQ(OnFile(1).alarmTime, 0u) << "a one-off alarm is cleared";

    // A tap on the view stops the sound but answers nothing. The volume must be back at once,
    // while the alarm view stays for OK, Again or Delete.
    frame.GetActiveView()->OnPenDown({10, 10});
    EXPECT_EQ(DeviceVolume(), kUserVolume);
    EXPECT_EQ(frame.GetViewKind(), VIEW_ALARM) << "the view stays until an answer";

    // OK looks for further elapsed alarms before it settles on the note view. The view kind is the
    // same before and after, so the record index has to be part of the condition.
    frame.OnCommand(ID_ALARM_OK);
    ASSERT_TRUE(RunUntil([&] {
        return frame.GetViewKind() == VIEW_ALARM &&
               app->GetDocument()->GetCurrentNote()->GetRecordIndex() == 0;
    })) << "the earlier one follows";
    // Both one-off alarms were cleared as they were shown, so nothing is left to announce or to
    // wake for.
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), 0u);
    EXPECT_EQ(TodayValue(kNextAlarmIdValue), kNoAlarmId);
    EXPECT_EQ(WakeUp(), std::nullopt);
}

TEST_F(AlarmsTest, JextoAgainSnoozesARepeatingAlarmAndTheSnoozeComesBack)
{
    WriteNotes({{static_cast<uint32_t>(kTen - 60), kRepeatDaily, 0}});
    CJextoFrameWnd& frame = Start();
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));

    // The script is started before the command because the pop-up waits for its choice inside
    // OnCommand; steps queued afterwards would come too late.
    ui::testing::Script script;
    ChooseFromPopUp(script, "10 Mins");
    script.Start();
    frame.OnCommand(ID_ALARM_AGAIN);
    ASSERT_TRUE(RunUntil([&] { return script.Done() && OnFile(0).snoozeTime != 0; }));
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    // The snooze has a field of its own, so the repeat is not disturbed: alarmTime is tomorrow
    // 09:59, moved there when the alarm showed, and snoozeTime is today 10:10.
    EXPECT_EQ(OnFile(0), (AlarmFields{static_cast<uint32_t>(kTen - 60 + kDay), kRepeatDaily,
                                      static_cast<uint32_t>(kTen + 600)}));
    // The earlier of the two times counts: the snooze at kTen + 600 comes before the repeat at
    // kTen + 86340.
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), kTen + 600);
    EXPECT_EQ(WakeUp(), kTen + 600);
    EXPECT_EQ(frame.Caption(), "Jexto  Today 10:10");
    // While Again mode lasts, a preset means a snooze, so the test waits until the mode is over
    // before it goes on.
    ASSERT_TRUE(
        RunUntil([&] { return !frame.IsAgainModeFor(*app->GetDocument()->GetCurrentNote()); }));

    // The snooze falls due: shown, cleared, and the daily time stays.
    clock.now = kTen + 600;
    // Makes the frame look for elapsed alarms against the clock that was just moved; the moment is
    // now exactly the snooze's, and being equal is enough to count as due.
    frame.Post({JextoMessages().showAnyElapsedAlarm, 0, 0, nullptr});
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));
    // Only snoozeTime is cleared. Had the snooze been treated as the alarm itself, the daily time
    // would have moved by a second day.
    EXPECT_EQ(OnFile(0), (AlarmFields{static_cast<uint32_t>(kTen - 60 + kDay), kRepeatDaily, 0}));
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), kTen - 60 + kDay);
    EXPECT_EQ(WakeUp(), kTen - 60 + kDay);
}

TEST_F(AlarmsTest, ASnoozeAtOrAfterTheNextRepeatIsRefusedAndAgainModeEndsAllTheSame)
{
    // An hourly alarm at 09:26:40 moves on to 10:26:40 when it shows; 30 minutes from now is later.
    WriteNotes({{static_cast<uint32_t>(kTen - 2000), kRepeatHourly, 0}});
    CJextoFrameWnd& frame = Start();
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));
    ui::testing::Script script;
    // In seconds from kTen, the snooze would be at 1800 and the next repeat is at 1600, so the
    // snooze would ring after the alarm it is meant to put off.
    ChooseFromPopUp(script, "30 Mins");
    script.Start();
    frame.OnCommand(ID_ALARM_AGAIN);
    ASSERT_TRUE(RunUntil([&] {
        return script.Done() && !frame.IsAgainModeFor(*app->GetDocument()->GetCurrentNote());
    }));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{kSnoozeAfterRepeat});
    // The refusal leaves the fields as the showing left them: 10:26:40 and no snooze.
    EXPECT_EQ(OnFile(0), (AlarmFields{static_cast<uint32_t>(kTen + 1600), kRepeatHourly, 0}));
    EXPECT_EQ(frame.Caption(), "Jexto  Today 10:26");
    // The next choice is an alarm again, not a snooze.
    frame.OnCommand(ID_ALARM_1MIN + 5);
    // 600 lands in alarmTime and snoozeTime stays 0. In Again mode the same command would have set
    // the snooze, so this shows that the mode ended although the choice was refused.
    EXPECT_EQ(OnFile(0), (AlarmFields{static_cast<uint32_t>(kTen + 600), kRepeatHourly, 0}));
}

TEST_F(AlarmsTest, PresetsAndNoAlarmSetTheCaptionTheWakeUpAndTheTodayValues)
{
    // The note has a repeat kind but no time. That alone schedules nothing, so the caption starts
    // without an alarm.
    WriteNotes({{0, kRepeatWeekly, 0}});
    CJextoFrameWnd& frame = Start();
    EXPECT_EQ(frame.Caption(), "Jexto");
    frame.OnCommand(ID_ALARM_1MIN + 4); // 5 Mins
    EXPECT_EQ(OnFile(0), (AlarmFields{static_cast<uint32_t>(kTen + 300), kRepeatWeekly, 0}));
    EXPECT_EQ(frame.Caption(), "Jexto  Today 10:05");
    EXPECT_EQ(WakeUp(), kTen + 300);
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), kTen + 300);
    EXPECT_EQ(TodayValue(kNextAlarmIdValue), 0u);
    // The image is compared through ImageIndex, the index the picture got when the bar was built,
    // so the check does not depend on the order in which the pictures were added.
    EXPECT_EQ(frame.NoteToolBar()->GetButton(kAlarmButton)->image, frame.ImageIndex(PIC_ALARM_SET));

    frame.OnCommand(ID_ALARM_NONE);
    // Taking the alarm away sets only the time to 0, so the next preset on this note repeats
    // weekly again.
    EXPECT_EQ(OnFile(0), (AlarmFields{0, kRepeatWeekly, 0})) << "the repeat kind survives";
    EXPECT_EQ(frame.Caption(), "Jexto");
    EXPECT_EQ(WakeUp(), std::nullopt);
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), 0u);
    EXPECT_EQ(TodayValue(kNextAlarmIdValue), kNoAlarmId);
    EXPECT_EQ(frame.NoteToolBar()->GetButton(kAlarmButton)->image, frame.ImageIndex(PIC_NO_ALARM));
}

TEST_F(AlarmsTest, AfterClearOrACheckThatFindsNothingTheAlarmShownFollowsTheFile)
{
    struct Case {
        const char* what;
        bool clear; // else another program takes the alarm away before its wake-up
    };
    // Both cases end in the same state by different ways: Clear changes the note in the running
    // program, while in the other case the file changes behind its back and the program learns of
    // it only when it checks.
    for (const Case& c : {Case{"Clear", true}, Case{"a wake-up that finds it gone", false}}) {
        SCOPED_TRACE(c.what);
        clock.now = kTen;
        std::filesystem::remove(device.NoteFile());
        // The 0 turns off the question that Clear would otherwise ask.
        WriteNotes({{static_cast<uint32_t>(kTen + 600)}}, 0);
        CJextoFrameWnd& frame = Start();
        ASSERT_EQ(frame.Caption(), "Jexto  Today 10:10");
        ASSERT_EQ(WakeUp(), kTen + 600);
        if (c.clear) {
            frame.OnCommand(ID_NOTE_CLEAR);
        } else {
            {
                // The block closes the second list before the clock moves on, so the check finds
                // the file free and the alarm gone, not a file that is held.
                NoteList other(device.NoteFile().string());
                auto note = other.LoadNote(0);
                ASSERT_TRUE(note);
                WriteAlarmFields(*note, {});
                ASSERT_TRUE(note->SaveRecord());
            }
            clock.now = kTen + 600;
            frame.Post({JextoMessages().showAnyElapsedAlarm, 0, 0, nullptr});
            // The result is not tested here: should the wait run out, the caption check below
            // fails and names the case.
            RunUntil([&] { return frame.Caption() == "Jexto"; }, 3000);
        }
        EXPECT_EQ(OnFile(0).alarmTime, 0u);
        EXPECT_EQ(frame.Caption(), "Jexto");
        EXPECT_EQ(frame.NoteToolBar()->GetButton(kAlarmButton)->image,
                  frame.ImageIndex(PIC_NO_ALARM));
        EXPECT_EQ(WakeUp(), std::nullopt);
        EXPECT_EQ(TodayValue(kNextAlarmTimeValue), 0u);
        EXPECT_EQ(TodayValue(kNextAlarmIdValue), kNoAlarmId);
        EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
        // Ending is part of the test, since the program may store its note on the way out. The
        // alarm that was taken away must not return from the copy in memory.
        EndInProcess(app);
        EXPECT_EQ(OnFile(0).alarmTime, 0u) << "the gone alarm is not written back";
    }
}

// The note file cannot be written (another program holds it, as a full disk would refuse it): the
// alarm shows as the file holds it, and the store that later writes it schedules it.
TEST_F(AlarmsTest, AnAlarmChangeThatCannotBeStoredShowsAsNotMadeUntilAStoreWritesIt)
{
    // Names the event that finally gets the change into the file: the program's own retry, a move
    // to the next note, or the program's end.
    enum class StoredBy { Retry, Next, End };
    struct Case {
        const char* what;
        uint32_t before;  // the note's alarm on file
        const char* item; // chosen from the alarm pop-up
        uint32_t after;   // the alarm once stored
        StoredBy by;
    } const cases[] = {
        {"1 Min, stored once the file is free", 0, "1 Min", static_cast<uint32_t>(kTen + 60),
         StoredBy::Retry},
        {"5 Mins, stored by Next", 0, "5 Mins", static_cast<uint32_t>(kTen + 300), StoredBy::Next},
        {"No Alarm, stored at the end", static_cast<uint32_t>(kTen + 600), "No Alarm", 0,
         StoredBy::End},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(device.NoteFile());
        WriteNotes({{c.before}, {}});
        CJextoFrameWnd& frame = Start();
        // Worked out from the alarm on file: 0 gives plain "Jexto", and kTen + 600 gives "Jexto
        // Today 10:10". This is what must still show after the store has failed.
        const std::string captionBefore = AlarmCaption(
            "Jexto", c.before ? std::optional<uint32_t>(c.before) : std::nullopt, clock);
        const int pictureBefore = frame.ImageIndex(c.before ? PIC_ALARM_SET : PIC_NO_ALARM);
        ASSERT_EQ(frame.Caption(), captionBefore);

        // Once started, this second list holds the note file, which is what makes the program's
        // store fail. It is on the heap so that the test can let go of the file at a chosen
        // moment.
        auto other = std::make_unique<NoteList>(device.NoteFile().string());
        ASSERT_TRUE(other->Start());
        ui::testing::Script script;
        ChooseFromPopUp(script, c.item);
        script.Start();
        ui::ToolBar& bar = *frame.NoteToolBar();
        // A real tap on the alarm button, with its centre turned from the bar's coordinates into
        // the screen's, so that the button, the pop-up and the choice are all part of the test.
        ui::testing::Tap(bar.ClientToScreen(ui::testing::Centre(bar.ButtonRect(kAlarmButton))));
        ASSERT_TRUE(RunUntil([&] { return script.Done(); }));
        ui::testing::Flush();
        // One message, for the first failure. The later check for silence shows that the retries
        // do not repeat it.
        EXPECT_EQ(device.TakeMessages(),
                  std::vector<std::string>{CannotStoreNoteText(
                      u"\\Program Files\\Jexto\\Notes.jxn",
                      {StoreProblem::Kind::CannotOpen,
                       std::make_error_code(std::errc::device_or_resource_busy)})});
        EXPECT_EQ(frame.Caption(), captionBefore) << "shown as not made";
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-alarm-not-stored-" +
                                    std::to_string(static_cast<int>(c.by)) + ".png");
        EXPECT_EQ(bar.GetButton(kAlarmButton)->image, pictureBefore);
        // The registration follows the file as well. In the "No Alarm" case the wake-up for 10:10
        // stays, because the file still has that alarm.
        EXPECT_EQ(WakeUp(), c.before ? std::optional<int64_t>(c.before) : std::nullopt);
        // The retries while the file stays held say nothing more.
        RunUntil([] { return false; }, 2500);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});

        // The file becomes free here. What happens next, and who does the storing, depends on the
        // case.
        other.reset();
        switch (c.by) {
        case StoredBy::Retry:
            // The store comes before the scheduling, so the test waits for the file first and for
            // the wake-up after it.
            EXPECT_TRUE(RunUntil([&] { return OnFile(0).alarmTime == c.after; }))
                << "the promise to store it is kept";
            ASSERT_TRUE(RunUntil([&] { return WakeUp() == c.after; }));
            EXPECT_EQ(frame.Caption(), "Jexto  Today 10:01");
            EXPECT_EQ(bar.GetButton(kAlarmButton)->image, frame.ImageIndex(PIC_ALARM_SET));
            break;
        case StoredBy::Next:
            // Before the retry comes round.
            frame.OnCommand(ID_NEXT_NOTE);
            EXPECT_EQ(app->GetDocument()->GetCurrentNote()->GetRecordIndex(), 1);
            // Checked with no wait in between: leaving the note stores it and schedules within the
            // command itself.
            EXPECT_EQ(WakeUp(), c.after);
            break;
        case StoredBy::End:
            break;
        }
        EndInProcess(app);
        EXPECT_EQ(OnFile(0).alarmTime, c.after);
        // An alarm time of 0 must show as no registration at all, not as one for the moment 0, so
        // it is turned into an empty optional.
        EXPECT_EQ(WakeUp(), c.after ? std::optional<int64_t>(c.after) : std::nullopt);
        EXPECT_EQ(TodayValue(kNextAlarmTimeValue), c.after);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

// On a first start the program makes the file's first note; an alarm set on it by taps shows in the
// caption as on any other note.
TEST_F(AlarmsTest, AnAlarmSetOnTheFirstNoteOfANewFileShowsInTheCaption)
{
    // With no note file, the start itself makes one note. No other program or test code has
    // written it, so the alarm starts from nothing.
    std::filesystem::remove(device.NoteFile());
    CJextoFrameWnd& frame = Start();
    ASSERT_EQ(app->GetDocument()->CountNotes(), 1);
    ui::testing::Script script;
    ChooseFromPopUp(script, "1 Min");
    script.Start();
    ui::ToolBar& bar = *frame.NoteToolBar();
    ui::testing::Tap(bar.ClientToScreen(ui::testing::Centre(bar.ButtonRect(kAlarmButton))));
    ASSERT_TRUE(RunUntil([&] { return script.Done(); }));
    EXPECT_EQ(frame.Caption(), "Jexto  Today 10:01");
    EXPECT_EQ(bar.GetButton(kAlarmButton)->image, frame.ImageIndex(PIC_ALARM_SET));
    // The new note's alarm must reach the device too, not just the caption: one minute after
    // 10:00.
    EXPECT_EQ(WakeUp(), kTen + 60);
}

// A change the file never takes before the end is kept with the note at the end, and the end says
// so once: nothing is stored twice or said twice on the way out.
TEST_F(AlarmsTest, AnAlarmChangeTheFileNeverTakesIsKeptAtTheEndAndSaidOnce)
{
    WriteNotes({{0}, {}});
    CJextoFrameWnd& frame = Start();
    // Held until after the program has ended, so neither a retry nor the last store on the way out
    // can succeed.
    auto other = std::make_unique<NoteList>(device.NoteFile().string());
    ASSERT_TRUE(other->Start());
    ui::testing::Script script;
    ChooseFromPopUp(script, "1 Min");
    script.Start();
    ui::ToolBar& bar = *frame.NoteToolBar();
    ui::testing::Tap(bar.ClientToScreen(ui::testing::Centre(bar.ButtonRect(kAlarmButton))));
    ASSERT_TRUE(RunUntil([&] { return script.Done(); }));
    const StoreProblem held{StoreProblem::Kind::CannotOpen,
                            std::make_error_code(std::errc::device_or_resource_busy)};
    const std::u16string file = u"\\Program Files\\Jexto\\Notes.jxn";
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{CannotStoreNoteText(file, held)});

    // The order matters: were the file let go first, the end would store the alarm, as the
    // StoredBy::End case above shows, and nothing would have to be kept.
    EndInProcess(app);
    other.reset();
    // One message for the whole end. It gives the reason and the name of the file the note was
    // kept in.
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{NoteKeptAtTheEndText(
                                         file, held, u"\\Program Files\\Jexto\\Notes kept 1.jxn")});
    EXPECT_EQ(OnFile(0).alarmTime, 0u) << "the file never took it";
    // An alarm that never reached the note file is never registered either, so the device does not
    // wake for it.
    EXPECT_EQ(WakeUp(), std::nullopt);
}

// The 28 items of the alarm button's pop-up: as many as the screen holds, a page further at each
// tap on the lower arrow, the last page ending with "7 Days".
TEST_F(AlarmsTest, TheAlarmPopUpShowsWhatTheScreenHoldsAndPagesOnItsArrows)
{
    for (const auto& [screen, name] : {std::pair{device::ScreenProfile{480, 640, 192}, "vga"},
                                       std::pair{device::ScreenProfile{240, 320, 96}, "qvga"}}) {
        SCOPED_TRACE(name);
        // The screen changes only while no program is running. On the first pass there is none
        // yet, and the call accepts that.
        EndInProcess(app);
        ui::SetScreenProfile(screen);
        std::filesystem::remove(device.NoteFile());
        WriteNotes({{0, 0, 0}});
        CJextoFrameWnd& frame = Start();
        // Items outside the current page have empty rectangles but keep their places in the list,
        // so an index here is the item's number among all 28.
        const auto inSight = [] {
            std::vector<int> shown;
            const auto rects = ui::OpenPopupItemRects();
            for (size_t i = 0; i < rects.size(); ++i)
                if (!rects[i].IsEmpty())
                    shown.push_back(static_cast<int>(i));
            return shown;
        };
        // One entry for each view of the list: as opened, after one tap on the arrow and after
        // two.
        std::vector<std::vector<int>> pages;
        // The arrow strip has no rectangle of its own to ask for. It lies directly below the last
        // visible item, so the tap goes half an item's height under that one.
        const auto tapLowerArrow = [] {
            const auto rects = ui::OpenPopupItemRects();
            gdi::Rect last;
            for (const gdi::Rect& r : rects)
                if (!r.IsEmpty())
                    last = r;
            ui::testing::Tap({last.left + 10, last.bottom + last.GetSize().height / 2});
        };
        int itemHeight = 0;
        ui::testing::Script script;
        script.When([] { return !ui::OpenPopupItemRects().empty(); },
                    [&] {
                        pages.push_back(inSight());
                        // Measured before the first tap, while item 0 is still in sight; once
                        // paged away its rectangle would be empty.
                        itemHeight = ui::OpenPopupItemRects()[0].GetSize().height;
                        tapLowerArrow();
                        pages.push_back(inSight());
                        tapLowerArrow();
                        pages.push_back(inSight());
                        ui::testing::Flush();
                        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) +
                                                    "/jexto-alarm-popup-" + name + ".png");
                        // Item 27 can be tapped only now that the last page shows, and choosing it
                        // also closes the pop-up.
                        ui::testing::Tap(ui::testing::Centre(ui::OpenPopupItemRects()[27]));
                    });
        script.Start();
        const gdi::Rect button = frame.NoteToolBar()->ButtonRect(kAlarmButton);
        ui::testing::Tap(frame.NoteToolBar()->ClientToScreen(ui::testing::Centre(button)));
        ASSERT_TRUE(RunUntil([&] { return script.Done() && ui::OpenPopupItemRects().empty(); }));
        ASSERT_EQ(pages.size(), 3u);
        const int page = static_cast<int>(pages[0].size());
        EXPECT_EQ(pages[0].front(), 0);
        // One more item and the two arrow strips would not fit on the screen.
        EXPECT_GT((page + 3) * itemHeight + 2, screen.height);
        EXPECT_LE((page + 2) * itemHeight + 2, screen.height);
        // With 13 to a page the second view starts at min(13, 15) = 13. The third would start at
        // 26 but is held back to 15, so that it ends with item 27 and is still full.
        EXPECT_EQ(pages[1].front(), std::min(page, 28 - page)) << "a page on, or to the last";
        EXPECT_EQ(pages[2].back(), 27);
        EXPECT_EQ(static_cast<int>(pages[2].size()), page) << "the last page is full";
        // Item 27 is "7 Days", so the alarm must be exactly seven times 86400 seconds after 10:00.
        EXPECT_EQ(OnFile(0).alarmTime, static_cast<uint32_t>(kTen + 7 * kDay));
    }
}

TEST_F(AlarmsTest, TheAlarmDialogRefusesThePastAndSetsDateTimeAndRepeat)
{
    WriteNotes({{}});
    CJextoFrameWnd& frame = Start();
    ui::testing::Script script;
    // The dialog runs its own loop inside the command that opens it, so its steps are queued first
    // and run once it is up.
    script.When([] { return dynamic_cast<CAlarmDialog*>(ui::Dialog::Running()) != nullptr; },
                [&] {
                    auto& dialog = *dynamic_cast<CAlarmDialog*>(ui::Dialog::Running());
                    auto* date = dialog.GetControlAs<ui::DatePicker>(IDC_ALARM_DATE);
                    auto* time = dialog.GetControlAs<ui::TimePicker>(IDC_ALARM_TIME);
                    auto* repeat = dialog.GetControlAs<ui::DropDownList>(IDC_REPEAT);
                    // A failed ASSERT leaves only this lambda, not the test; the checks after the
                    // command still run.
                    ASSERT_TRUE(date && time && repeat);
                    EXPECT_EQ(date->Date(), (device::LocalTime{2026, 3, 7, 0, 0, 0}))
                        << "five minutes from now";
                    EXPECT_EQ(time->Time().hour, 10);
                    EXPECT_EQ(time->Time().minute, 5);
                    EXPECT_EQ(repeat->ItemText(repeat->Selection()), "No Repeat");
                    // Only the date moves back: 6 March at 10:05 lies before the clock's 7 March
                    // 10:00, so Set has to be refused.
                    date->SetDate({2026, 3, 6, 0, 0, 0});
                    dialog.OnCommand(ID_SOFTKEY_ACCEPT);
                    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{kAlarmInPast});
                    EXPECT_EQ(ui::Dialog::Running(), &dialog) << "the dialog stays open";
                    // Into summer time: 08:00 local is 06:00 UTC.
                    date->SetDate({2026, 4, 1, 0, 0, 0});
                    // The picker takes a whole local time, but just the hour, minute and second
                    // are of use here; the day comes from the date field.
                    time->SetTime({1970, 1, 1, 8, 0, 0});
                    // Chosen by the repeat kind stored with the item, so the test does not depend
                    // on the wording or the order of the list.
                    repeat->SetSelection(repeat->FindItemData(kRepeatWeekdays));
                    dialog.OnCommand(ID_SOFTKEY_ACCEPT);
                });
    script.Start();
    frame.OnCommand(ID_MENU_SETALARM);
    // The command returned only after the dialog had closed, so the script must be through by now
    // without waiting.
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(ui::Dialog::Running(), nullptr);
    // 1775023200 is 1 April 2026 at 06:00 UTC. Central Europe is two hours ahead by then, where it
    // was one hour ahead on the clock's 7 March; using today's offset would give an alarm an hour
    // off.
    EXPECT_EQ(OnFile(0), (AlarmFields{1775023200, kRepeatWeekdays, 0}));
    EXPECT_EQ(WakeUp(), 1775023200);
    EXPECT_EQ(frame.Caption(), "Jexto 08:00 01/04/2026");
}

bool AlarmDialogRuns()
{
    // With no dialog open the cast of a null pointer gives null, so this is false then, as it is
    // for a dialog of another kind.
    return dynamic_cast<CAlarmDialog*>(ui::Dialog::Running()) != nullptr;
}

// A year stepped in the picker's calendar keeps its century, up to the last year an alarm can hold.
TEST_F(AlarmsTest, AYearSteppedInThePickersCalendarKeepsItsCentury)
{
    WriteNotes({{}});
    CJextoFrameWnd& frame = Start();
    struct Case {
        int years; // steps of the calendar's next-year arrow
        std::string shown;
        std::optional<device::LocalTime> stored; // none: refused with the message
    };
    // The cases build on each other, since the dialog opens with the alarm stored before: 2026 + 5
    // is 2031, 2031 + 9 is 2040 and 2040 + 67 is 2107. Reordering them changes the years. An alarm
    // is held as unsigned 32-bit seconds, which end early in 2106, so the last one cannot be
    // stored.
    const Case cases[] = {
        {5, "03/07/2031", device::LocalTime{2031, 3, 7, 10, 5, 0}},
        {9, "03/07/2040", device::LocalTime{2040, 3, 7, 10, 5, 0}},
        {67, "03/07/2107", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string shownAtStart;
        std::string shownPicked;
        std::vector<std::string> said;
        ui::testing::Script script;
        script
            .When(AlarmDialogRuns,
                  [&] {
                      auto* date =
                          ui::Dialog::Running()->GetControlAs<ui::DatePicker>(IDC_ALARM_DATE);
                      ASSERT_TRUE(date);
                      shownAtStart = date->GetText();
                      // The calendar drops down below the field; its next-year arrow is at the
                      // right of its top row.
                      const gdi::Rect at = date->ScreenRect();
                      // A tap on the field's own button opens the calendar; the same tap after the
                      // stepping closes it and leaves the picked date in the field.
                      ui::testing::Tap({at.right - 10, (at.top + at.bottom) / 2});
                      for (int i = 0; i < c.years; ++i)
                          ui::testing::Tap({at.right - 9, at.bottom + 13});
                      ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) +
                                                  "/jexto-alarm-calendar.png");
                      ui::testing::Tap({at.right - 10, (at.top + at.bottom) / 2});
                  })
            .Then([&] {
                ui::Dialog* dialog = ui::Dialog::Running();
                // Read before Set, because an accepted date closes the dialog and the field goes
                // with it.
                shownPicked = dialog->GetControlAs<ui::DatePicker>(IDC_ALARM_DATE)->GetText();
                ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) +
                                            "/jexto-alarm-date-picked.png");
                dialog->OnCommand(ID_SOFTKEY_ACCEPT);
                said = device.TakeMessages();
                // A message means that the date was refused and the dialog is still open. It has
                // to be cancelled, or the command that opened it would never return.
                if (!said.empty())
                    dialog->OnCommand(ID_SOFTKEY_CANCEL);
            });
        script.Start();
        frame.OnCommand(ID_MENU_SETALARM);
        EXPECT_TRUE(script.Done());
        // Ten characters are two digits each for month and day, four for the year and two slashes;
        // a two-digit year would give eight.
        EXPECT_EQ(shownAtStart.size(), 10u) << shownAtStart << ": the year has four digits";
        EXPECT_EQ(shownPicked, c.shown);
        if (c.stored) {
            EXPECT_EQ(said, std::vector<std::string>{});
            // The expected moment goes through the same clock that the program uses, so summer
            // time and the zone are taken into account on both sides.
            EXPECT_EQ(OnFile(0).alarmTime, clock.ToUtc(*c.stored).value_or(0));
        } else {
            EXPECT_EQ(said, std::vector<std::string>{kAlarmAfter2106});
            EXPECT_EQ(OnFile(0).alarmTime, 0u) << "cancelled after the refusal";
        }
    }
}

// Escape in an open calendar or drop list closes only it: the dialog stays, and Set keeps the
// note's alarm as it was shown.
TEST_F(AlarmsTest, EscapeInAnOpenCalendarOrDropListClosesOnlyIt)
{
    // A daily alarm at 11:00, still ahead of the clock, so that Set has nothing to refuse and
    // writes back what the dialog showed.
    const uint32_t daily = static_cast<uint32_t>(kTen + 3600);
    WriteNotes({{daily, kRepeatDaily, 0}});
    CJextoFrameWnd& frame = Start();
    struct Case {
        int control;
        const char* screenshot;
    };
    const Case cases[] = {{IDC_REPEAT, "jexto-alarm-repeat-escape.png"},
                          {IDC_ALARM_DATE, "jexto-alarm-calendar-escape.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        bool stayed = false;
        ui::testing::Script script;
        script
            .When(AlarmDialogRuns,
                  [&] {
                      const gdi::Rect at =
                          ui::Dialog::Running()->GetControl(c.control)->ScreenRect();
                      // Both controls have their drop-down button at the right end, so one tap
                      // position serves the list and the calendar.
                      ui::testing::Tap({at.right - 10, (at.top + at.bottom) / 2});
                      ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/open-" +
                                                  c.screenshot);
                      // The repeat list drops down from its field, within its template's 48 units.
                      if (auto* list =
                              ui::Dialog::Running()->GetControlAs<ui::DropDownList>(c.control)) {
                          // Reached only for the repeat list: the date control is not a
                          // DropDownList, so the cast above gives null and the calendar skips
                          // these checks.
                          const std::optional<gdi::Rect> open = list->OpenListRect();
                          ASSERT_TRUE(open);
                          EXPECT_NEAR(open->top, at.bottom, 2);
                          // The 48 units cover the closed field as well as the opened list, so the
                          // field's height comes off first. If they came to 96 pixels and the
                          // field took 24, the list could be 72 high.
                          EXPECT_LE(open->Height(),
                                    ui::Dialog::Running()->MapDialogRect({0, 0, 4, 48}).Height() -
                                        at.Height());
                      }
                      ui::testing::PressKey(ui::Key::Escape);
                  })
            .Then([&] {
                ui::Dialog* dialog = ui::Dialog::Running();
                // Recorded for the check after the script. Were Escape to close the dialog as
                // well, there would be none here, and the pointer is tested before Set is sent.
                stayed = dialog != nullptr;
                ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/" + c.screenshot);
                if (dialog)
                    dialog->OnCommand(ID_SOFTKEY_ACCEPT);
            });
        script.Start();
        frame.OnCommand(ID_MENU_SETALARM);
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(stayed);
        // Set was pressed with nothing changed, so time and repeat must come back exactly as they
        // were; a date or repeat picked up by Escape would show here.
        EXPECT_EQ(OnFile(0), (AlarmFields{daily, kRepeatDaily, 0}));
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

// The time field shows hours, minutes and seconds whole beside its arrows; a tap chooses the field
// the arrows step and the digits type.
TEST_F(AlarmsTest, TheTimeFieldShowsItsSecondsWholeAndTheArrowsStepTheTappedField)
{
    // Seconds that are not 0 make a cut-off seconds field visible and let the steps below be told
    // apart.
    const int64_t at = kTen + 4 * 3600 + 6 * 60 + 54; // 14:06:54
    WriteNotes({{static_cast<uint32_t>(at), kRepeatDaily, 0}});
    CJextoFrameWnd& frame = Start();
    std::string shown;
    ui::testing::Script script;
    script
        .When(AlarmDialogRuns,
              [&] {
                  auto* time = ui::Dialog::Running()->GetControlAs<ui::TimePicker>(IDC_ALARM_TIME);
                  ASSERT_TRUE(time);
                  shown = time->GetText();
                  const gdi::Rect client = time->ClientRect();
                  const gdi::Rect up = time->UpArrowRect();
                  const gdi::Rect hours = time->FieldRect(ui::TimePicker::Hours);
                  const gdi::Rect seconds = time->FieldRect(ui::TimePicker::Seconds);
                  // The three checks together place the parts from left to right: hours inside the
                  // field's left edge, seconds ending before the arrows, and the arrows closing
                  // the right edge.
                  EXPECT_GE(hours.left, client.left) << "the hours are whole";
                  EXPECT_LE(seconds.right, up.left) << "the seconds are whole, left of the arrows";
                  EXPECT_GT(up.Width(), 0);
                  EXPECT_EQ(up.right, client.right);
                  // The field's rectangles are in its own coordinates, while Tap wants the
                  // screen's.
                  auto tap = [&](const gdi::Rect& r) {
                      ui::testing::Tap(time->ClientToScreen(ui::testing::Centre(r)));
                  };
                  // The arrows act on the field tapped last. Two steps up take the seconds from 54
                  // to 56; then the minutes are chosen, typed as 30 and stepped down to 29. The
                  // hours are not touched, which gives 14:29:56.
                  tap(seconds);
                  tap(up);
                  tap(up);
                  tap(time->FieldRect(ui::TimePicker::Minutes));
                  ui::testing::TypeText("30");
                  tap(time->DownArrowRect());
                  ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) +
                                              "/jexto-alarm-time-field.png");
              })
        .Then([] { ui::Dialog::Running()->OnCommand(ID_SOFTKEY_ACCEPT); });
    script.Start();
    frame.OnCommand(ID_MENU_SETALARM);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shown, "   14:06:54   ");
    EXPECT_EQ(OnFile(0),
              (AlarmFields{static_cast<uint32_t>(kTen + 4 * 3600 + 29 * 60 + 56), kRepeatDaily, 0}))
        << "14:29:56";
}

TEST_F(AlarmsTest, DeleteNoteInTheAlarmViewSchedulesWithoutIt)
{
    // Note 0 has elapsed and shows at once; note 1 is due at 10:15. The 0 at the end lets the note
    // be deleted without a question.
    WriteNotes(
        {{static_cast<uint32_t>(kTen - 60), kRepeatDaily, 0}, {static_cast<uint32_t>(kTen + 900)}},
        0);
    CJextoFrameWnd& frame = Start();
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));
    frame.OnCommand(ID_ALARM_DELETENOTE);
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_NOTE; }));
    EXPECT_EQ(OnFile(0).alarmTime, kTen + 900) << "the neighbour is the first note now";
    // The Today id is the note's position in the file, not a lasting name: the neighbour was
    // number 1 until the deletion made it number 0. An id left from before would point past the
    // end.
    EXPECT_EQ(TodayValue(kNextAlarmIdValue), 0u);
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), kTen + 900);
    EXPECT_EQ(WakeUp(), kTen + 900);
    // Deleting the note is an answer to the alarm as well, so it must silence the sound and give
    // the volume back just as OK does.
    EXPECT_EQ(DeviceVolume(), kUserVolume);
}

TEST_F(AlarmsTest, AnAlarmThatFallsDueInsideADialogSoundsAndShowsOnceItCloses)
{
    struct Case {
        const char* what;
        int command;    // opens the dialog
        bool movedInIt; // the alarm dialog sets the sounding alarm to 11:00
    };
    // The two passes differ in what the dialog leaves behind: cancelling leaves an elapsed alarm
    // still to be shown, while moving it to 11:00 leaves nothing due.
    for (const Case& c : {Case{"preferences cancelled", ID_OPTIONS_PREFERENCES, false},
                          Case{"the alarm moved on in its dialog", ID_MENU_SETALARM, true}}) {
        SCOPED_TRACE(c.what);
        clock.now = kTen;
        std::filesystem::remove(device.NoteFile());
        WriteNotes({{static_cast<uint32_t>(kTen + 30)}});
        CJextoFrameWnd& frame = Start();
        ui::testing::Script script;
        bool sawAlarmInDialog = false;
        uint32_t volumeInDialog = 0;
        bool heardInDialog = false;
        script.When(
            [] { return ui::Dialog::Running() != nullptr; },
            [&] {
                // The alarm falls due only now, with the dialog already open; at the start it was
                // 30 seconds ahead.
                clock.now = kTen + 30;
                frame.Post({JextoMessages().showAnyElapsedAlarm, 0, 0, nullptr});
                // Runs events from inside the dialog's own loop. The player must be playing and
                // the recording must have a peak, so the sound is both going on and audible.
                heardInDialog = RunUntil(
                    [&] { return app->GetSoundPlayer()->IsPlaying() && PlayedPeak() > 1000; },
                    3000);
                // Noted down here and checked after the script, because these values change as
                // soon as the dialog closes.
                sawAlarmInDialog = frame.GetViewKind() == VIEW_ALARM;
                volumeInDialog = DeviceVolume();
                ui::Dialog& dialog = *ui::Dialog::Running();
                if (c.movedInIt) {
                    auto* time = dialog.GetControlAs<ui::TimePicker>(IDC_ALARM_TIME);
                    ASSERT_TRUE(time);
                    // 11:00 is later than the clock's 10:00:30, so the dialog accepts it and the
                    // sounding alarm is no longer due.
                    time->SetTime({1970, 1, 1, 11, 0, 0});
                    dialog.OnCommand(ID_SOFTKEY_ACCEPT);
                } else {
                    dialog.OnCommand(ID_SOFTKEY_CANCEL);
                }
            });
        script.Start();
        frame.OnCommand(c.command);
        EXPECT_TRUE(script.Done());
        EXPECT_FALSE(sawAlarmInDialog) << "the dialog keeps the frame";
        EXPECT_TRUE(heardInDialog) << "but the alarm is heard";
        EXPECT_EQ(volumeInDialog, 0x88888888u) << "at the alarm's volume";
        if (c.movedInIt) {
            EXPECT_TRUE(RunUntil([&] { return !app->GetSoundPlayer()->IsPlaying(); }))
                << "nothing is due once it closed: the sound stops";
            // Gives the frame 300 ms more in which to show an alarm view by mistake before the
            // view is checked.
            RunUntil([] { return false; }, 300);
            EXPECT_EQ(OnFile(0).alarmTime, kTen + 3600);
            EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
        } else {
            EXPECT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }))
                << "shown once the dialog closed";
            // The sound carries on from the dialog into the alarm view, and the user's volume
            // waits for the OK below.
            EXPECT_EQ(DeviceVolume(), 0x88888888u);
            frame.OnCommand(ID_ALARM_OK);
        }
        EXPECT_EQ(DeviceVolume(), kUserVolume) << "the user's volume is back";
        EndInProcess(app);
        ASSERT_TRUE(device::DeviceState::Open(device.Root())->SetWaveVolume(kUserVolume));
    }
}

TEST_F(AlarmsTest, ANoteFileHeldByAnotherProgramDelaysTheAlarmsButLosesNone)
{
    WriteNotes({{static_cast<uint32_t>(kTen + 600)}, {static_cast<uint32_t>(kTen + 3600)}});
    CJextoFrameWnd& frame = Start();
    ASSERT_EQ(WakeUp(), kTen + 600);
    // Constructing the list does not hold the file: the program can use it until Start is called
    // and again after Stop. The test turns the hold on and off with these two.
    NoteList other(device.NoteFile().string());
    {
        // Another program brings note 1 forward, and is still holding the file as Jexto schedules.
        auto note = other.LoadNote(1);
        ASSERT_TRUE(note);
        // Note 1 goes from 11:00 to 10:05 and so overtakes note 0 at 10:10. Until it can read the
        // file again, the program cannot know this.
        WriteAlarmFields(*note, {static_cast<uint32_t>(kTen + 300), kRepeatDaily, 0});
        ASSERT_TRUE(note->SaveRecord());
    }
    ASSERT_TRUE(other.Start());
    frame.ScheduleNextAlarm();
    // Keeping a wake-up that may be out of date is better than having none: when it comes, the
    // program looks at the file again.
    EXPECT_EQ(WakeUp(), kTen + 600) << "a file it cannot read cancels nothing";
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), kTen + 600);
    other.Stop();
    // No further call is made here. Having failed to read the file, the scheduling tries again by
    // itself, and this waits for that.
    EXPECT_TRUE(RunUntil([&] {
        return WakeUp() == kTen + 300 && TodayValue(kNextAlarmTimeValue) == kTen + 300;
    })) << "scheduled once the file is free";
    EXPECT_EQ(TodayValue(kNextAlarmIdValue), 1u);

    // Woken for the alarm while the file is held: it shows once the file is free.
    clock.now = kTen + 300;
    ASSERT_TRUE(other.Start());
    // The alarm is due, but without the file the note cannot be read, so the note view stays and
    // the showing is put off until the file is free.
    frame.ShowElapsedAlarm(false);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    other.Stop();
    ASSERT_TRUE(RunUntil([&] { return frame.GetViewKind() == VIEW_ALARM; }));
    Note& shown = *app->GetDocument()->GetCurrentNote();
    EXPECT_EQ(shown.GetRecordIndex(), 1);
    EXPECT_EQ(OnFile(1).alarmTime, kTen + 300 + kDay);
    // Note 1 has moved on to tomorrow 10:05, which leaves the 10:10 of note 0 as the next alarm.
    EXPECT_EQ(TodayValue(kNextAlarmTimeValue), kTen + 600);

    // A move-on made while the file is held is stored once it is free.
    ASSERT_TRUE(other.Start());
    // Moves the daily alarm on a second time, from one day after 10:05 to two. The change exists
    // only in the program until the file is free.
    frame.AdvanceAlarm(shown);
    other.Stop();
    EXPECT_TRUE(RunUntil([&] { return OnFile(1).alarmTime == kTen + 300 + 2 * kDay; }));
    EXPECT_EQ(WakeUp(), kTen + 600);
    // Delays of this kind are made good quietly, unlike a change the user asked for that cannot be
    // stored.
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(AlarmsTest, AnAlarmSetAfterTheInstallationWasRemovedRegistersNothingAndSaysSoOnce)
{
    // A real installation comes first, so that there are values and a notifier for the removal to
    // take away.
    ASSERT_EQ(device.InstallPackage().exitCode, 0);
    WriteNotes({{}});
    CJextoFrameWnd& frame = Start();
    // Removed while Jexto runs; the device announces it and waits for the windows to answer.
    testsupport::BackgroundProgram uninstall(
        JEXTO_DEVICE_TOOL, {"--root", device.Root().HostFolder().string(), "uninstall"});
    // Asks with a wait of zero from inside the event loop, so the program goes on answering
    // messages. Blocking here would keep its windows from answering the very removal being waited
    // for.
    ASSERT_TRUE(
        RunUntil([&] { return uninstall.WaitForEnd(std::chrono::seconds(0)) == 0; }, 20000));
    // Drops whatever was said during the removal, so the lists below hold only what setting an
    // alarm says.
    device.TakeMessages();

    const auto setWithBell = [&](const std::string& preset) {
        ui::testing::Script script;
        ChooseFromPopUp(script, preset);
        script.Start();
        ui::ToolBar& bar = *frame.NoteToolBar();
        ui::testing::Tap(bar.ClientToScreen(ui::testing::Centre(bar.ButtonRect(kAlarmButton))));
        // The stored alarm tells the first preset apart from no alarm. From the second call on the
        // note already has one, and the wait is then for the script.
        EXPECT_TRUE(RunUntil([&] { return script.Done() && OnFile(0).alarmTime != 0; }));
        ui::testing::Flush();
    };
    setWithBell("1 Min");
    EXPECT_TRUE(
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/alarm-without-notifier.png"));
    // The alarm is in the note file all the same; just the wake-up for it is missing.
    EXPECT_TRUE(device::TimedStarts::Open(device.Root())->List().empty()) << "nothing registered";
    // The installation's values are missing too, and said as each is asked for.
    EXPECT_EQ(device.TakeMessages(),
              (std::vector<std::string>{"Cant find temp note wav file name",
                                        "Cant find notifier app name name", kAlarmNotRegistered}));
    setWithBell("2 Mins");
    EXPECT_TRUE(device::TimedStarts::Open(device.Root())->List().empty());
    // The messages for the missing values come again, but kAlarmNotRegistered does not, although
    // this registration failed too.
    EXPECT_EQ(device.TakeMessages(), (std::vector<std::string>{"Cant find temp note wav file name",
                                                               "Cant find notifier app name name"}))
        << "the failed registration is said once";

    // Installed again: the next scheduling registers.
    ASSERT_EQ(device.InstallPackage().exitCode, 0);
    // The program was not started again in between, so it must look up the notifier anew at each
    // scheduling for this one to succeed.
    setWithBell("5 Mins");
    EXPECT_EQ(WakeUp(), kTen + 300);
    // With the values back, neither they nor the registration give cause for a message.
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

} // namespace
