#include "platform/device/DateTimeText.h"

#include "platform/testsupport/TimeZoneForTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(DateTimeText, TimePatternsBecome24HoursWithoutSecondsOrMarker)
{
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

TEST(DateTimeText, FormatsTheLocalFields)
{
    // Month, day and minute have one digit here, so the expected texts also show the zero padding.
    const device::LocalTime evening{2026, 3, 7, 21, 5, 59};
    EXPECT_EQ(device::FormatLocalTime(evening, "%m/%d/%y"), "03/07/26");
    EXPECT_EQ(device::FormatLocalTime(evening, "%d.%m.%Y"), "07.03.2026");
    EXPECT_EQ(device::FormatLocalTime(evening, "%H:%M"), "21:05");
    EXPECT_EQ(device::FormatLocalTime(evening, ""), "");
    // A text longer than the first buffer comes out whole.
    const std::string longPattern(100, 'x');
    EXPECT_EQ(device::FormatLocalTime(evening, longPattern + "%Y"), longPattern + "2026");
}

TEST(DateTimeText, TheSystemClockFollowsTheTimeZone)
{
    const testsupport::TimeZoneForTest zone("UTC-2");
    const device::SystemClock clock;
    const device::LocalTime local = clock.ToLocal(1700000000); // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(local.day, 15);
    EXPECT_EQ(local.hour, 0);
    EXPECT_EQ(local.minute, 13);
}

TEST(DateTimeText, TheSystemClockTurnsLocalTimesBackIntoMoments)
{
    const testsupport::TimeZoneForTest zone(testsupport::kCentralEuropeanZone);
    const device::SystemClock clock;
    struct Case {
        device::LocalTime local;
        std::optional<int64_t> utc;
    } const cases[] = {
        {{2023, 11, 15, 0, 13, 20}, 1700003600}, // winter: one hour ahead of UTC
        {{2024, 7, 1, 12, 0, 0}, 1719828000},    // summer: two hours ahead
        {{2024, 2, 29, 23, 59, 59}, 1709247599},
        {{2023, 2, 29, 12, 0, 0}, std::nullopt}, // no such day
        {{2023, 13, 1, 12, 0, 0}, std::nullopt},
        {{2023, 1, 1, 24, 0, 0}, std::nullopt},
        {{2023, 1, 1, 12, 60, 0}, std::nullopt},
        {{1600, 12, 31, 12, 0, 0}, std::nullopt}, // before the device's calendar
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock.ToUtc(c.local), c.utc)
            << c.local.year << "-" << c.local.month << "-" << c.local.day << " " << c.local.hour
            << ":" << c.local.minute;
        if (c.utc) {
            EXPECT_EQ(clock.ToLocal(*c.utc), c.local);
        }
    }
}

TEST(DateTimeText, CalendarDaysAndWeekdays)
{
    EXPECT_EQ(device::DayOfWeek({2026, 3, 6, 23, 30, 0}), 5); // a Friday
    EXPECT_EQ(device::DayOfWeek({1970, 1, 1, 0, 0, 0}), 4);
    EXPECT_EQ(device::DayOfWeek({2106, 2, 7, 0, 0, 0}), 0);
    // 2024 is a leap year, so two days after 28 February is 1 March, by way of the 29th.
    const device::LocalTime moved = device::AddCalendarDays({2024, 2, 28, 7, 15, 9}, 2);
    EXPECT_EQ(moved.year, 2024);
    EXPECT_EQ(moved.month, 3);
    EXPECT_EQ(moved.day, 1);
    EXPECT_EQ(moved.hour, 7);
    EXPECT_EQ(moved.minute, 15);
    EXPECT_EQ(moved.second, 9);
    const device::LocalTime newYear = device::AddCalendarDays({2025, 12, 31, 0, 0, 0}, 1);
    EXPECT_EQ(newYear.year, 2026);
    EXPECT_EQ(newYear.month, 1);
    EXPECT_EQ(newYear.day, 1);
}

} // namespace
