/*
 * Checks the index lookup and the snapping separately with tables of cases, then checks that the
 * two agree at 4 bits per pixel.
 */
#include "platform/gdi/ColourTable.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

TEST(ColourTable, IndexGivesTheTableColourForTheDisplay)
{
    struct Case {
        int index, depth;
        Colour colour;
    };
    // Index 7 appears at depths 4 and 8 to pin the switch from greys to colours, and indexes 8 and
    // -1 sit just outside the two ends of the table.
    const Case cases[] = {
        {0, 16, {255, 255, 255}}, {1, 16, {0, 0, 0}},
        {2, 16, {255, 255, 0}},   {3, 16, {206, 206, 255}},
        {4, 16, {156, 0, 100}},   {5, 16, {0, 0, 206}},
        {6, 16, {0, 206, 0}},     {7, 16, {206, 0, 0}},
        {2, 4, {51, 51, 51}},     {3, 4, {85, 85, 85}},
        {7, 4, {221, 221, 221}},  {7, 8, {206, 0, 0}},
        {2, 1, {51, 51, 51}}, // grey table at every depth up to 4
        {8, 16, {0, 0, 0}},       {-1, 16, {0, 0, 0}},
        {0xFFFF, 4, {0, 0, 0}}, // outside 0-7: black
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableColour(c.index, c.depth), c.colour)
            << "index " << c.index << " at " << c.depth;
    }
}

TEST(ColourTable, SnapsToWhatTheDisplayShows)
{
    struct Case {
        Colour in;
        int depth;
        Colour out;
    };
    // At 4 bits the greys are 17 apart, so 100 lies nearer 102 than 85. In the cube each channel
    // goes to its nearest multiple of 51: 200 to 204, 10 to 0, 90 to 102. At 1 bit, 100 is nearer
    // 0 than 255.
    const Case cases[] = {
        {{156, 0, 100}, 16, {156, 0, 99}}, // 5-bit levels
        {{206, 0, 0}, 16, {206, 0, 0}},
        {{156, 0, 100}, 24, {156, 0, 100}},    // no palette: unchanged
        {{100, 100, 100}, 4, {102, 102, 102}}, // 16 greys
        {{51, 51, 51}, 4, {51, 51, 51}},       // the grey table lies on those greys
        {{200, 10, 90}, 8, {204, 0, 102}},     // colour cube
        {{100, 100, 100}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapToDisplay(c.in, c.depth), c.out) << c.depth;
    }
    // Fails if a grey table value is changed to one that a 4-bit display does not have.
    for (int index = 0; index < ColourIndexCount; ++index) {
        EXPECT_EQ(DisplayColour(index, 4), TableColour(index, 4)) << index;
    }
    EXPECT_EQ(NearestEntry({}, Black), -1);
}

} // namespace
} // namespace gdi
