/*
 * Tables of cases check where the swap command leads and when a view must be made anew, and print
 * the inputs of a case that fails. The numbers stored for the two summary views are checked beside
 * the swap cases that read them.
 */
#include "app/core/ViewSwitching.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewSwitchingTest, TheSwapCommandGoesToTheRememberedOrTheOtherSummaryView)
{
    // The remembered number matters only from the note view; the two summary views lead to each
    // other. The cast makes a kind that no enumerator names, which must end like the alarm view.
    struct Case {
        ViewKind shown;
        uint32_t last;
        std::optional<ViewKind> next;
    } const cases[] = {
        {VIEW_NOTE, 1, VIEW_THUMBNAIL_LIST},
        {VIEW_NOTE, 2, VIEW_THUMBNAIL_MATRIX},
        // A value outside 1 and 2 remembers no summary view: the note view stays.
        {VIEW_NOTE, 0, VIEW_NOTE},
        {VIEW_NOTE, 3, VIEW_NOTE},
        {VIEW_NOTE, 0xFFFFFFFF, VIEW_NOTE},
        {VIEW_THUMBNAIL_LIST, 1, VIEW_THUMBNAIL_MATRIX},
        {VIEW_THUMBNAIL_MATRIX, 2, VIEW_THUMBNAIL_LIST},
        {VIEW_ALARM, 1, std::nullopt},
        {static_cast<ViewKind>(2), 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwapViewTarget(c.shown, c.last), c.next) << c.shown << " " << c.last;
    EXPECT_EQ(LastSummaryViewValue(VIEW_THUMBNAIL_LIST), 1u);
    EXPECT_EQ(LastSummaryViewValue(VIEW_THUMBNAIL_MATRIX), 2u);
}

TEST(ViewSwitchingTest, AViewStaysOnlyForANoteAtLeastAsLargeAsItsBitmap)
{
    // Each axis counts by itself: 479 by 600 offers more height than the bitmap has, but one pixel
    // less width already forces a rebuild.
    struct Case {
        bool sameClass;
        int width, height, requestedWidth, requestedHeight;
        bool rebuild;
    } const cases[] = {
        {true, 480, 544, 480, 544, false},
        {true, 480, 544, 960, 1088,
         false}, // a large note after a small one: only the scroll sizes grow
        {true, 960, 1088, 480, 544, true}, // a small note after a large one
        {true, 480, 544, 480, 543, true},
        {true, 480, 544, 479, 600, true},
        {false, 480, 544, 480, 544, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            MustRebuildView(c.sameClass, c.width, c.height, c.requestedWidth, c.requestedHeight),
            c.rebuild)
            << c.width << "x" << c.height << " for " << c.requestedWidth << "x"
            << c.requestedHeight;
}

} // namespace
