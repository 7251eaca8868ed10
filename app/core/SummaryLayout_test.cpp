#include "app/core/SummaryLayout.h"

#include "app/resources/Resources.h"
#include "app/resources/SummaryIds.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::ScrollCode;

// The base units of the forms' "System" 8-point font on the two screens: 96 and 192 dpi.
constexpr ui::DialogBaseUnits kQvga{5, 10};
constexpr ui::DialogBaseUnits kVga{10, 19};

gdi::Rect ControlRect(int form, int id, const ui::DialogBaseUnits& base)
{
    RegisterJextoResources();
    const ui::DialogTemplate* t = ui::Resources::FindDialog(form);
    EXPECT_NE(t, nullptr);
    if (t)
        for (const ui::ControlTemplate& control : t->controls)
            if (control.id == id)
                return ui::DialogUnitsToPixels(control.units, base);
    ADD_FAILURE() << "no control " << id;
    return {};
}

ListRowLayout ListIn(int width, int height, const ui::DialogBaseUnits& base)
{
    std::array<gdi::Rect, kListRows> thumbnails;
    for (int row = 0; row < kListRows; ++row)
        thumbnails[row] = ControlRect(IDD_THUMBNAIL_LIST, IDC_LIST_THUMBNAIL[row], base);
    return CalcVisibleRows({0, 0, width, height}, thumbnails,
                           ControlRect(IDD_THUMBNAIL_LIST, IDC_LIST_SCROLLBAR, base));
}

TEST(SummaryLayoutTest, ListRowsFitTheClientAreaAtBothScreens)
{
    struct Case {
        ui::DialogBaseUnits base;
        int width, height;
        int rows;
        std::optional<int> moveRow3By;
        std::optional<gdi::Rect> scrollBar;
    } const cases[] = {
        // 96 dpi: rows end at 53 and 105, a pitch of 52; row 3 wants two pixels more.
        {kQvga, 240, 53, 0, std::nullopt, std::nullopt},
        {kQvga, 240, 54, 1, std::nullopt, gdi::Rect{226, 3, 238, 53}},
        {kQvga, 240, 105, 1, std::nullopt, gdi::Rect{226, 3, 238, 53}},
        {kQvga, 240, 106, 2, std::nullopt, gdi::Rect{226, 3, 238, 105}},
        {kQvga, 240, 159, 2, std::nullopt, gdi::Rect{226, 3, 238, 105}},
        {kQvga, 240, 160, 3, 52, gdi::Rect{226, 3, 238, 157}},
        {kQvga, 240, 268, 3, 52, gdi::Rect{226, 3, 238, 157}},
        // 192 dpi: rows end at 100 and 200.
        {kVga, 480, 200, 1, std::nullopt, gdi::Rect{453, 5, 478, 100}},
        {kVga, 480, 302, 2, std::nullopt, gdi::Rect{453, 5, 478, 200}},
        {kVga, 480, 303, 3, 100, gdi::Rect{453, 5, 478, 300}},
        {kVga, 480, 536, 3, 100, gdi::Rect{453, 5, 478, 300}},
    };
    for (const Case& c : cases) {
        const ListRowLayout layout = ListIn(c.width, c.height, c.base);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(layout.visibleRows, c.rows);
        EXPECT_EQ(layout.moveRow3By, c.moveRow3By);
        EXPECT_EQ(layout.scrollBar, c.scrollBar);
    }
}

TEST(SummaryLayoutTest, RowThreeMovesOnlyWhileItStillLiesOnRowTwo)
{
    const gdi::Rect t1{3, 3, 53, 53}, t2{3, 55, 53, 105}, moved{3, 107, 53, 157};
    const ListRowLayout again =
        CalcVisibleRows({0, 0, 240, 268}, {t1, t2, moved}, {226, 3, 238, 105});
    EXPECT_EQ(again.visibleRows, 3);
    EXPECT_EQ(again.moveRow3By, std::nullopt);
    EXPECT_EQ(again.scrollBar, (gdi::Rect{226, 3, 238, 157}));
}

TEST(SummaryLayoutTest, TheListStartsAtTheCurrentNoteWithoutEmptyRowsBelow)
{
    struct Case {
        std::optional<int> current;
        int count, rows, firstRow, expected;
    } const cases[] = {
        {9, 10, 3, 0, 7},
        {2, 10, 3, 0, 2},
        {0, 3, 3, 0, 0},
        {2, 3, 3, 0, 0},
        {std::nullopt, 10, 3, 5, 0},
        {5, 10, 2, 0, 5},
        {9, 10, 2, 0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListFirstRowForCurrent(c.current, c.count, c.rows, c.firstRow), c.expected)
            << c.count << " notes, current " << c.current.value_or(-1);
    // A new note moves the list to its last page.
    EXPECT_EQ(ListFirstRowAfterAppend(11, 3, 0), 8);
    EXPECT_EQ(ListFirstRowAfterAppend(3, 3, 0), 0);
}

TEST(SummaryLayoutTest, TheListScrollBarShowsOnlyWhenNotesAreHidden)
{
    EXPECT_EQ(ListScrollBar(10, 3, 7).maximum, 7);
    EXPECT_TRUE(ListScrollBar(10, 3, 7).shown);
    EXPECT_EQ(ListScrollBar(20, 2, 4).maximum, 18);
    EXPECT_FALSE(ListScrollBar(3, 3, 0).shown);
    EXPECT_FALSE(ListScrollBar(0, 3, 0).shown);
    // Without a row there is nothing to scroll through.
    EXPECT_FALSE(ListScrollBar(10, 0, 0).shown);
    // The bar's position is the first row: once more rows fit (the screen turned), the notes above
    // stay reachable and no row is left empty below.
    EXPECT_EQ(ListScrollBar(3, 3, 1).position, 0);
    EXPECT_EQ(ListScrollBar(20, 3, 18).position, 17);
    EXPECT_EQ(ListScrollBar(20, 3, 5).position, 5);
}

TEST(SummaryLayoutTest, ListScrollCodesStepOneNoteAndStayInTheRange)
{
    struct Case {
        ScrollCode code;
        int p, thumb;
        std::optional<int> expected;
    } const cases[] = {
        // Ten notes, three rows: positions 0 to 7.
        {ScrollCode::LineDown, 0, 0, 1},
        {ScrollCode::LineDown, 7, 0, 7},
        {ScrollCode::LineUp, 0, 0, std::nullopt},
        {ScrollCode::LineUp, 4, 0, 3},
        {ScrollCode::PageDown, 0, 0, 3},
        {ScrollCode::PageDown, 6, 0, 7},
        {ScrollCode::PageUp, 2, 0, 0},
        {ScrollCode::PageUp, 5, 0, 2},
        {ScrollCode::PageUp, 0, 0, std::nullopt},
        {ScrollCode::Bottom, 0, 0, 7},
        {ScrollCode::Top, 5, 0, 0},
        {ScrollCode::ThumbTrack, 0, 4, 4},
        {ScrollCode::ThumbPosition, 0, 6, 6},
        {ScrollCode::EndScroll, 3, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListScroll(c.code, c.p, c.thumb, 10, 3), c.expected)
            << static_cast<int>(c.code) << " from " << c.p;
}

TEST(SummaryLayoutTest, DeletingFromTheListNeverLeavesTheCurrentNoteUnderAnotherNotesNumber)
{
    using Action = ListCurrentAfterDelete::Action;
    struct Case {
        std::optional<int> current;
        int deleted, count;
        Action action;
        std::optional<int> next;
    } const cases[] = {
        {std::nullopt, 3, 10, Action::Keep, std::nullopt},
        {2, 5, 10, Action::Keep, std::nullopt},
        // Behind the deleted note: written first, then taken again one number lower.
        {7, 5, 10, Action::Renumber, 6},
        {6, 5, 10, Action::Renumber, 5},
        // The deleted note itself: the one after it takes its place, else the one before.
        {5, 5, 10, Action::Discard, 5},
        {9, 9, 10, Action::Discard, 8},
        {0, 0, 1, Action::Discard, std::nullopt},
    };
    for (const Case& c : cases) {
        const ListCurrentAfterDelete after =
            ListCurrentNoteAfterDelete(c.current, c.deleted, c.count);
        EXPECT_EQ(after.action, c.action) << c.current.value_or(-1) << " " << c.deleted;
        EXPECT_EQ(after.next, c.next) << c.current.value_or(-1) << " " << c.deleted;
    }
    // Notes 5, 6, 7 shown: 4, 5, 6 afterwards; the first page stays the first page.
    EXPECT_EQ(ListFirstRowAfterDelete(5), 4);
    EXPECT_EQ(ListFirstRowAfterDelete(0), 0);
}

MatrixLayout MatrixIn(gdi::Size client, const ui::DialogBaseUnits& base)
{
    const gdi::Rect cell = ControlRect(IDD_THUMBNAIL_MATRIX, IDC_MATRIX_CELL0, base);
    return LayoutCells(client, cell.GetSize(),
                       ControlRect(IDD_THUMBNAIL_MATRIX, IDC_MATRIX_SCROLLBAR, base));
}

TEST(SummaryLayoutTest, MatrixCellsFillRowsBesideTheScrollBarAtBothScreens)
{
    struct Case {
        ui::DialogBaseUnits base;
        gdi::Size client;
        int rows, columns, inUse;
        gdi::Rect scrollBar;
    } const cases[] = {
        // Four columns fit: the nine cells take rows of 4, 4 and 1, the bar stays beside the first.
        {kQvga, {240, 268}, 3, 4, 9, {205, 1, 218, 153}},
        {kVga, {480, 536}, 3, 4, 9, {405, 1, 430, 288}},
        {kQvga, {210, 268}, 3, 3, 9, {154, 1, 167, 153}},
        // Wide and low: four columns, two rows; cell 8 is not placed.
        {kQvga, {260, 150}, 2, 4, 8, {205, 1, 218, 102}},
        // One column: each cell starts a row while rows fit.
        {kQvga, {80, 268}, 5, 1, 5, {52, 1, 65, 255}},
    };
    for (const Case& c : cases) {
        const MatrixLayout layout = MatrixIn(c.client, c.base);
        SCOPED_TRACE(testing::Message() << c.client.width << "x" << c.client.height);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.CellsInUse(), c.inUse);
        EXPECT_EQ(layout.scrollBar, c.scrollBar);
        ASSERT_TRUE(layout.cells[0]);
        EXPECT_EQ(*layout.cells[0], (gdi::Point{1, 1}));
    }
    const MatrixLayout qvga = MatrixIn({210, 268}, kQvga);
    // 1-pixel gaps: the cells are 50 pixels square at 96 dpi.
    EXPECT_EQ(qvga.cells[4], (gdi::Point{52, 52}));
    EXPECT_EQ(qvga.cells[8], (gdi::Point{103, 103}));
    const MatrixLayout low = MatrixIn({260, 150}, kQvga);
    EXPECT_EQ(low.cells[8], std::nullopt);
}

TEST(SummaryLayoutTest, AMatrixTooNarrowForOneColumnShowsAndScrollsNothing)
{
    const MatrixLayout narrow = MatrixIn({60, 268}, kQvga);
    EXPECT_EQ(narrow.columns, 0);
    EXPECT_EQ(narrow.CellsInUse(), 0);
    const MatrixScroll scroll = MatrixScrollBar(narrow, 20, 5, 0);
    EXPECT_FALSE(scroll.bar.shown);
    EXPECT_EQ(MatrixScrollTo(narrow, scroll.bar, ScrollCode::LineDown, 0, 20), std::nullopt);
    EXPECT_EQ(MatrixScrollTo(narrow, scroll.bar, ScrollCode::Bottom, 0, 20), std::nullopt);
}

MatrixLayout Grid(int columns, int rows)
{
    MatrixLayout layout;
    layout.columns = columns;
    layout.rows = rows;
    return layout;
}

std::vector<int> Shown(const MatrixLayout& layout, int firstCell, int count)
{
    std::vector<int> notes;
    for (int i = 0; i < layout.CellsInUse() && firstCell + i < count; ++i)
        notes.push_back(firstCell + i);
    return notes;
}

TEST(SummaryLayoutTest, TheMatrixStartsAtTheCurrentNoteAndScrollsByRows)
{
    const MatrixLayout grid = Grid(3, 3);
    struct Case {
        int count;
        std::optional<int> current;
        int firstCell, position, maximum;
    } const cases[] = {
        {20, 0, 0, 0, 4},
        {20, 5, 5, 1, 4},
        {20, 15, 9, 3, 4},
        {10, 9, 3, 1, 1},
        {20, std::nullopt, 0, 0, 4},
    };
    for (const Case& c : cases) {
        const MatrixScroll s = MatrixScrollBar(grid, c.count, c.current, 0);
        SCOPED_TRACE(testing::Message() << c.count << " notes, current " << c.current.value_or(-1));
        EXPECT_TRUE(s.bar.shown);
        EXPECT_EQ(s.firstCell, c.firstCell);
        EXPECT_EQ(s.bar.position, c.position);
        EXPECT_EQ(s.bar.maximum, c.maximum);
    }
    EXPECT_EQ(Shown(grid, 3, 10), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(MatrixScrollBar(grid, 9, 0, 0).bar.shown);
    // A grid grown to hold every note (the screen turned) starts at the first one again.
    EXPECT_EQ(MatrixScrollBar(grid, 9, std::nullopt, 4).firstCell, 0);

    // Every scroll lands the first cell on a row: from note 5 one line up shows notes 0 to 8.
    const MatrixScroll at5 = MatrixScrollBar(grid, 20, 5, 0);
    const auto up = MatrixScrollTo(grid, at5.bar, ScrollCode::LineUp, 0, 20);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->firstCell, 0);
    const auto down =
        MatrixScrollTo(grid, MatrixScrollBar(grid, 20, 0, 0).bar, ScrollCode::LineDown, 0, 20);
    ASSERT_TRUE(down);
    EXPECT_EQ(Shown(grid, down->firstCell, 20), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Even a code that moves nothing puts the first cell on the bar's row.
    const auto end = MatrixScrollTo(grid, at5.bar, ScrollCode::EndScroll, 0, 20);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->firstCell, 3);
    // Bottom asks for row 6 and lands on 4, the end of the range: notes 12 to 19, the ninth cell empty.
    const auto bottom = MatrixScrollTo(grid, at5.bar, ScrollCode::Bottom, 0, 20);
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->bar.position, 4);
    EXPECT_EQ(Shown(grid, bottom->firstCell, 20).size(), 8u);

    const MatrixLayout wide = Grid(4, 2);
    EXPECT_EQ(wide.CellsInUse(), 8);
    EXPECT_EQ(MatrixScrollBar(wide, 20, 0, 0).bar.maximum, 3);
    EXPECT_EQ(MatrixScrollBar(wide, 21, 0, 0).bar.maximum, 4);
}

} // namespace
