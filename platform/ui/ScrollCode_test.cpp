#include "platform/ui/ScrollCode.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// One table for every kind of bar: steps of one row with a page of one or of several rows, an end
// beyond the bar's range, and pixel steps over a document.
TEST(ScrollCodeTest, EachCodeLeadsToItsPositionAndStepsStayWithinTheEnd)
{
    using C = ScrollCode;
    constexpr ScrollSteps kOneRowPages{1, 1, 5};   // a page is a row too
    constexpr ScrollSteps kThreeRowPages{1, 3, 6}; // pages of the rows in sight
    constexpr ScrollSteps kToLastItem{1, 3, 9};    // ten items, the bar's range stops at 7
    constexpr ScrollSteps kPixels{10, 100, 480};
    const struct {
        ScrollSteps steps;
        C code;
        int position;
        int thumb;
        std::optional<int> expected;
    } cases[] = {
        // Lines and pages move only from inside 0 ... end.
        {kOneRowPages, C::LineUp, 0, 0, std::nullopt},
        {kOneRowPages, C::LineUp, 3, 0, 2},
        {kOneRowPages, C::PageUp, 3, 0, 2},
        {kOneRowPages, C::LineDown, 4, 0, 5},
        {kOneRowPages, C::PageDown, 4, 0, 5},
        {kOneRowPages, C::PageDown, 5, 0, std::nullopt},
        {kOneRowPages, C::Bottom, 0, 0, 5},
        // A page stops at 0 and at the end rather than not moving.
        {kThreeRowPages, C::PageUp, 0, 0, std::nullopt},
        {kThreeRowPages, C::PageUp, 2, 0, 0},
        {kThreeRowPages, C::PageUp, 3, 0, 0},
        {kThreeRowPages, C::PageUp, 4, 0, 1},
        {kThreeRowPages, C::PageDown, 2, 0, 5},
        {kThreeRowPages, C::PageDown, 3, 0, 6},
        {kThreeRowPages, C::PageDown, 4, 0, 6},
        {kThreeRowPages, C::PageDown, 6, 0, std::nullopt},
        // The end, not the bar's range, bounds the steps and is where Bottom goes.
        {kToLastItem, C::LineDown, 7, 0, 8},
        {kToLastItem, C::LineDown, 9, 0, std::nullopt},
        {kToLastItem, C::PageDown, 6, 0, 9},
        {kToLastItem, C::Bottom, 2, 0, 9},
        // Steps of several units.
        {kPixels, C::LineUp, 5, 0, 0},
        {kPixels, C::LineUp, 40, 0, 30},
        {kPixels, C::LineDown, 475, 0, 480},
        {kPixels, C::PageDown, 200, 0, 300},
        {kPixels, C::PageDown, 450, 0, 480},
        {kPixels, C::PageUp, 150, 0, 50},
        {kPixels, C::Bottom, 0, 0, 480},
        // The thumb is taken as it comes, Top is 0 from anywhere, the end of a scroll is nothing.
        {kPixels, C::ThumbTrack, 0, 900, 900},
        {kOneRowPages, C::ThumbPosition, 5, 2, 2},
        {kThreeRowPages, C::Top, 0, 0, 0},
        {kToLastItem, C::Top, 9, 0, 0},
        {kThreeRowPages, C::EndScroll, 3, 5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextScrollPosition(c.code, c.position, c.thumb, c.steps), c.expected)
            << static_cast<int>(c.code) << " from " << c.position << " (line " << c.steps.line
            << ", page " << c.steps.page << ", end " << c.steps.end << ")";
}

} // namespace
} // namespace ui
