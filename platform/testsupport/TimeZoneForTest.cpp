/*
 * Sets TZ for the object's life, with tzset after each change so local-time functions follow it.
 */
#include "platform/testsupport/TimeZoneForTest.h"

#include <cstdlib>
#include <ctime>

namespace testsupport {

TimeZoneForTest::TimeZoneForTest(const char* zone)
{
    const char* before = std::getenv("TZ");
    // Kept apart from the text, since unset and empty differ.
    m_had = before != nullptr;
    m_saved = before ? before : "";
    setenv("TZ", zone, 1);
    tzset();
}

TimeZoneForTest::~TimeZoneForTest()
{
    if (m_had)
        setenv("TZ", m_saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace testsupport
