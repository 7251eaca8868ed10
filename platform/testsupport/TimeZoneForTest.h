#pragma once
// The process's time zone for as long as the object lives, given as a POSIX TZ rule so that no
// zone database is needed; the zone before comes back afterwards.

#include <string>

namespace testsupport {

class TimeZoneForTest {
public:
    explicit TimeZoneForTest(const char* zone);
    ~TimeZoneForTest();
    TimeZoneForTest(const TimeZoneForTest&) = delete;
    TimeZoneForTest& operator=(const TimeZoneForTest&) = delete;

private:
    bool m_had = false;
    std::string m_saved;
};

// The European daylight-saving rule: summer time from the last Sunday of March, 01:00 UTC, to the
// last Sunday of October, 01:00 UTC.
inline constexpr char kCentralEuropeanZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";

} // namespace testsupport
