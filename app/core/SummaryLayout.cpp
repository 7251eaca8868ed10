/*
 * Works out rows, cells and scroll positions for the two summary views from rectangles and counts
 * alone, keeping no state between calls. For the list, CalcVisibleRows gives the row count that
 * the other list functions take. For the matrix, LayoutCells must come first: its columns and rows
 * feed MatrixScrollBar, whose bar state MatrixScrollTo then moves. List positions count notes,
 * matrix positions count rows of cells.
 */
#include "app/core/SummaryLayout.h"

#include <algorithm>

// ---- The thumbnail list ----

ListRowLayout CalcVisibleRows(const gdi::Rect& client,
                              const std::array<gdi::Rect, kListRows>& thumbnails,
                              const gdi::Rect& scrollBar)
{
    ListRowLayout layout;
    const gdi::Rect& t1 = thumbnails[0];
    const gdi::Rect& t2 = thumbnails[1];
    const gdi::Rect& t3 = thumbnails[2];
    if (t1.bottom >= client.bottom)
        return layout;
    layout.visibleRows = 1;
    int bottom = t1.bottom;
    if (t2.bottom < client.bottom) {
        layout.visibleRows = 2;
        bottom = t2.bottom;
        const int pitch = t2.bottom - t1.bottom;
        // Row 3 needs two pixels more room than rows 1 and 2.
        if (t2.bottom + pitch < client.bottom - 2) {
            layout.visibleRows = 3;
            // Equal bottoms mean row 3 has not been moved yet. Once it has, a further call sets no
            // move, so the row is not shifted twice.
            if (t3.bottom == t2.bottom) {
                layout.moveRow3By = pitch;
                bottom = t3.bottom + pitch;
            } else {
                bottom = t3.bottom;
            }
        }
    }
    const int width = static_cast<int>(scrollBar.Width());
    layout.scrollBar = gdi::Rect{client.right - 2 - width, scrollBar.top, client.right - 2, bottom};
    return layout;
}

int ListFirstRowForCurrent(std::optional<int> current, int count, int visibleRows, int firstRow)
{
    if (!current)
        return 0;
    // Stops at the last full page: note 9 of 10 with three rows gives min(9, 7) = 7, which shows
    // notes 7 to 9.
    if (count > visibleRows)
        return std::min(*current, count - visibleRows);
    return firstRow;
}

int ListFirstRowAfterAppend(int count, int visibleRows, int firstRow)
{
    return count > visibleRows ? count - visibleRows : firstRow;
}

ScrollState ListScrollBar(int count, int visibleRows, int firstRow)
{
    if (visibleRows <= 0 || count <= visibleRows)
        return {};
    const int maximum = count - visibleRows;
    return {true, maximum, std::clamp(firstRow, 0, maximum)};
}

std::optional<int> ListScroll(ui::ScrollCode code, int p, int thumb, int count, int visibleRows)
{
    // The steps aim at the last note, the bar's range stops them at the last page.
    const std::optional<int> target =
        ui::NextScrollPosition(code, p, thumb, {1, visibleRows, count - 1});
    if (!target)
        return std::nullopt;
    // With ten notes and three rows, Bottom aims at 9 and is cut to 7 here.
    return std::clamp(*target, 0, std::max(0, count - visibleRows));
}

int ListFirstRowAfterDelete(int firstRow)
{
    return firstRow > 0 ? firstRow - 1 : 0;
}

ListCurrentAfterDelete ListCurrentNoteAfterDelete(std::optional<int> current, int deleted,
                                                  int count)
{
    using Action = ListCurrentAfterDelete::Action;
    if (!current || *current < deleted)
        return {};
    if (*current > deleted)
        return {Action::Renumber, *current - 1};
    ListCurrentAfterDelete result{Action::Discard, std::nullopt};
    // The count is the one before the deletion. Deleting 5 of 10 keeps number 5, now held by the
    // old note 6; deleting 9 of 10 falls back to 8; deleting the sole note leaves none.
    if (deleted + 1 < count)
        result.next = deleted;
    else if (deleted > 0)
        result.next = deleted - 1;
    return result;
}

// ---- The thumbnail matrix ----

int MatrixLayout::CellsInUse() const
{
    // Four columns by three rows make 12 places, yet there are nine cells to fill them.
    return std::min(kMatrixCells, columns * rows);
}

MatrixLayout LayoutCells(gdi::Size client, gdi::Size cell, const gdi::Rect& scrollBar)
{
    MatrixLayout layout;
    int x = 1;
    int y = 1;
    const int barWidth = static_cast<int>(scrollBar.Width());
    gdi::Rect bar{scrollBar.left, 1, scrollBar.right, scrollBar.bottom};
    const int w = cell.width;
    const int h = cell.height;
    for (std::optional<gdi::Point>& placed : layout.cells) {
        if (barWidth + x + w + 2 >= client.width) {
            // No room for another row: the cell stays unplaced, and as x and y do not change, the
            // cells after it end up here too.
            if (y + 2 * (h + 1) >= client.height)
                continue;
            ++layout.rows;
            x = 1;
            y += h + 1;
        }
        placed = gdi::Point{x, y};
        bar.left = x + w + 1;
        bar.right = bar.left + barWidth;
        bar.bottom = y + h;
        // Counted on the first row alone. If even the first cell has to wrap, columns stays 0, and
        // CellsInUse then reports 0.
        if (layout.rows == 1)
            ++layout.columns;
        x += w + 1;
    }
    // When the last row is not full the bar would stand inside the grid, right of the last cell:
    // it goes beside the first row, the widest, instead.
    if (layout.columns > 0) {
        bar.left = 1 + layout.columns * (w + 1);
        bar.right = bar.left + barWidth;
    }
    layout.scrollBar = bar;
    return layout;
}

namespace {

int CeilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

MatrixScroll MatrixScrollBar(const MatrixLayout& layout, int count, std::optional<int> current,
                             int firstCell)
{
    const int n = layout.CellsInUse();
    MatrixScroll result;
    result.firstCell = firstCell;
    // Without a column nothing is shown, so there is nothing to scroll to either.
    if (n == 0 || count <= n) {
        result.firstCell = 0;
        return result;
    }
    const int columns = layout.columns;
    result.bar.shown = true;
    // With 20 notes in a 3 by 3 grid, 11 do not fit, which takes 4 more rows.
    result.bar.maximum = CeilDiv(count - n, columns);
    if (current) {
        // The current note goes into the first cell here even off a row boundary: note 5 of 20
        // gives first cell 5 and position 1.
        if (*current <= count - n) {
            result.firstCell = *current;
        } else {
            int first = 0;
            // Near the end, steps by whole rows until the note is in sight: note 15 with nine
            // cells goes 0, 3, 6, 9. The early return for n == 0 guarantees columns is above 0, so
            // the loop ends.
            while (first + n <= *current)
                first += columns;
            result.firstCell = first;
        }
    }
    result.bar.position = std::clamp(result.firstCell / columns, 0, result.bar.maximum);
    return result;
}

std::optional<MatrixScroll> MatrixScrollTo(const MatrixLayout& layout, const ScrollState& bar,
                                           ui::ScrollCode code, int thumb, int count)
{
    const int columns = layout.columns;
    if (columns <= 0)
        return std::nullopt;
    // The steps aim at the row of the last note (the bar's range narrows that) and page by the
    // rows in sight.
    const std::optional<int> target =
        ui::NextScrollPosition(code, bar.position, thumb, {1, layout.rows, count / columns});
    MatrixScroll result;
    result.bar = bar;
    if (target)
        result.bar.position = std::clamp(*target, 0, bar.maximum);
    // Computed even without a target, which brings an uneven first cell back to its row: from cell
    // 5 at position 1, three columns give cell 3.
    result.firstCell = result.bar.position * columns;
    return result;
}
