/*
 * Checks the alarm rules against a stopped clock in the Central European zone, and the
 * registration against a device kept in a temporary folder. Most tests walk a table of cases whose
 * text names the failing one; note files are vectors of AlarmFields wrapped by Notes, so no real
 * file is read. The expected times are written out as seconds since 1970 instead of being computed
 * by the code under test. The last two tests go through the registry, the timed starts and
 * AlarmDevice, and look at what was really stored.
 */
#include "app/core/AlarmEngine.h"

#include "app/core/AlarmDevice.h"

#include "Shared/NoteSettings.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TimeZoneForTest.h"
#include "platform/device/TimedStart.h"
#include "app/resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The device's clock stopped at a moment of the test's choosing, in the zone above.
class TestClock : public device::Clock {
public:
    // Now is fixed, while the conversions go to the system clock and so follow the zone the
    // fixture sets.
    explicit TestClock(int64_t now) : m_now(now) {}
    int64_t Now() const override { return m_now; }
    device::LocalTime ToLocal(int64_t seconds) const override { return m_system.ToLocal(seconds); }
    std::optional<int64_t> ToUtc(const device::LocalTime& time) const override
    {
        return m_system.ToUtc(time);
    }
    // Fixed patterns, so the expected captions do not depend on the settings of the machine.
    std::string ShortDatePattern() const override { return "%d/%m/%Y"; }
    std::string TimePattern() const override { return "%H:%M:%S"; }
    void Set(int64_t now) { m_now = now; }

private:
    int64_t m_now;
    device::SystemClock m_system;
};

// A note file in memory: none stands for a note that cannot be read.
AlarmSource Notes(const std::vector<std::optional<AlarmFields>>& notes)
{
    // The lambda keeps its own copy of the vector, so the source stays valid after a temporary
    // argument is gone.
    return {static_cast<uint16_t>(notes.size()), [notes](uint16_t i) { return notes[i]; }};
}

// Puts the repeat before the snooze, in the order of the fields, so a plain one-off alarm needs
// just its time.
AlarmFields Alarm(uint32_t time, uint16_t repeat = kRepeatNone, uint32_t snooze = 0)
{
    return {time, repeat, snooze};
}

constexpr int64_t kNow = 1772900000; // Saturday 7 March 2026, 17:13:20 CET

// Members are built in order of declaration and destroyed in reverse, so the zone is in place
// before the clock exists and until after it is gone.
class AlarmEngineTest : public ::testing::Test {
protected:
    // Summer time from 29 March 2026 01:00 UTC, winter time again from 25 October 2026 01:00 UTC.
    const testsupport::TimeZoneForTest zone{testsupport::kCentralEuropeanZone};
    TestClock clock{kNow};
};

// Each case gives the expected index and the time to publish. The two can come from different
// moments: a note with a passed snooze is chosen by its alarm time but published with the snooze.
TEST_F(AlarmEngineTest, TheNextAlarmIsTheEarliestPendingMomentAndTheFirstNoteOnATie)
{
    const std::optional<AlarmFields> unreadable;
    struct Case {
        const char* what;
        std::vector<std::optional<AlarmFields>> notes;
        std::optional<uint16_t> index;
        uint32_t published;
    } const cases[] = {
        {"an empty file", {}, std::nullopt, 0},
        {"no alarms", {Alarm(0), Alarm(0, kRepeatDaily)}, std::nullopt, 0},
        {"the earliest", {Alarm(kNow + 900), Alarm(kNow + 60), Alarm(kNow + 300)}, 1, kNow + 60},
        {"equal moments", {Alarm(kNow + 600), Alarm(kNow + 60), Alarm(kNow + 60)}, 1, kNow + 60},
        {"a pending snooze counts",
         {Alarm(kNow + 600), Alarm(kNow + 86400, kRepeatDaily, kNow + 120)},
         1,
         kNow + 120},
        // The snooze has passed: the note counts by its alarm time but publishes its due time.
        {"a passed snooze",
         {Alarm(kNow + 600), Alarm(kNow + 300, kRepeatDaily, kNow - 60)},
         1,
         kNow - 60},
        {"elapsed alarms are not next", {Alarm(kNow - 1), Alarm(kNow)}, std::nullopt, 0},
        {"a note that cannot be read is passed over", {unreadable, Alarm(kNow + 60)}, 1, kNow + 60},
        {"after January 2038", {Alarm(2147483648u + 100), Alarm(0)}, 0, 2147483648u + 100},
        {"the last moment", {Alarm(0xFFFFFFFF)}, 0, 0xFFFFFFFF},
    };
    // One clock value serves all cases, so each alarm is written as a distance from kNow.
    for (const Case& c : cases) {
        const std::optional<NextAlarm> next = FindNextAlarm(Notes(c.notes), kNow);
        // ASSERT leaves the test at a mismatch, so the index below is read only when both sides
        // have a value.
        ASSERT_EQ(next.has_value(), c.index.has_value()) << c.what;
        if (next) {
            EXPECT_EQ(next->index, *c.index) << c.what;
            EXPECT_EQ(next->dueTime, c.published) << c.what;
        }
        // Checked for the empty results too: they must publish time 0 and kNoAlarmId, not the
        // index 0 of the first note.
        const TodayValues today = TodayValuesFor(next);
        EXPECT_EQ(today.nextAlarmTime, c.published) << c.what;
        EXPECT_EQ(today.nextAlarmId, c.index ? uint32_t{*c.index} : kNoAlarmId) << c.what;
    }
}

// The mirror of the search above: here an alarm equal to kNow counts, the latest time wins, and
// the note on show is left out even when it is the latest.
TEST_F(AlarmEngineTest, TheElapsedAlarmShownIsTheLatestAndNeverTheOneOnShow)
{
    const std::optional<AlarmFields> unreadable;
    struct Case {
        const char* what;
        std::vector<std::optional<AlarmFields>> notes;
        std::optional<uint16_t> onShow;
        std::optional<uint16_t> expected;
    } const cases[] = {
        {"nothing elapsed", {Alarm(kNow + 1), Alarm(0)}, std::nullopt, std::nullopt},
        // Now is whole seconds and the wake-up comes within the due second.
        {"due this very second", {Alarm(kNow)}, std::nullopt, 0},
        {"the latest first",
         {Alarm(kNow - 3 * 86400), Alarm(kNow - 60), Alarm(kNow - 3600)},
         std::nullopt,
         1},
        {"equal times: the first", {Alarm(kNow - 60), Alarm(kNow - 60)}, std::nullopt, 0},
        {"the one on show waits", {Alarm(kNow - 60), Alarm(kNow - 3600)}, 0, 1},
        {"a snooze counts by itself",
         {Alarm(kNow + 86400, kRepeatDaily, kNow - 10), Alarm(kNow - 60)},
         std::nullopt,
         0},
        {"a note that cannot be read",
         {Alarm(kNow - 60), unreadable, Alarm(kNow - 5)},
         std::nullopt,
         2},
    };
    for (const Case& c : cases) {
        const auto found = FindLatestElapsedAlarm(Notes(c.notes), kNow, c.onShow);
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(found->index, *c.expected) << c.what;
        }
    }
    // 1 June 2040, 10:00 UTC. Both alarms lie above 2147483647, the largest signed 32-bit value,
    // and the later one must win.
    const int64_t in2040 = 2222157600;
    const auto late = FindLatestElapsedAlarm(Notes({Alarm(2147483648u), Alarm(in2040 - 5)}), in2040,
                                             std::nullopt);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->index, 1) << "times past January 2038 compare as unsigned";
}

// The arguments are the time found, whether the alarm view shows, whether the check is forced, and
// the time on show. Equal times do not replace, so an alarm is not shown again over itself.
TEST_F(AlarmEngineTest, AnAlarmOnShowIsReplacedOnlyByALaterOneUnlessForced)
{
    EXPECT_TRUE(ReplacesShownAlarm(100, false, false, 500)) << "in another view";
    EXPECT_FALSE(ReplacesShownAlarm(100, true, false, 500));
    EXPECT_FALSE(ReplacesShownAlarm(500, true, false, 500));
    EXPECT_TRUE(ReplacesShownAlarm(501, true, false, 500));
    EXPECT_TRUE(ReplacesShownAlarm(100, true, true, 500));
}

// Daily steps are not always 86400 seconds. From 28 March 08:00 to 29 March 08:00 is 82800, as the
// night loses an hour; from 24 to 25 October it is 90000. Friday to Monday takes 71 hours in
// spring and 73 in autumn. Hourly repeats add 3600 throughout: 01:30 is followed by 03:30 on the
// spring night, and 02:30 by the second 02:30 in autumn. A daily 02:30 that falls into the skipped
// hour comes out as 03:30.
TEST_F(AlarmEngineTest, RepeatsKeepTheirLocalWallTimeAcrossDaylightSaving)
{
    struct Case {
        const char* what;
        uint16_t repeat;
        uint32_t fired;
        uint32_t next;
    } const cases[] = {
        {"daily into summer time", kRepeatDaily, 1774681200, 1774764000},
        {"daily into winter time", kRepeatDaily, 1792821600, 1792911600},
        {"weekly into summer time", kRepeatWeekly, 1774162800, 1774764000},
        {"weekly into winter time", kRepeatWeekly, 1792303200, 1792911600},
        {"weekdays: Friday into summer time", kRepeatWeekdays, 1774594800, 1774850400},
        {"weekdays: Friday into winter time", kRepeatWeekdays, 1792735200, 1792998000},
        {"weekdays: Saturday into summer time", kRepeatWeekdays, 1774681200, 1774850400},
        {"weekdays: Friday 23:30 local", kRepeatWeekdays, 1772836200, 1773095400},
        // Saturday 00:30 local is still Friday in UTC: the local day decides.
        {"weekdays: Saturday 00:30 local", kRepeatWeekdays, 1772839800, 1773012600},
        {"weekdays: Sunday", kRepeatWeekdays, 1772953200, 1773039600},
        {"weekdays: Thursday", kRepeatWeekdays, 1772694000, 1772780400},
        {"hourly across the spring change", kRepeatHourly, 1774744200, 1774747800},
        {"hourly across the autumn change", kRepeatHourly, 1792888200, 1792891800},
        {"daily onto the skipped hour", kRepeatDaily, 1774661400, 1774747800},
        // 02:30 comes twice that night; the zone takes the winter-time one.
        {"daily onto the doubled hour", kRepeatDaily, 1792801800, 1792891800},
        {"daily after January 2038", kRepeatDaily, 2147483000, 2147569400},
        {"daily past 2106 ends", kRepeatDaily, 4294960000u, 0},
        {"hourly past 2106 ends", kRepeatHourly, 4294966000u, 0},
        {"no repeat is cleared", kRepeatNone, 1772836200, 0},
        {"an unknown repeat kind counts as none", 7, 1772836200, 0},
    };
    // Both limits are covered: 4294960000 plus a day and 4294966000 plus an hour exceed
    // 4294967295, so the alarm ends with 0.
    for (const Case& c : cases) {
        const AlarmFields next = AdvanceAlarm(Alarm(c.fired, c.repeat), clock);
        EXPECT_EQ(next.alarmTime, c.next) << c.what;
        // Even kind 7, which is treated as no repeat, is left in the field; only the alarm time is
        // cleared.
        EXPECT_EQ(next.repeat, c.repeat) << c.what << ": the stored kind stays";
        EXPECT_EQ(next.snoozeTime, 0u) << c.what;
    }
}

// Follows one alarm through snooze, search and firing, to show that the snooze never moves the
// repeat.
TEST_F(AlarmEngineTest, ASnoozeThatFiresIsClearedAndTheRepeatKeepsItsNextTime)
{
    // A daily alarm at 08:00 that went off, moved on to tomorrow, and got a 10-minute snooze at 08:01.
    const uint32_t today8 = 1772866800; // Saturday 7 March 2026 08:00 CET
    // No change of daylight saving lies between the two days, so a plain 86400 keeps 08:00.
    const uint32_t tomorrow8 = today8 + 86400;
    // 60 seconds after 08:00 plus the 600 of the preset gives today8 + 660, well before tomorrow's
    // alarm, so it is not refused.
    const AlarmChange snoozed = SetAlarmIn(Alarm(tomorrow8, kRepeatDaily), today8 + 60, 600, true);
    ASSERT_FALSE(snoozed.refusal);
    EXPECT_EQ(snoozed.fields, Alarm(tomorrow8, kRepeatDaily, today8 + 660));

    const auto next = FindNextAlarm(Notes({snoozed.fields}), today8 + 60);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->dueTime, today8 + 660) << "the snooze is registered and published";

    // Only the snooze is cleared. Had the daily step run too, the alarm would stand at the day
    // after tomorrow.
    const AlarmFields fired = AdvanceAlarm(snoozed.fields, clock);
    EXPECT_EQ(fired, Alarm(tomorrow8, kRepeatDaily));
    // Searched at the very second the snooze was due: with it gone, tomorrow's alarm is the next.
    EXPECT_EQ(FindNextAlarm(Notes({fired}), today8 + 660)->dueTime, tomorrow8);
}

// Four due times have passed: three days, two days, one day and no days ago, each 100 seconds
// earlier than kNow. Each must be shown once, with none skipped and none repeated.
TEST_F(AlarmEngineTest, AnAlarmMissedForDaysIsShownOncePerPeriod)
{
    // Shown, the note on file moves on; OK moves the document's copy on from the same state: one period.
    const uint32_t threeDaysAgo = static_cast<uint32_t>(kNow - 3 * 86400 - 100);
    std::vector<std::optional<AlarmFields>> file{Alarm(threeDaysAgo, kRepeatDaily)};
    std::vector<uint32_t> shown;
    // The bound ends the loop even if an alarm fails to move on; four rounds are expected and the
    // fifth finds nothing.
    for (int answer = 0; answer < 10; ++answer) {
        const auto elapsed = FindLatestElapsedAlarm(Notes(file), kNow, std::nullopt);
        if (!elapsed)
            break;
        // Copied before the file changes, because the second advance below must start from the
        // state that was shown.
        const AlarmFields onShow = *file[elapsed->index];
        shown.push_back(onShow.alarmTime);
        // Both advances start from the same fields, so the second writes the same result again.
        // Advancing the filed note twice would lose a day at each showing.
        file[elapsed->index] = AdvanceAlarm(*file[elapsed->index], clock); // when shown
        file[elapsed->index] = AdvanceAlarm(onShow, clock);                // OK
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{threeDaysAgo, threeDaysAgo + 86400,
                                            threeDaysAgo + 2 * 86400, threeDaysAgo + 3 * 86400}));
    // The first time not yet reached, 86300 seconds after kNow, so the search for the next alarm
    // finds it.
    EXPECT_EQ(file[0]->alarmTime, threeDaysAgo + 4 * 86400);
    EXPECT_EQ(FindNextAlarm(Notes(file), kNow)->index, 0);
}

// Without again mode the alarm is replaced and a snooze dropped; in again mode the alarm time
// stays and the snooze must fall strictly before it. A refusal must hand back the fields
// unchanged.
TEST_F(AlarmEngineTest, PresetsSetTheAlarmAndInAgainModeTheSnooze)
{
    // The next repeat in the again cases. A preset of 86400 lands exactly on it and is refused, as
    // DueTime would ignore a snooze that is not earlier.
    const uint32_t tomorrow = static_cast<uint32_t>(kNow + 86400);
    struct Case {
        const char* what;
        AlarmFields before;
        int64_t offset;
        bool again;
        AlarmFields after;
        const char* refusal;
    } const cases[] = {
        {"5 Mins on a note without an alarm", Alarm(0), 300, false, Alarm(kNow + 300), nullptr},
        {"the repeat kind stays", Alarm(0, kRepeatDaily), 300, false,
         Alarm(kNow + 300, kRepeatDaily), nullptr},
        {"a pending snooze goes", Alarm(tomorrow, kRepeatDaily, kNow + 60), 600, false,
         Alarm(kNow + 600, kRepeatDaily), nullptr},
        {"again on a daily alarm: a snooze", Alarm(tomorrow, kRepeatDaily), 7200, true,
         Alarm(tomorrow, kRepeatDaily, kNow + 7200), nullptr},
        {"again, at the next repeat: refused", Alarm(tomorrow, kRepeatDaily), 86400, true,
         Alarm(tomorrow, kRepeatDaily), kSnoozeAfterRepeat},
        {"again, after it: refused", Alarm(tomorrow, kRepeatDaily), 172800, true,
         Alarm(tomorrow, kRepeatDaily), kSnoozeAfterRepeat},
        {"again on a cleared one-off alarm: its alarm", Alarm(0), 600, true, Alarm(kNow + 600),
         nullptr},
    };
    for (const Case& c : cases) {
        const AlarmChange change = SetAlarmIn(c.before, kNow, c.offset, c.again);
        EXPECT_EQ(change.fields, c.after) << c.what;
        // A missing refusal is compared as an empty text, so an unexpected message fails the case
        // as well.
        EXPECT_EQ(change.refusal.value_or(""), c.refusal ? c.refusal : "") << c.what;
    }
    // 4294967000 + 604800 is 4295571800, beyond 32 bits. The sum must be refused and not wrapped
    // to a small time.
    const AlarmChange late = SetAlarmIn(Alarm(0), 4294967000, 604800, false);
    EXPECT_EQ(late.refusal.value_or(""), kAlarmAfter2106);
    EXPECT_EQ(late.fields, Alarm(0));

    EXPECT_EQ(RemoveAlarm(Alarm(tomorrow, kRepeatWeekly, kNow + 5), false), Alarm(0, kRepeatWeekly))
        << "the repeat kind survives the removal";
    EXPECT_EQ(RemoveAlarm(Alarm(tomorrow, kRepeatWeekly), true), Alarm(tomorrow, kRepeatWeekly))
        << "No Alarm in again mode leaves the note";
    EXPECT_EQ(AlarmDialogStart(Alarm(0), kNow), kNow + 300);
    // The dialog starts at the alarm time even though a snooze is due earlier.
    EXPECT_EQ(AlarmDialogStart(Alarm(tomorrow, kRepeatDaily, kNow + 5), kNow), tomorrow);
}

// The order matters beyond the display, since PresetOffset finds an interval by its place in the
// table.
TEST_F(AlarmEngineTest, ThePopUpListsNoAlarmCustomAndTheIntervals)
{
    const auto items = AlarmMenuItems();
    ASSERT_EQ(items.size(), 28u);
    EXPECT_STREQ(items[0].label, "No Alarm");
    EXPECT_STREQ(items[1].label, "Custom...");
    EXPECT_STREQ(items[13].label, "1.5 Hr");
    EXPECT_STREQ(items[14].label, "2 Hours");
    EXPECT_EQ(PresetOffset(ID_ALARM_1MIN), 60);
    // Twelve ids past the first preset is entry 14, the "2 Hours" checked above, so label and
    // interval agree.
    EXPECT_EQ(PresetOffset(ID_ALARM_1MIN + 12), 7200);
    EXPECT_EQ(PresetOffset(ID_ALARM_7DAYS), 604800);
    // These two commands have table entries with offset 0, but must give no interval, or they
    // would set an alarm for now.
    EXPECT_EQ(PresetOffset(ID_ALARM_NONE), std::nullopt);
    EXPECT_EQ(PresetOffset(ID_ALARM_CUSTOM), std::nullopt);
    // Starts at 3 to compare the presets with each other; the first two entries hold 0 and have no
    // order.
    for (size_t i = 3; i < items.size(); ++i)
        EXPECT_LT(items[i - 1].offset, items[i].offset) << items[i].label;
}

// Picks are local times: 08:00 on 15 July is 06:00 UTC because of summer time. The 32-bit range
// ends on 7 February 2106, so 1 March is too late. The last case fails two tests and shows that
// the past is reported first.
TEST_F(AlarmEngineTest, TheDialogRefusesThePastAndTimesAfter2106)
{
    struct Case {
        const char* what;
        device::LocalTime picked;
        bool repeatSelected;
        uint32_t time;
        const char* refusal;
    } const cases[] = {
        {"tomorrow", {2026, 3, 8, 17, 13, 20}, true, kNow + 86400, nullptr},
        {"now itself", {2026, 3, 7, 17, 13, 20}, true, kNow, nullptr},
        {"yesterday", {2026, 3, 6, 17, 13, 20}, true, 0, kAlarmInPast},
        {"in summer time", {2026, 7, 15, 8, 0, 0}, true, 1784095200, nullptr},
        {"after January 2038", {2040, 6, 1, 12, 0, 0}, true, 2222157600, nullptr},
        {"after 2106", {2106, 3, 1, 0, 0, 0}, true, 0, kAlarmAfter2106},
        {"no repeat chosen", {2026, 3, 8, 17, 13, 20}, false, 0, kNoRepeatSelected},
        {"the past before the repeat", {2026, 3, 6, 17, 13, 20}, false, 0, kAlarmInPast},
    };
    for (const Case& c : cases) {
        const PickedAlarm picked = CheckPickedAlarm(c.picked, c.repeatSelected, kNow, clock);
        EXPECT_EQ(picked.refusal.value_or(""), c.refusal ? c.refusal : "") << c.what;
        // The time is compared only for accepted picks, where the caller would use it.
        if (!c.refusal) {
            EXPECT_EQ(picked.time, c.time) << c.what;
        }
    }
}

// "Today" depends on the local date, so the clock is moved close to midnight for the later checks.
TEST_F(AlarmEngineTest, TheCaptionShowsTodayOrTheDate)
{
    const int64_t tenOClock = 1772874000; // Saturday 7 March 2026 10:00 CET
    clock.Set(tenOClock);
    EXPECT_EQ(AlarmCaption("Jexto", std::nullopt, clock), "Jexto");
    EXPECT_EQ(AlarmCaption("Jexto", tenOClock + 300, clock), "Jexto  Today 10:05");
    // From here a day ahead and half an hour ahead both fall on 8 March, and both must show the
    // date.
    clock.Set(1772922600); // 23:30
    EXPECT_EQ(AlarmCaption("Jexto", 1772922600 + 86400, clock), "Jexto 23:30 08/03/2026");
    EXPECT_EQ(AlarmCaption("Jexto", 1772922600 + 1800, clock), "Jexto 00:00 08/03/2026")
        << "after local midnight is tomorrow";
}

// Drives the course by hand: the test plays the part of the frame and reports each timer as
// expired, so no real time passes.
TEST_F(AlarmEngineTest, TheSoundPlaysItsPeriodsAndPausesAndARecordingOnce)
{
    using Sound = SoundStep::Sound;
    NoteSettings settings;
    settings.PlayTime = 5;
    settings.RepeatCount = 2;
    settings.RepeatInterval = 10;
    // Set although the first runs have no recording, to show that the setting alone does not
    // silence the wave.
    settings.VoiceAsAlarm = 1;

    AlarmSoundCourse course;
    SoundStep step = course.Start(settings, false);
    EXPECT_EQ(step.sound, Sound::PlayWave) << "no recording: the wave";
    EXPECT_EQ(step.timer, AlarmTimer::Play);
    EXPECT_EQ(step.timerMs, 5000u);
    int periods = 1;
    // Five expiries are expected: play, pause, play, pause, play. The bound of 20 ends the loop if
    // the course never stops.
    for (int expiry = 0; expiry < 20 && course.Running() != AlarmTimer::None; ++expiry) {
        step = course.OnTimer(course.Running(), settings, false);
        if (step.sound == Sound::PlayWave)
            ++periods;
        if (step.timer == AlarmTimer::Repeat) {
            EXPECT_EQ(step.timerMs, 10000u);
        }
    }
    EXPECT_EQ(periods, 3) << "a repeat count of 2 gives three play periods";
    EXPECT_EQ(step.sound, Sound::Stop);

    // The fresh start sets the repeats to 2 again; the expiry uses one and must play on without a
    // Repeat timer between.
    settings.RepeatInterval = 0;
    course.Start(settings, false);
    step = course.OnTimer(AlarmTimer::Play, settings, false);
    EXPECT_EQ(step.sound, Sound::PlayWave) << "no pause: the next period at once";
    EXPECT_EQ(course.RepeatsLeft(), 1u);

    // A repeat is still left here, so Keep comes from the stopped timer and not from a finished
    // course.
    course.Stop();
    step = course.OnTimer(AlarmTimer::Play, settings, false);
    EXPECT_EQ(step.sound, Sound::Keep) << "a tap stops it: a late timer starts nothing";

    step = course.Start(settings, true);
    EXPECT_EQ(step.sound, Sound::PlayVoice);
    EXPECT_EQ(step.timer, AlarmTimer::None) << "the recording plays once, without periods";
    // The recording is still there; with the setting off the wave must play all the same.
    settings.VoiceAsAlarm = 0;
    EXPECT_EQ(course.Start(settings, true).sound, Sound::PlayWave);
}

// Works on real storage in a temporary folder: one registration per notifier that a new one
// replaces, and Today values written only under a key that exists already.
TEST_F(AlarmEngineTest, TheWakeUpIsTheDueInstantAndTheTodayKeyIsNeverMade)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path() / "device");
    std::filesystem::create_directories(folder.Path() / "device");
    auto starts = device::TimedStarts::Open(root);
    auto registry = device::Registry::Open(root.RegistryFile());
    ASSERT_TRUE(starts);
    ASSERT_TRUE(registry);
    const std::u16string notifier = u"\\Program Files\\Jexto\\JextoNotifier.exe";

    // The repeated hour at the end of summer time: the instant, not a wall time read back.
    const uint32_t doubledHour = 1792891800; // 25 October 2026 02:30 CET, the second showing
    // 02:30 occurs at 00:30 and at 01:30 UTC that night. Comparing seconds shows that the second
    // one was stored, which a local time alone could not tell.
    ASSERT_TRUE(ScheduleWakeup(*starts, notifier, doubledHour));
    auto listed = starts->List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].when.time_since_epoch().count(), doubledHour);
    // The same notifier with a later time, beyond January 2038, must take the place of the first
    // registration.
    ASSERT_TRUE(ScheduleWakeup(*starts, notifier, 2222157600u));
    listed = starts->List();
    ASSERT_EQ(listed.size(), 1u) << "one registration, the new one";
    EXPECT_EQ(listed[0].when.time_since_epoch().count(), 2222157600);
    // No due time means cancel, which must leave the list empty.
    ASSERT_TRUE(ScheduleWakeup(*starts, notifier, std::nullopt));
    EXPECT_TRUE(starts->List().empty());

    // The failed write must not create the key as a side effect, which the next check confirms;
    // only then does the test create it.
    EXPECT_FALSE(WriteTodayValue(*registry, kNextAlarmTimeValue, 5)) << "no Today key";
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey));
    ASSERT_TRUE(registry->CreateKey(device::RegistryHive::CurrentUser, kTodayKey));
    EXPECT_TRUE(WriteTodayValue(*registry, kNextAlarmIdValue, kNoAlarmId));
    const auto query = registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey)
                           ->QueryValue(kNextAlarmIdValue, 4);
    // Read back from storage, so the value is known to have been written whole as a DWORD.
    EXPECT_EQ(device::DwordFromBytes(query.data), kNoAlarmId);
}

// Two devices are used. The first can never register, which shows that a failure is told once; the
// second fails for three kinds of path and then succeeds when the notifier appears.
TEST_F(AlarmEngineTest, AFailedRegistrationIsToldOnceUntilOneTakes)
{
    testsupport::TestFolder folder;
    const std::u16string notifier = u"\\Program Files\\Jexto\\JextoNotifier.exe";
    const NextAlarm next{0, static_cast<uint32_t>(kNow + 60)};
    {
        // A file where the device's folder should be: nothing can be registered.
        testsupport::WriteFileText(folder.Path() / "nowhere", "not a device");
        AlarmDevice missing(device::DeviceRoot(folder.Path() / "nowhere"));
        EXPECT_TRUE(missing.Publish(notifier, next).tellFailure);
        EXPECT_FALSE(missing.Publish(notifier, next).tellFailure) << "said once";
        // A cancel that fails is not told, since it leaves no alarm that could be missed.
        EXPECT_FALSE(missing.Publish(notifier, std::nullopt).tellFailure) << "nothing to register";
    }
    const device::DeviceRoot root(folder.Path() / "device");
    // Creates the folder but not the program, so the notifier path names nothing yet and the third
    // path below names a folder.
    std::filesystem::create_directories(root.HostFolder() / "Program Files" / "Jexto");
    AlarmDevice present(root);
    // A notifier that is not there (no name, or the installation removed under a running Jexto)
    // is registered for nothing: told once, and tried again at the next scheduling.
    for (const std::u16string& absent :
         {std::u16string(), notifier, std::u16string(u"\\Program Files\\Jexto")}) {
        SCOPED_TRACE(device::ToUtf8(absent));
        const AlarmDevice::Outcome failed = present.Publish(absent, next);
        EXPECT_FALSE(failed.registered);
        // Just the first path in the list is empty, so this expects the failure to be told in the
        // first round and kept quiet in the two after it.
        EXPECT_EQ(failed.tellFailure, absent.empty());
        EXPECT_TRUE(device::TimedStarts::Open(root)->List().empty()) << "nothing registered";
    }
    // The same path that failed above now names a regular file, and the next attempt must take
    // without a new device object.
    testsupport::WriteFileText(*root.ToHostPath(notifier), "the notifier");
    const AlarmDevice::Outcome outcome = present.Publish(notifier, next);
    EXPECT_TRUE(outcome.registered);
    EXPECT_FALSE(outcome.tellFailure);
    // The timed starts are opened afresh from the folder, so the check sees what was stored and
    // not what the device object holds.
    ASSERT_EQ(device::TimedStarts::Open(root)->List().size(), 1u);
    EXPECT_EQ(device::TimedStarts::Open(root)->List()[0].program, notifier);
}

} // namespace
