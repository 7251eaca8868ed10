#include "app/core/InkPen.h"

#include "platform/gdi/ColourTable.h"

#include <gtest/gtest.h>

namespace {

TEST(InkPenTest, WidthFollowsTheToolAndTheScreen)
{
    struct Case {
        uint16_t tool;
        int dpi, width;
    };
    const Case cases[] = {
        {kPenThin, 96, 1},   {kPenThick, 96, 5},   {kPenEraser, 96, 19}, {kPenText, 96, 1},
        {kPenMedium, 96, 3}, {kPenThin, 192, 2},   {kPenThick, 192, 10}, {kPenEraser, 192, 38},
        {kPenText, 192, 2},  {kPenMedium, 192, 6}, {9, 96, 1},           {0xFFFF, 192, 2},
        {kPenThick, 131, 7},
    };
    for (const Case& k : cases)
        EXPECT_EQ(GetPenWidth(k.tool, k.dpi), k.width) << k.tool << " at " << k.dpi;
}

TEST(InkPenTest, InkColourComesFromThePreferencesAndTheEraserFromTheNote)
{
    struct Case {
        uint16_t ink, tool, note;
        gdi::Colour inkColour, stroke;
    };
    const gdi::Colour red = gdi::SnapToDisplay({206, 0, 0}, 16);
    const gdi::Colour yellow{255, 255, 0};
    const Case cases[] = {
        {7, kPenThin, 2, red, red},
        {0xFFFF, kPenMedium, 0, gdi::Black, gdi::Black}, // never chosen: black
        {8, kPenThick, 0, gdi::Black, gdi::Black},
        {7, kPenEraser, 2, red, yellow}, // the text keeps the ink colour
    };
    for (const Case& k : cases) {
        const InkPen pen = SelectInkPen(k.ink, k.tool, k.note, {16, 96});
        EXPECT_EQ(pen.inkColour, k.inkColour) << k.ink << "/" << k.tool;
        EXPECT_EQ(pen.pen.colour, k.stroke) << k.ink << "/" << k.tool;
    }
}

} // namespace
