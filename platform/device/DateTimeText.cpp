/*
 * Turns clock seconds into local date and time text, and does calendar arithmetic without the time
 * zone. The formatting functions take a Clock, which supplies both the local time and the user's
 * patterns; the pattern is rewritten if needed and handed to strftime. CurrentClock gives the
 * system clock unless UseClock has put another in its place. Day arithmetic goes through a day
 * count from 1970-01-01, with DaysFromCivil and CivilFromDays as inverses.
 */
#include "platform/device/DateTimeText.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <vector>

namespace device {

namespace {

// Not owned: a clock passed to UseClock must outlive its use. Null selects the system clock.
const Clock* g_clock = nullptr;

std::string LocalePattern(nl_item item, const char* fallback)
{
    // The empty name takes the locale from the user's environment. A locale object of its own
    // leaves the program's global locale untouched.
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return fallback;
    // Copied into a string before freelocale, after which the returned pointer may no longer be
    // used.
    std::string pattern = nl_langinfo_l(item, user);
    freelocale(user);
    return pattern.empty() ? fallback : pattern;
}

struct Piece {
    bool conversion;
    std::string text; // the conversion letter, or literal text
};

// Cuts a strftime pattern into conversions and runs of literal text: "%H:%M" gives H, ":" and M.
// "%Ey" gives y, and a lone percent sign at the end counts as literal text.
std::vector<Piece> Split(const std::string& pattern)
{
    std::vector<Piece> pieces;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            ++i;
            // The alternative-form modifiers do not change which field is shown.
            while (i + 1 < pattern.size() && (pattern[i] == 'E' || pattern[i] == 'O'))
                ++i;
            pieces.push_back({true, std::string(1, pattern[i])});
        } else if (!pieces.empty() && !pieces.back().conversion) {
            pieces.back().text += pattern[i];
        } else {
            pieces.push_back({false, std::string(1, pattern[i])});
        }
    }
    return pieces;
}

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

// The day is checked against its month only after the month is known to be 1 to 12, since
// DaysInMonth uses it as an array index.
bool IsValidLocalTime(const LocalTime& t)
{
    if (t.year < 1601 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1)
        return false;
    if (t.day > DaysInMonth(t.year, t.month))
        return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59;
}

int64_t SystemClock::Now() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

LocalTime SystemClock::ToLocal(int64_t seconds) const
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // A time the system cannot convert gives a default LocalTime.
    if (!localtime_r(&t, &tm))
        return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<int64_t> SystemClock::ToUtc(const LocalTime& time) const
{
    if (!IsValidLocalTime(time))
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    tm.tm_isdst = -1; // the zone decides whether summer time applies
    // Cleared first, since a value left by an earlier call would make a valid -1 look like a
    // failure.
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    // -1 is also one second before 1970; only errno tells a failure.
    if (t == static_cast<std::time_t>(-1) && errno != 0)
        return std::nullopt;
    return static_cast<int64_t>(t);
}

std::string SystemClock::ShortDatePattern() const
{
    return LocalePattern(D_FMT, "%m/%d/%y");
}

std::string SystemClock::TimePattern() const
{
    return LocalePattern(T_FMT, "%H:%M:%S");
}

void UseClock(const Clock* clock)
{
    g_clock = clock;
}

const Clock& CurrentClock()
{
    static const SystemClock system;
    return g_clock ? *g_clock : system;
}

std::string Time24WithoutSecondsPattern(const std::string& pattern)
{
    std::string expanded;
    for (const Piece& piece : Split(pattern)) {
        if (!piece.conversion) {
            // A literal percent sign stays one after the second split.
            for (char c : piece.text)
                expanded += c == '%' ? std::string("%%") : std::string(1, c);
        } else if (piece.text == "r") {
            expanded += "%I:%M:%S %p";
        } else if (piece.text == "T" || piece.text == "X") {
            expanded += "%H:%M:%S";
        } else {
            expanded += "%" + piece.text;
        }
    }
    std::vector<Piece> pieces = Split(expanded);
    std::vector<Piece> kept;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        if (piece.conversion && (piece.text == "S" || piece.text == "p" || piece.text == "P")) {
            // The separator before a dropped field goes with it; a leading marker takes the blank after it.
            if (!kept.empty() && !kept.back().conversion)
                kept.pop_back();
            else if (i + 1 < pieces.size() && !pieces[i + 1].conversion &&
                     IsBlank(pieces[i + 1].text))
                ++i;
            continue;
        }
        if (piece.conversion && (piece.text == "I" || piece.text == "l"))
            kept.push_back({true, "H"});
        else
            kept.push_back(piece);
    }
    std::string result;
    bool hasHour = false, hasMinute = false;
    for (const Piece& piece : kept) {
        if (piece.conversion) {
            hasHour = hasHour || piece.text == "H" || piece.text == "k";
            hasMinute = hasMinute || piece.text == "M";
            result += "%" + piece.text;
        } else {
            result += piece.text;
        }
    }
    const size_t first = result.find_first_not_of(" \t");
    // Also catches conversions that are not spelled out above, such as "%R": no H or M is seen,
    // and the plain pattern is used.
    if (!hasHour || !hasMinute || first == std::string::npos)
        return "%H:%M";
    return result.substr(first, result.find_last_not_of(" \t") - first + 1);
}

std::string FormatLocalTime(const LocalTime& time, const std::string& pattern)
{
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    // The weekday and day of the year, for patterns that show them.
    std::tm normal = tm;
    // timegm fills in the weekday and the day of the year, but also normalizes the other fields.
    // Working on a copy keeps the given date and time as they are.
    if (timegm(&normal) != static_cast<std::time_t>(-1)) {
        tm.tm_wday = normal.tm_wday;
        tm.tm_yday = normal.tm_yday;
    }
    // The buffer grows from 64 to 256, 1024, 4096 and 16384 bytes. If the last still gives 0, the
    // result is an empty string, so an empty pattern ends the loop too.
    std::vector<char> buffer(64);
    for (;;) {
        const size_t length = std::strftime(buffer.data(), buffer.size(), pattern.c_str(), &tm);
        // strftime gives 0 both for a buffer too small and for an empty text.
        if (length > 0 || buffer.size() > 4096)
            return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 4);
    }
}

// Days since 1970-01-01, negative before it. The year is counted from March, which puts the leap
// day at its end. For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306; doe is then 135080, and 4
// * 146097 + 135080 - 719468 is 0.
int64_t DaysFromCivil(int year, int month, int day)
{
    // Howard Hinnant's days-from-civil, on the proleptic Gregorian calendar.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted to round down; yoe then stays
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse, with the time of day set to zero. Day 0 gives era 4, doe 135080, yoe 369 and doy
// 306; mp 10 means January, which belongs to the next civil year, so 1970-01-01.
LocalTime CivilFromDays(int64_t days)
{
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day, 0, 0, 0};
}

int DayOfWeek(const LocalTime& time)
{
    // The result runs from 0 for Sunday to 6. The added 7 keeps days before 1970 from going
    // negative: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    const int64_t days = DaysFromCivil(time.year, time.month, time.day);
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

// Moves the date and keeps the clock time, so a change to summer time does not shift the hour as
// adding 86400 seconds would. Two days after 2024-02-28 is 2024-03-01.
LocalTime AddCalendarDays(const LocalTime& time, int days)
{
    LocalTime moved = CivilFromDays(DaysFromCivil(time.year, time.month, time.day) + days);
    moved.hour = time.hour;
    moved.minute = time.minute;
    moved.second = time.second;
    return moved;
}

std::string FormatShortDate(const Clock& clock, int64_t seconds)
{
    return FormatLocalTime(clock.ToLocal(seconds), clock.ShortDatePattern());
}

std::string FormatTime24WithoutSeconds(const Clock& clock, int64_t seconds)
{
    return FormatLocalTime(clock.ToLocal(seconds),
                           Time24WithoutSecondsPattern(clock.TimePattern()));
}

} // namespace device
