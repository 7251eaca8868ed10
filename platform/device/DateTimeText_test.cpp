#include "DateTimeText.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DateTimeText, TimePatternsBecome24HoursWithoutSecondsOrMarker) {
  struct Case {
    const char* pattern;
    const char* expected;
  } const cases[] = {
      {"%H:%M:%S", "%H:%M"},
      {"%r", "%H:%M"},
      {"%I:%M:%S %p", "%H:%M"},
      {"%l:%M %P", "%H:%M"},
      {"%p %I:%M:%S", "%H:%M"},
      {"%T", "%H:%M"},
      {"%H.%M.%S", "%H.%M"},
      {"%Hh%M", "%Hh%M"},
      {"%OH:%OM", "%H:%M"},
      {"%k:%M", "%k:%M"},
      // Without an hour and a minute the pattern cannot show the time at all.
      {"", "%H:%M"},
      {"%S", "%H:%M"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(device::Time24WithoutSecondsPattern(c.pattern), c.expected) << c.pattern;
}

TEST(DateTimeText, FormatsTheLocalFields) {
  const device::LocalTime evening{2026, 3, 7, 21, 5, 59};
  EXPECT_EQ(device::FormatLocalTime(evening, "%m/%d/%y"), "03/07/26");
  EXPECT_EQ(device::FormatLocalTime(evening, "%d.%m.%Y"), "07.03.2026");
  EXPECT_EQ(device::FormatLocalTime(evening, "%H:%M"), "21:05");
  EXPECT_EQ(device::FormatLocalTime(evening, ""), "");
  // A text longer than the first buffer comes out whole.
  const std::string longPattern(100, 'x');
  EXPECT_EQ(device::FormatLocalTime(evening, longPattern + "%Y"), longPattern + "2026");
}

TEST(DateTimeText, TheSystemClockFollowsTheTimeZone) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  setenv("TZ", "UTC-2", 1);
  tzset();
  const device::SystemClock clock;
  const device::LocalTime local = clock.ToLocal(1700000000);  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(local.day, 15);
  EXPECT_EQ(local.hour, 0);
  EXPECT_EQ(local.minute, 13);
  if (before)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
