/*
 * Checks which setting texts give a screen profile and which are refused, and that a formatted
 * profile parses back to itself.
 */
#include "platform/device/ScreenProfile.h"

#include <gtest/gtest.h>

namespace device {
namespace {

TEST(ScreenProfileTest, ParsesDeviceSettings)
{
    EXPECT_EQ(ParseScreenProfile(""), (ScreenProfile{480, 640, 192}));
    EXPECT_EQ(ParseScreenProfile("vga"), (ScreenProfile{480, 640, 192}));
    EXPECT_EQ(ParseScreenProfile("qvga"), (ScreenProfile{240, 320, 96}));
    EXPECT_EQ(ParseScreenProfile("480x800@192"), (ScreenProfile{480, 800, 192}));
    // Each text breaks one rule: 10x10 is below the 64 pixel minimum, and 1000 is above the 480
    // dpi maximum.
    for (const char* bad : {"480x640", "x640@96", "480x640@", "480x640@96dpi", "10x10@96",
                            "480x640@1000", "-480x640@96", "vga "}) {
        EXPECT_FALSE(ParseScreenProfile(bad)) << bad;
    }
    EXPECT_EQ(ParseScreenProfile(FormatScreenProfile({480, 800, 192})),
              (ScreenProfile{480, 800, 192}));
}

} // namespace
} // namespace device
