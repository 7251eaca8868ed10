// The device's clock and the user's date and time texts: the current time, its local calendar
// fields, and the short date and the 24-hour time without seconds as the user's locale writes them.
// The clock and the locale's patterns come in through one small interface, so tests can set both.
#pragma once

#include <cstdint>
#include <string>

namespace device {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;   // 0-23
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since 1970-01-01 00:00 UTC.
  virtual int64_t Now() const = 0;
  virtual LocalTime ToLocal(int64_t seconds) const = 0;
  // The locale's date and time patterns in strftime's notation.
  virtual std::string ShortDatePattern() const = 0;
  virtual std::string TimePattern() const = 0;
};

// The system's clock, time zone and the user's locale (from the environment).
class SystemClock final : public Clock {
 public:
  int64_t Now() const override;
  LocalTime ToLocal(int64_t seconds) const override;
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

std::string FormatShortDate(const Clock& clock, int64_t seconds);
std::string FormatTime24WithoutSeconds(const Clock& clock, int64_t seconds);

}  // namespace device
