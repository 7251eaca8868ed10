/*
 * Checks the registry form of ids in both directions, including lower-case input and a round trip.
 */
#include "platform/device/Com.h"

#include <gtest/gtest.h>

namespace device {
namespace {

TEST(ComTest, GuidsReadAndWriteTheRegistryForm)
{
    EXPECT_EQ(GuidString(kIidNewMenuItemServer), u"{42650BC0-41C1-11D2-88E3-0000F87A49DB}");
    EXPECT_EQ(ParseGuid(u"{42650bc0-41c1-11d2-88e3-0000f87a49db}"), kIidNewMenuItemServer);
    EXPECT_EQ(ParseGuid(GuidString(kIidClassFactory)), kIidClassFactory);
    // In turn: empty, no braces, a digit outside hexadecimal, a dash one place late, and a
    // character after the closing brace.
    for (const char16_t* bad :
         {u"", u"42650BC0-41C1-11D2-88E3-0000F87A49DB", u"{42650BC0-41C1-11D2-88E3-0000F87A49DG}",
          u"{42650BC0-41C1-11D2-88E30-000F87A49DB}", u"{42650BC0-41C1-11D2-88E3-0000F87A49DB}x"}) {
        EXPECT_EQ(ParseGuid(bad), std::nullopt)
            << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
    }
}

} // namespace
} // namespace device
