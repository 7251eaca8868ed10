// The device's clock and the user's date and time texts: the current time, its local calendar
// fields and back, and the short date and the 24-hour time without seconds as the user's locale
// writes them. LocalTime is the platform's one date-and-time type. The clock and the locale's
// patterns come in through one small interface, so tests can set both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace device {

struct LocalTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;  // 0-23
    int minute = 0;
    int second = 0;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// A day the device's calendar holds (years 1601 to 9999) at a time from 00:00:00 to 23:59:59.
bool IsValidLocalTime(const LocalTime& time);

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t Now() const = 0;
    virtual LocalTime ToLocal(int64_t seconds) const = 0;
    // The moment a local time names; none for a time that is not valid. A local time the clock
    // skips or repeats when it changes is resolved as the time zone resolves it.
    virtual std::optional<int64_t> ToUtc(const LocalTime& time) const = 0;
    // The locale's date and time patterns in strftime's notation.
    virtual std::string ShortDatePattern() const = 0;
    virtual std::string TimePattern() const = 0;
};

// The system's clock, time zone and the user's locale (from the environment).
class SystemClock final : public Clock {
public:
    int64_t Now() const override;
    LocalTime ToLocal(int64_t seconds) const override;
    std::optional<int64_t> ToUtc(const LocalTime& time) const override;
    std::string ShortDatePattern() const override;
    std::string TimePattern() const override;
};

// The clock the program reads; null goes back to the system's clock.
void UseClock(const Clock* clock);
const Clock& CurrentClock();

// A time pattern made to show 24 hours, without seconds and without a morning or afternoon marker.
std::string Time24WithoutSecondsPattern(const std::string& pattern);
// The time written by a pattern; numeric fields only, so the text is the same in every locale.
std::string FormatLocalTime(const LocalTime& time, const std::string& pattern);

// ---- Local calendar arithmetic ----
// The days since 1970-01-01 of a calendar date, and the date of such a day count.
int64_t DaysFromCivil(int year, int month, int day);
LocalTime CivilFromDays(int64_t days);
// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(const LocalTime& time);
// The same wall time the given number of calendar days later (earlier when negative).
LocalTime AddCalendarDays(const LocalTime& time, int days);

std::string FormatShortDate(const Clock& clock, int64_t seconds);
std::string FormatTime24WithoutSeconds(const Clock& clock, int64_t seconds);

} // namespace device
