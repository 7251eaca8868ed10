#include "platform/gdi/ScreenScale.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

TEST(ScreenScale, RoundsHalfwayLengthsUp)
{
    struct Case {
        int length, dpi, pixels;
    };
    const Case cases[] = {
        {1, 96, 1},    {23, 96, 23}, // unscaled
        {1, 192, 2},   {3, 192, 6},
        {5, 192, 10},  {19, 192, 38}, // pen widths on the device
        {2, 192, 4},   {23, 192, 46}, // bar heights
        {18, 192, 36}, {23, 128, 31},
        {5, 131, 7},                // menu rows, odd screens
        {1, 143, 1},   {1, 144, 2}, // (143 + 48) / 96 stays 1, (144 + 48) / 96 reaches 2
        {0, 192, 0},   {1000000000, 192, 2000000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleToDpi(c.length, c.dpi), c.pixels) << c.length << " at " << c.dpi;
    }
    static_assert(ScaleToDpi(16, 192) == 32);
}

} // namespace
} // namespace gdi
