#include "app/core/CommandBars.h"

#include "app/resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CommandBarsTest, ButtonPicturesFollowTheNoteAndThePreferences)
{
    EXPECT_EQ(PenPicture(0), PIC_PEN_THIN);
    EXPECT_EQ(PenPicture(1), PIC_PEN_THICK);
    EXPECT_EQ(PenPicture(2), PIC_PEN_ERASER);
    EXPECT_EQ(PenPicture(3), PIC_PEN_TEXT);
    EXPECT_EQ(PenPicture(4), PIC_PEN_MEDIUM);
    EXPECT_EQ(PenPicture(9), PIC_PEN_THIN);
    const NotePicture colours[] = {PIC_INK_WHITE,  PIC_INK_BLACK, PIC_INK_YELLOW, PIC_INK_PALEBLUE,
                                   PIC_INK_PURPLE, PIC_INK_BLUE,  PIC_INK_GREEN,  PIC_INK_RED};
    for (uint16_t ink = 0; ink < 8; ++ink)
        EXPECT_EQ(ColourPicture(ink), colours[ink]) << ink;
    EXPECT_EQ(ColourPicture(0xFFFF), PIC_INK_BLACK);
    EXPECT_EQ(VoicePicture(true), PIC_HAS_VOICE);
    EXPECT_EQ(VoicePicture(false), PIC_NO_VOICE);
    EXPECT_EQ(AlarmPicture(0), PIC_NO_ALARM);
    EXPECT_EQ(AlarmPicture(1700000000), PIC_ALARM_SET);
}

TEST(CommandBarsTest, TheGreySwatchesStandInForTheColoursOnly)
{
    std::set<int> resources;
    for (int slot = 0; slot < kNotePictureCount; ++slot) {
        resources.insert(NotePictureResource(slot, false));
        const bool colour = slot >= PIC_INK_WHITE && slot <= PIC_INK_RED;
        EXPECT_EQ(NotePictureResource(slot, true) != NotePictureResource(slot, false), colour)
            << slot;
        if (colour) {
            EXPECT_EQ(NotePictureResource(slot, true),
                      GreySwatchFor(NotePictureResource(slot, false)));
        }
    }
    EXPECT_EQ(resources.size(), static_cast<size_t>(kNotePictureCount));
    EXPECT_EQ(GreySwatchFor(ID_INK_YELLOW), IDB_GREY_YELLOW);
    EXPECT_EQ(GreySwatchFor(ID_INK_PALEBLUE), IDB_GREY_PALEBLUE);
    EXPECT_EQ(GreySwatchFor(ID_PEN_THIN), ID_PEN_THIN);
    EXPECT_EQ(NotePictureResource(-1, false), 0);
    EXPECT_EQ(NotePictureResource(kNotePictureCount, false), 0);
}

TEST(CommandBarsTest, ToolBarSizesFollowTheResolution)
{
    struct Case {
        ToolBarKind kind;
        int dpi;
        ToolBarMetrics expected;
    } const cases[] = {
        {ToolBarKind::Note, 96, {true, 16, 16, 23, 23, 23}},
        {ToolBarKind::List, 96, {true, 16, 16, 23, 23, 0}},
        {ToolBarKind::Note, 192, {false, 32, 32, 39, 39, 46}},
        {ToolBarKind::Matrix, 192, {false, 32, 32, 39, 39, 46}},
        {ToolBarKind::List, 192, {false, 32, 32, 39, 39, 46}},
        {ToolBarKind::Note, 128, {false, 21, 21, 28, 28, 31}},
        {ToolBarKind::Matrix, 128, {false, 21, 21, 28, 28, 31}},
        {ToolBarKind::List, 128, {false, 21, 21, 39, 39, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.dpi);
        const ToolBarMetrics m = ToolBarMetricsFor(c.kind, c.dpi, c.dpi);
        EXPECT_EQ(m.at96, c.expected.at96);
        EXPECT_EQ(m.imageWidth, c.expected.imageWidth);
        EXPECT_EQ(m.imageHeight, c.expected.imageHeight);
        EXPECT_EQ(m.buttonWidth, c.expected.buttonWidth);
        EXPECT_EQ(m.buttonHeight, c.expected.buttonHeight);
        EXPECT_EQ(m.height, c.expected.height);
    }
    EXPECT_EQ(PictureMenuItemSide(96), 18);
    EXPECT_EQ(PictureMenuItemSide(192), 36);
    EXPECT_EQ(PictureMenuItemSide(128), 24);
}

TEST(CommandBarsTest, MenuPicturesAreCentredAtAWholeZoomOfAtLeastOne)
{
    struct Case {
        int left, top, right, bottom, pw, ph;
        PicturePlacement expected;
    } const cases[] = {
        {0, 0, 18, 18, 16, 16, {true, 1, 1, 16, 16}},
        {0, 0, 36, 36, 16, 16, {true, 2, 2, 32, 32}},
        {10, 20, 46, 56, 16, 16, {true, 12, 22, 32, 32}},
        {0, 0, 15, 15, 16, 16, {false, 0, 0, 15, 15}},
        // Taller than the picture on one axis only: zoom 1, centred.
        {0, 0, 40, 10, 16, 16, {true, 12, -2, 16, 16}},
        {0, 0, 18, 18, 0, 16, {false, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PicturePlacement p = PlacePicture(c.left, c.top, c.right, c.bottom, c.pw, c.ph);
        SCOPED_TRACE(testing::Message() << c.right - c.left << "x" << c.bottom - c.top);
        EXPECT_EQ(p.stretched, c.expected.stretched);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
    }
}

TEST(CommandBarsTest, PicturedItemsAreThePenAndInkCommands)
{
    for (int id : kPenMenuCommands)
        EXPECT_TRUE(IsPictureMenuItem(id));
    for (int id : kColourMenuCommands)
        EXPECT_TRUE(IsPictureMenuItem(id));
    EXPECT_FALSE(IsPictureMenuItem(IDB_GREY_WHITE));
    EXPECT_FALSE(IsPictureMenuItem(ID_NOTE_NEWSMALL));
}

} // namespace
