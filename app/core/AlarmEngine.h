// The alarm engine's rules, apart from any window: which note's alarm comes next and which elapsed
// alarm is shown, how a fired alarm moves on (repeats keep their local wall time), what a preset or
// the alarm dialog sets, the caption of an alarm, and the course of the alarm sound. Time values are
// unsigned 32-bit seconds since 1970 UTC; now is a 64-bit count, so alarms after January 2038 work.
#pragma once

#include "platform/device/DateTimeText.h"
#include "Shared/ProgramContract.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class Note;
class NoteList;
struct NoteSettings;

namespace device {
class Registry;
class TimedStarts;
} // namespace device

// ---- The alarm fields of a note ----
enum AlarmRepeatKind : uint16_t {
    kRepeatNone = 0,
    kRepeatHourly = 1,
    kRepeatWeekdays = 2,
    kRepeatDaily = 3,
    kRepeatWeekly = 4,
};
// The program writes kinds 0-4 only; a stored kind above counts as no repeat.
uint16_t KnownRepeat(uint16_t stored);

struct AlarmFields {
    uint32_t alarmTime = 0; // 0: no alarm
    uint16_t repeat = kRepeatNone;
    uint32_t snoozeTime = 0; // 0: no snooze pending
    // The snooze time when it is set and earlier than the alarm time, else the alarm time.
    uint32_t DueTime() const;
    bool operator==(const AlarmFields&) const = default;
};

// None when the note holds no header.
std::optional<AlarmFields> ReadAlarmFields(Note& note);
// Marks the note changed; saving stays with the caller.
bool WriteAlarmFields(Note& note, const AlarmFields& fields);

// A moment is pending while it lies ahead of now; a due time that now has reached has elapsed.
bool IsPending(uint32_t time, int64_t now);
bool HasElapsed(uint32_t due, int64_t now);

// ---- Searching the note file ----
// The alarm fields of note i of a file of `count`; none for a note that cannot be read, which the
// searches pass over.
struct AlarmSource {
    uint16_t count = 0;
    std::function<std::optional<AlarmFields>(uint16_t)> read;
};
// The notes of the note file, each read as far as its alarm header.
AlarmSource NoteFileAlarms(NoteList& notes);
// The alarm fields note i holds in the note file; none when its record cannot be read.
std::optional<AlarmFields> ReadFiledAlarmFields(NoteList& notes, uint16_t i);

struct NextAlarm {
    uint16_t index = 0;
    uint32_t dueTime = 0; // what is registered and published; in the past for a passed snooze
};
// The note whose pending moment comes first: its due time while that is ahead, else its alarm time
// while that is ahead; on equal moments the note earlier in the file.
std::optional<NextAlarm> FindNextAlarm(const AlarmSource& notes, int64_t now);
// The note with the latest elapsed due time (the earlier in the file on equal times), passing over
// the note the alarm view shows.
std::optional<NextAlarm> FindLatestElapsedAlarm(const AlarmSource& notes, int64_t now,
                                                std::optional<uint16_t> onShow);
// Whether an elapsed alarm found replaces what shows: in the alarm view only a later due time does,
// unless the check was forced.
bool ReplacesShownAlarm(uint32_t found, bool alarmViewShows, bool force, uint32_t dueOnShow);

// ---- Moving a fired alarm on ----
// A pending snooze is cleared; otherwise a repeat moves the alarm on by one period (hourly by 3600 s,
// daily, weekly and weekdays by calendar days at the same local wall time, the weekday rule on the
// local weekday); a one-off alarm is cleared. A repeat that would pass 2106 ends the alarm.
AlarmFields AdvanceAlarm(const AlarmFields& fired, const device::Clock& clock);

// ---- Registration and the Today values ----

// One DWORD under the Today key, which is never created here; false when it was not written.
bool WriteTodayValue(device::Registry& registry, std::u16string_view name, uint32_t value);
// Registers the notifier for the due time as a UTC instant, or cancels its registration.
bool ScheduleWakeup(device::TimedStarts& starts, std::u16string_view notifierPath,
                    std::optional<uint32_t> dueTime);

struct TodayValues {
    uint32_t nextAlarmTime = 0;
    uint32_t nextAlarmId = kNoAlarmId;
};
TodayValues TodayValuesFor(const std::optional<NextAlarm>& next);

// ---- Setting an alarm ----
// The alarm pop-up's items in menu order: "No Alarm", "Custom..." and the intervals from now.
struct AlarmMenuItem {
    int command;
    const char* label;
    int64_t offset; // seconds; 0 for the first two
};
std::span<const AlarmMenuItem> AlarmMenuItems();
// The interval of a preset command; none for another command.
std::optional<int64_t> PresetOffset(int command);

inline constexpr char kAlarmInPast[] = "Cannot set alarm to a time in the past";
inline constexpr char kAlarmAfter2106[] = "Cannot set alarm to a time after 2106";
inline constexpr char kNoRepeatSelected[] = "No Repeat Freq Selected";
inline constexpr char kSnoozeAfterRepeat[] =
    "Cannot set to \"Jexto Again\" after next scheduled repeat of alarm";

struct AlarmChange {
    AlarmFields fields;                 // what the note holds afterwards
    std::optional<std::string> refusal; // the note is left as it was
};
// A preset interval from now: the alarm (the repeat kind stays), or in again mode the snooze of a
// repeating alarm that must come before its next time, or the alarm of a one-off one.
AlarmChange SetAlarmIn(const AlarmFields& current, int64_t now, int64_t offset, bool againMode);
// "No Alarm" and a cancelled alarm dialog: the alarm and snooze go, except in again mode.
AlarmFields RemoveAlarm(const AlarmFields& current, bool againMode);
// The moment the alarm dialog starts at: the alarm time, else five minutes from now.
int64_t AlarmDialogStart(const AlarmFields& current, int64_t now);
// The dialog's picked fields as a time value, or the message that keeps the dialog open.
struct PickedAlarm {
    uint32_t time = 0;
    std::optional<std::string> refusal;
};
PickedAlarm CheckPickedAlarm(const device::LocalTime& picked, bool repeatSelected, int64_t now,
                             const device::Clock& clock);

// ---- The caption ----
// "Jexto  Today %s" with the time for an alarm today, "Jexto %s %s" with the time and the short date
// otherwise, the program's name without an alarm.
std::string AlarmCaption(const std::string& programName, std::optional<uint32_t> dueTime,
                         const device::Clock& clock);

// ---- The alarm sound ----
enum class AlarmTimer { None, Play, Repeat };
inline constexpr int kAlarmPlayTimer = 40008;
inline constexpr int kAlarmRepeatTimer = 40009;

// What the frame does next with the sound. Before every step the running timer is stopped.
struct SoundStep {
    enum class Sound { Keep, Stop, PlayVoice, PlayWave } sound = Sound::Keep;
    AlarmTimer timer = AlarmTimer::None; // the timer to start
    uint32_t timerMs = 0;
};

// The play periods of one alarm: the wave loops for the play time, then pauses for the repeat
// interval, 1 + the repeat count times; the note's own recording plays once, without periods.
class AlarmSoundCourse {
public:
    SoundStep Start(const NoteSettings& settings, bool noteHasVoice);
    // One play period, the repeats left as they are.
    SoundStep Play(const NoteSettings& settings, bool noteHasVoice);
    SoundStep OnTimer(AlarmTimer expired, const NoteSettings& settings, bool noteHasVoice);
    void Stop();
    AlarmTimer Running() const { return m_running; }
    uint32_t RepeatsLeft() const { return m_repeatsLeft; }

private:
    AlarmTimer m_running = AlarmTimer::None;
    uint32_t m_repeatsLeft = 0;
};
