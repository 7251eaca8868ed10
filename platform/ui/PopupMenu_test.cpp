#include "platform/ui/PopupMenu.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(PopupPlacementTest, TheAlignedCornerLandsOnThePointInsideTheScreen)
{
    const gdi::Rect screen{0, 0, 480, 640};
    struct Case {
        gdi::Size menu;
        gdi::Point at;
        HorizontalAlign h;
        VerticalAlign v;
        gdi::Rect expected;
    } cases[] = {
        // Opens upwards from a tool button's top-left corner.
        {{200, 300},
         {156, 544},
         HorizontalAlign::Left,
         VerticalAlign::Bottom,
         {156, 244, 356, 544}},
        // Centred on a swatch button, its bottom on the button's bottom.
        {{80, 300},
         {240, 400},
         HorizontalAlign::Center,
         VerticalAlign::Bottom,
         {200, 100, 280, 400}},
        // The right soft key: lower right corner on the bar's top right.
        {{200, 100},
         {480, 588},
         HorizontalAlign::Right,
         VerticalAlign::Bottom,
         {280, 488, 480, 588}},
        {{200, 100}, {100, 100}, HorizontalAlign::Left, VerticalAlign::Top, {100, 100, 300, 200}},
        {{200, 100}, {100, 100}, HorizontalAlign::Left, VerticalAlign::Center, {100, 50, 300, 150}},
        // Kept on the screen when it would leave it.
        {{200, 100}, {400, 30}, HorizontalAlign::Left, VerticalAlign::Bottom, {280, 0, 480, 100}},
        {{200, 100}, {-50, 700}, HorizontalAlign::Left, VerticalAlign::Top, {0, 540, 200, 640}},
        // Taller than the screen: as tall as the screen.
        {{200, 1008}, {156, 544}, HorizontalAlign::Left, VerticalAlign::Bottom, {156, 0, 356, 640}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacePopup(c.menu, c.at, c.h, c.v, screen), c.expected)
            << c.at.x << "," << c.at.y;
}

} // namespace
} // namespace ui
