/*
 * Checks the rounding of dialog units to pixels and of the average letter width, with values
 * worked out by hand.
 */
#include "platform/ui/DialogTemplate.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(DialogTemplateTest, ConvertsDialogUnitsWithRounding)
{
    // Units takes a width and height but stores edges: Units(43, 41, 88, 48) ends at 131, 89,
    // which base 8 by 16 doubles to 262, 178.
    struct Case {
        DialogBaseUnits base;
        gdi::Rect units;
        gdi::Rect pixels;
    } cases[] = {
        {{8, 16}, Units(0, 0, 4, 8), {0, 0, 8, 16}},
        {{8, 16}, Units(43, 41, 88, 48), {86, 82, 262, 178}},
        {{6, 13}, Units(1, 1, 1, 1), {2, 2, 3, 3}}, // 1.5 rounds up, 1.625 to 2, 3 and 3.25 to 3
        {{5, 13}, Units(2, 3, 134, 69), {3, 5, 170, 117}}, // 2.5 -> 3, 4.875 -> 5
        {{13, 26}, Units(124, 7, 10, 80), {403, 23, 436, 283}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.units, c.base), c.pixels);
}

TEST(DialogTemplateTest, BaseUnitsAverageTheAlphabet)
{
    EXPECT_EQ(BaseUnitsFromMetrics(312, 13).x, 6); // 6.0 per letter
    EXPECT_EQ(BaseUnitsFromMetrics(338, 13).x, 7); // 6.5 rounds up
    // 337 / 26 truncates to 12, and (12 + 1) / 2 to 6.
    EXPECT_EQ(BaseUnitsFromMetrics(337, 13).x, 6);
    EXPECT_EQ(BaseUnitsFromMetrics(312, 13).y, 13);
}

} // namespace
} // namespace ui
