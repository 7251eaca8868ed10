/*
 * Works out which note's alarm comes next or has gone off, how a fired alarm moves on, what the
 * menu and dialog may set, and the steps of the alarm sound. The searches read through an
 * AlarmSource, so they run the same over a note file or a list in memory. AlarmFields::DueTime
 * decides which moment counts for a note, and the snooze check in SetAlarmIn matches its rule that
 * a snooze counts only before the alarm time. AlarmSoundCourse alone keeps state between calls:
 * the running timer and the repeats left.
 */
#include "app/core/AlarmEngine.h"

#include "Shared/ByteOrder.h"
#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/Registry.h"
#include "platform/device/TimedStart.h"
#include "app/resources/ResourceIds.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// Held in 64 bits, so a sum that no longer fits 32 bits can be compared with it before it is
// narrowed.
constexpr int64_t kLastTimeValue = std::numeric_limits<uint32_t>::max();

// The calendar days a daily, weekly or weekdays alarm moves on from its local day.
int RepeatDays(uint16_t repeat, const device::LocalTime& local)
{
    switch (repeat) {
    case kRepeatDaily:
        return 1;
    case kRepeatWeekly:
        return 7;
    case kRepeatWeekdays:
        switch (device::DayOfWeek(local)) {
        case 5: // Friday to Monday
            return 3;
        case 6: // Saturday to Monday
            return 2;
        default:
            // Sunday lands here too and moves one day on, to Monday.
            return 1;
        }
    default:
        return 0;
    }
}

} // namespace

// Relies on kRepeatWeekly being the highest kind: a stored 4 stays 4, a stored 7 becomes
// kRepeatNone.
uint16_t KnownRepeat(uint16_t stored)
{
    return stored <= kRepeatWeekly ? stored : uint16_t{kRepeatNone};
}

uint32_t AlarmFields::DueTime() const
{
    // Without an alarm time a leftover snooze counts for nothing.
    if (alarmTime == 0)
        return 0;
    // With the alarm at 1000, a snooze at 900 gives 900, while one at 1000 or 1200 gives 1000.
    return snoozeTime != 0 && snoozeTime < alarmTime ? snoozeTime : alarmTime;
}

namespace {

// Shared by ReadAlarmFields and ReadFiledAlarmFields, so a note in memory and one in the file are
// decoded alike.
AlarmFields AlarmFieldsOf(const Note::Header& header)
{
    return AlarmFields{LoadU32(header.data() + NoteFormat::kAlarmTimeOffset),
                       LoadU16(header.data() + NoteFormat::kAlarmRepeatOffset),
                       LoadU32(header.data() + NoteFormat::kSnoozeTimeOffset)};
}

} // namespace

std::optional<AlarmFields> ReadAlarmFields(Note& note)
{
    Note::Header header{};
    if (!note.GetHeader(header))
        return std::nullopt;
    return AlarmFieldsOf(header);
}

bool WriteAlarmFields(Note& note, const AlarmFields& fields)
{
    // The setters run in this order and stop at the first that returns false; the fields before it
    // are then set already.
    return note.SetAlarmTime(fields.alarmTime) && note.SetAlarmRepeat(fields.repeat) &&
           note.SetSnoozeTime(fields.snoozeTime);
}

// For a nonzero time exactly one of IsPending and HasElapsed holds, and a time equal to now has
// elapsed. Zero is neither. The widening keeps times after January 2038 positive.
bool IsPending(uint32_t time, int64_t now)
{
    return time != 0 && static_cast<int64_t>(time) > now;
}

bool HasElapsed(uint32_t due, int64_t now)
{
    return due != 0 && static_cast<int64_t>(due) <= now;
}

// ---- Searching ----

std::optional<AlarmFields> ReadFiledAlarmFields(NoteList& notes, uint16_t i)
{
    // Only the header: a search must not read every drawing and recording of the file.
    const std::optional<Note::Header> header = notes.ReadNoteHeader(i);
    if (!header)
        return std::nullopt;
    return AlarmFieldsOf(*header);
}

AlarmSource NoteFileAlarms(NoteList& notes)
{
    AlarmSource source;
    source.count = notes.CountRecords();
    // Holds the list by reference, so the NoteList must outlive the source. The count above is
    // taken once and does not follow later additions.
    source.read = [&notes](uint16_t i) { return ReadFiledAlarmFields(notes, i); };
    return source;
}

std::optional<NextAlarm> FindNextAlarm(const AlarmSource& notes, int64_t now)
{
    std::optional<NextAlarm> best;
    uint32_t bestMoment = 0;
    for (uint32_t i = 0; i < notes.count; ++i) {
        const std::optional<AlarmFields> fields = notes.read(static_cast<uint16_t>(i));
        if (!fields)
            continue;
        const uint32_t due = fields->DueTime();
        // The due time is never later than the alarm time: it counts while it is ahead.
        const uint32_t moment = IsPending(due, now) ? due : fields->alarmTime;
        if (!IsPending(moment, now) || (best && moment >= bestMoment))
            continue;
        // With now at 1000, an alarm at 1300 whose snooze passed at 940 competes as 1300 but is
        // returned with dueTime 940. The >= above keeps the earlier note on a tie.
        best = NextAlarm{static_cast<uint16_t>(i), due};
        bestMoment = moment;
    }
    return best;
}

std::optional<NextAlarm> FindLatestElapsedAlarm(const AlarmSource& notes, int64_t now,
                                                std::optional<uint16_t> onShow)
{
    std::optional<NextAlarm> best;
    for (uint32_t i = 0; i < notes.count; ++i) {
        if (onShow && *onShow == i)
            continue;
        const std::optional<AlarmFields> fields = notes.read(static_cast<uint16_t>(i));
        if (!fields)
            continue;
        const uint32_t due = fields->DueTime();
        // The <= keeps the first of two equal times. A passed snooze counts here even while the
        // note's alarm time is still ahead.
        if (!HasElapsed(due, now) || (best && due <= best->dueTime))
            continue;
        best = NextAlarm{static_cast<uint16_t>(i), due};
    }
    return best;
}

bool ReplacesShownAlarm(uint32_t found, bool alarmViewShows, bool force, uint32_t dueOnShow)
{
    return force || !alarmViewShows || found > dueOnShow;
}

// ---- Moving on ----

AlarmFields AdvanceAlarm(const AlarmFields& fired, const device::Clock& clock)
{
    AlarmFields next = fired;
    // The alarm time behind a snooze is already the next one, so only the snooze goes; moving the
    // alarm as well would skip a period.
    if (fired.snoozeTime != 0) {
        next.snoozeTime = 0;
        return next;
    }
    const uint16_t repeat = KnownRepeat(fired.repeat);
    if (fired.alarmTime == 0 || repeat == kRepeatNone) {
        next.alarmTime = 0;
        return next;
    }
    int64_t moved = 0;
    if (repeat == kRepeatHourly) {
        moved = static_cast<int64_t>(fired.alarmTime) + 3600;
    } else {
        // Calendar days in local time, so the wall time stays across a change of daylight saving.
        const device::LocalTime local = clock.ToLocal(fired.alarmTime);
        // A local time the clock cannot convert becomes 0, which ends the alarm below.
        moved = clock.ToUtc(device::AddCalendarDays(local, RepeatDays(repeat, local))).value_or(0);
    }
    // An hour after 4294966000 is 4294969600, past the limit, so the alarm becomes 0 instead of
    // wrapping round to 2304, a time in 1970.
    next.alarmTime = moved > 0 && moved <= kLastTimeValue ? static_cast<uint32_t>(moved) : 0;
    return next;
}

// ---- Registration ----

bool WriteTodayValue(device::Registry& registry, std::u16string_view name, uint32_t value)
{
    auto key = registry.OpenKey(device::RegistryHive::CurrentUser, kTodayKey);
    if (!key)
        return false;
    return key->SetDword(name, value) == device::RegistryStatus::Ok;
}

bool ScheduleWakeup(device::TimedStarts& starts, std::u16string_view notifierPath,
                    std::optional<uint32_t> dueTime)
{
    if (!dueTime)
        return starts.Cancel(notifierPath);
    return starts.Register(notifierPath, std::chrono::sys_seconds(std::chrono::seconds(*dueTime)));
}

TodayValues TodayValuesFor(const std::optional<NextAlarm>& next)
{
    // The defaults are time 0 and kNoAlarmId; an index of 0 could not mean "none", as it is the
    // first note.
    if (!next)
        return {};
    return {next->dueTime, next->index};
}

// ---- Setting ----

namespace {

// PresetOffset indexes this table: the two entries without an interval must stay first, and the
// presets must follow in command order without a gap.
constexpr AlarmMenuItem kAlarmMenu[] = {
    {ID_ALARM_NONE, "No Alarm", 0},         {ID_ALARM_CUSTOM, "Custom...", 0},
    {ID_ALARM_1MIN, "1 Min", 60},           {ID_ALARM_1MIN + 1, "2 Mins", 120},
    {ID_ALARM_1MIN + 2, "3 Mins", 180},     {ID_ALARM_1MIN + 3, "4 Mins", 240},
    {ID_ALARM_1MIN + 4, "5 Mins", 300},     {ID_ALARM_1MIN + 5, "10 Mins", 600},
    {ID_ALARM_1MIN + 6, "15 Mins", 900},    {ID_ALARM_1MIN + 7, "20 Mins", 1200},
    {ID_ALARM_1MIN + 8, "30 Mins", 1800},   {ID_ALARM_1MIN + 9, "45 Mins", 2700},
    {ID_ALARM_1MIN + 10, "1 Hr", 3600},     {ID_ALARM_1MIN + 11, "1.5 Hr", 5400},
    {ID_ALARM_1MIN + 12, "2 Hours", 7200},  {ID_ALARM_1MIN + 13, "3 Hrs", 10800},
    {ID_ALARM_1MIN + 14, "4 Hrs", 14400},   {ID_ALARM_1MIN + 15, "5 Hrs", 18000},
    {ID_ALARM_1MIN + 16, "8 Hrs", 28800},   {ID_ALARM_1MIN + 17, "10 Hrs", 36000},
    {ID_ALARM_1MIN + 18, "12 Hrs", 43200},  {ID_ALARM_1MIN + 19, "1 Day", 86400},
    {ID_ALARM_1MIN + 20, "2 Days", 172800}, {ID_ALARM_1MIN + 21, "3 Days", 259200},
    {ID_ALARM_1MIN + 22, "4 Days", 345600}, {ID_ALARM_1MIN + 23, "5 Days", 432000},
    {ID_ALARM_1MIN + 24, "6 Days", 518400}, {ID_ALARM_7DAYS, "7 Days", 604800},
};
// Ties the last id to the 26 presets, since PresetOffset takes each id from first to last as an
// index.
static_assert(ID_ALARM_1MIN + 25 == ID_ALARM_7DAYS);

} // namespace

std::span<const AlarmMenuItem> AlarmMenuItems()
{
    return kAlarmMenu;
}

std::optional<int64_t> PresetOffset(int command)
{
    if (command < ID_ALARM_1MIN || command > ID_ALARM_7DAYS)
        return std::nullopt;
    // The 2 skips the entries without an interval: ID_ALARM_1MIN + 12 reads entry 14, which holds
    // 7200.
    return kAlarmMenu[command - ID_ALARM_1MIN + 2].offset;
}

AlarmChange SetAlarmIn(const AlarmFields& current, int64_t now, int64_t offset, bool againMode)
{
    const int64_t t = now + offset;
    if (t > kLastTimeValue)
        return {current, kAlarmAfter2106};
    AlarmFields next = current;
    const auto moment = static_cast<uint32_t>(t);
    if (!againMode) {
        next.alarmTime = moment;
        // An old snooze earlier than the new alarm would otherwise come due first.
        next.snoozeTime = 0;
    } else if (current.alarmTime != 0) {
        // The repeating alarm has moved on already: the snooze must come before its next time.
        if (moment >= current.alarmTime)
            return {current, kSnoozeAfterRepeat};
        next.snoozeTime = moment;
    } else {
        // With no later repeat to stay ahead of, the new moment becomes the alarm itself.
        next.alarmTime = moment;
    }
    return {next, std::nullopt};
}

AlarmFields RemoveAlarm(const AlarmFields& current, bool againMode)
{
    // The alarm time is by now that of the next repeat, which must survive when no further snooze
    // is wanted.
    if (againMode)
        return current;
    AlarmFields next = current;
    next.alarmTime = 0;
    next.snoozeTime = 0;
    return next;
}

int64_t AlarmDialogStart(const AlarmFields& current, int64_t now)
{
    return current.alarmTime != 0 ? current.alarmTime : now + 300;
}

PickedAlarm CheckPickedAlarm(const device::LocalTime& picked, bool repeatSelected, int64_t now,
                             const device::Clock& clock)
{
    const std::optional<int64_t> moment = clock.ToUtc(picked);
    // A time that cannot be converted gets the same message as one past the limit.
    if (!moment)
        return {0, kAlarmAfter2106};
    const int64_t t = *moment;
    // A moment equal to now is accepted. This test precedes the repeat test, so a pick that fails
    // both reports the past.
    if (t < now)
        return {0, kAlarmInPast};
    if (t > kLastTimeValue)
        return {0, kAlarmAfter2106};
    if (!repeatSelected)
        return {0, kNoRepeatSelected};
    return {static_cast<uint32_t>(t), std::nullopt};
}

// ---- Caption ----

std::string AlarmCaption(const std::string& programName, std::optional<uint32_t> dueTime,
                         const device::Clock& clock)
{
    if (!dueTime || *dueTime == 0)
        return programName;
    const device::LocalTime local = clock.ToLocal(*dueTime);
    const device::LocalTime today = clock.ToLocal(clock.Now());
    const std::string time = device::FormatTime24WithoutSeconds(clock, *dueTime).substr(0, 20);
    // Local dates are compared, not the distance: at 23:30 an alarm 30 minutes ahead is already
    // tomorrow's and shows its date.
    if (local.year == today.year && local.month == today.month && local.day == today.day)
        return "Jexto  Today " + time;
    return "Jexto " + time + " " + device::FormatShortDate(clock, *dueTime).substr(0, 20);
}

// ---- Sound ----

SoundStep AlarmSoundCourse::Start(const NoteSettings& settings, bool noteHasVoice)
{
    // The first period is not counted here, so a count of 2 gives three periods.
    m_repeatsLeft = settings.RepeatCount;
    return Play(settings, noteHasVoice);
}

SoundStep AlarmSoundCourse::Play(const NoteSettings& settings, bool noteHasVoice)
{
    if (settings.VoiceAsAlarm != 0 && noteHasVoice) {
        // No timer runs for a recording, so OnTimer ignores a late expiry and does not cut it
        // short.
        m_running = AlarmTimer::None;
        return {SoundStep::Sound::PlayVoice, AlarmTimer::None, 0};
    }
    m_running = AlarmTimer::Play;
    // The product is formed in 64 bits and capped, so a huge play time cannot wrap to a short one.
    // A play time of 0 still gets 1 ms below, so the timer expires and the course goes on.
    const uint32_t ms =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{settings.PlayTime} * 1000, UINT32_MAX));
    return {SoundStep::Sound::PlayWave, AlarmTimer::Play, std::max<uint32_t>(ms, 1)};
}

SoundStep AlarmSoundCourse::OnTimer(AlarmTimer expired, const NoteSettings& settings,
                                    bool noteHasVoice)
{
    // A timer that was stopped may still deliver once: only the running one counts.
    if (expired != m_running || expired == AlarmTimer::None)
        return {SoundStep::Sound::Keep, AlarmTimer::None, 0};
    // The pause is over. Its repeat was taken off when it began, so it is not counted again.
    if (expired == AlarmTimer::Repeat)
        return Play(settings, noteHasVoice);
    if (m_repeatsLeft == 0) {
        m_running = AlarmTimer::None;
        return {SoundStep::Sound::Stop, AlarmTimer::None, 0};
    }
    // Taken off before the choice between a pause and playing at once, so both ways use up one
    // repeat.
    --m_repeatsLeft;
    if (settings.RepeatInterval > 0) {
        m_running = AlarmTimer::Repeat;
        const uint32_t ms = static_cast<uint32_t>(
            std::min<uint64_t>(uint64_t{settings.RepeatInterval} * 1000, UINT32_MAX));
        return {SoundStep::Sound::Stop, AlarmTimer::Repeat, ms};
    }
    return Play(settings, noteHasVoice);
}

void AlarmSoundCourse::Stop()
{
    // With no timer running, an expiry still on its way gets Keep. The repeats left stay until
    // Start sets them anew.
    m_running = AlarmTimer::None;
}
