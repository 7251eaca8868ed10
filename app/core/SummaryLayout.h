// Where the summary views put their rows and cells and which notes they show, apart from any
// window: the rows of the thumbnail list that fit, the grid of the thumbnail matrix, the first note
// shown for the current note, and where each scroll code leads. The views feed in their controls'
// rectangles and paint the answer.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/ui/ScrollCode.h"

#include <array>
#include <optional>

// ---- The thumbnail list ----
inline constexpr int kListRows = 3;

struct ListRowLayout {
    int visibleRows = 0;
    // Row 3 still lies on row 2, as the form places it: move its buttons down by this much.
    std::optional<int> moveRow3By;
    // The scroll bar's new rectangle; none when not even row 1 fits.
    std::optional<gdi::Rect> scrollBar;
};
// thumbnails: the thumbnail buttons of rows 1 to 3 in the view's client coordinates.
ListRowLayout CalcVisibleRows(const gdi::Rect& client,
                              const std::array<gdi::Rect, kListRows>& thumbnails,
                              const gdi::Rect& scrollBar);

// The first row for the current note at the view's start: row 1 shows it unless rows would be left
// empty at the bottom; no current note goes back to the first note.
int ListFirstRowForCurrent(std::optional<int> current, int count, int visibleRows, int firstRow);
// After a new note was appended: the last page.
int ListFirstRowAfterAppend(int count, int visibleRows, int firstRow);

struct ScrollState {
    bool shown = false;
    int maximum = 0; // the range is 0 ... maximum
    int position = 0;
};
// The list's scroll bar: shown only when there are more notes than rows, and never without a row.
// Its position is the first row from then on: the first note once the bar hides (after the screen
// changed, rows before the first could not be reached any more), never leaving rows empty below.
ScrollState ListScrollBar(int count, int visibleRows, int firstRow);
// The first row after a scroll code at first row p (thumb: where the thumb was dragged); none when
// the code changes nothing. The answer is already kept within the scroll bar's range.
std::optional<int> ListScroll(ui::ScrollCode code, int p, int thumb, int count, int visibleRows);

// After the list deleted a note: the first row moves up by one, whichever row went.
int ListFirstRowAfterDelete(int firstRow);

// What becomes of the document's current note when the list deletes note `deleted`: the deleted
// note itself is dropped unsaved and the note now in its place (else the one before) becomes
// current; a note behind it is written first and taken again under its new number, one less; a
// note before it stays as it is. A note is never written under a number that another note took.
struct ListCurrentAfterDelete {
    enum class Action { Keep, Discard, Renumber } action = Action::Keep;
    // Discard and Renumber: the number of the note to make current once the record is gone; none
    // when the file is then empty.
    std::optional<int> next;
};
ListCurrentAfterDelete ListCurrentNoteAfterDelete(std::optional<int> current, int deleted,
                                                  int count);

// ---- The thumbnail matrix ----
inline constexpr int kMatrixCells = 9;

struct MatrixLayout {
    int rows = 1;
    int columns = 0;
    // The new top-left corner of each cell; none: left where it is (it does not fit).
    std::array<std::optional<gdi::Point>, kMatrixCells> cells;
    gdi::Rect scrollBar;
    // Cells in use: at most nine, none when not even one fits on the first row.
    int CellsInUse() const;
};
// client: the view's client size; cell: the size of every cell; scrollBar: its window rectangle.
MatrixLayout LayoutCells(gdi::Size client, gdi::Size cell, const gdi::Rect& scrollBar);

struct MatrixScroll {
    ScrollState bar;
    int firstCell = 0;
};
// The grid's scroll bar and first cell for the note count and the current note; the first note
// when every note fits (or none shows), so none is left out of reach once the bar hides.
MatrixScroll MatrixScrollBar(const MatrixLayout& layout, int count, std::optional<int> current,
                             int firstCell);
// The first cell after a scroll code on a bar in state `bar`: always on a row boundary afterwards;
// none when the grid has no column, so nothing scrolls.
std::optional<MatrixScroll> MatrixScrollTo(const MatrixLayout& layout, const ScrollState& bar,
                                           ui::ScrollCode code, int thumb, int count);
