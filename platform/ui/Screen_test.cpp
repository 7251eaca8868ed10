/*
 * Checks the layout at 192 and 96 dpi, where a bar is 52 or 26 pixels high, so content ends at 640
 * - 52 = 588 or 320 - 26 = 294.
 */
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ScreenTest, LayoutLeavesTheProgramTheScreenBetweenItsBars)
{
    ScreenLayout vga = LayOutScreen({480, 640, 192});
    EXPECT_EQ(vga.title, (gdi::Rect{0, 0, 480, 52}));
    EXPECT_EQ(vga.content, (gdi::Rect{0, 52, 480, 588}));
    EXPECT_EQ(vga.softKeys, (gdi::Rect{0, 588, 480, 640}));
    ScreenLayout qvga = LayOutScreen({240, 320, 96});
    EXPECT_EQ(qvga.content, (gdi::Rect{0, 26, 240, 294}));
}

} // namespace
} // namespace ui
