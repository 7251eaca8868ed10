/*
 * Shows the document's notes as a scrolling grid of coloured, titled cells and turns a tap into a
 * request to the main frame. Painting and hit testing share the column count and CellSize(), so a
 * tap finds the cell that was drawn there. The cell size follows the client width, so the scroll
 * range is worked out again after a resize as well as after certain document updates. Without a
 * document of the expected type the note count is zero and the view stays white.
 */
#include "app/SummaryView.h"

#include "app/JextoDoc.h"
#include "app/JextoMessages.h"
#include "app/ScreenBitmap.h"

#include "Shared/Note.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/Application.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <string>

// Cells fill row by row: with three columns, index 5 lies in column 2 of row 1, both counted from
// zero.
gdi::Rect SummaryCellRect(int index, int columns, gdi::Size cellSize)
{
    columns = std::max(1, columns);
    return gdi::Rect::FromSize(
        {(index % columns) * cellSize.width, (index / columns) * cellSize.height}, cellSize);
}

// The inverse of SummaryCellRect; the point must be in the scrolled content's coordinates, not the
// window's.
int SummaryCellAt(gdi::Point point, int columns, gdi::Size cellSize, int noteCount)
{
    columns = std::max(1, columns);
    // Integer division rounds towards zero, so a slightly negative coordinate would otherwise
    // count as column or row 0.
    if (point.x < 0 || point.y < 0 || cellSize.width <= 0 || cellSize.height <= 0)
        return -1;
    const int column = point.x / cellSize.width;
    // The cell width is rounded down, which can leave a strip on the right: a client 242 wide with
    // three columns has 80-pixel cells, and x = 240 would give column 3.
    if (column >= columns)
        return -1;
    const int index = point.y / cellSize.height * columns + column;
    return index < noteCount ? index : -1;
}

CSummaryView::CSummaryView(int columns, int rowDesignHeight)
    : m_columns(columns), m_rowDesignHeight(rowDesignHeight)
{
}

CSummaryView::~CSummaryView() = default;

CJextoDoc* CSummaryView::GetJextoDocument() const
{
    return dynamic_cast<CJextoDoc*>(GetDocument());
}

int CSummaryView::NoteCount() const
{
    CJextoDoc* doc = GetJextoDocument();
    return doc ? doc->CountNotes() : 0;
}

// Both sides are at least 1, so a client area without width does not lead to a division by zero in
// the hit test.
gdi::Size CSummaryView::CellSize() const
{
    const int width = std::max(1, ClientSize().width / std::max(1, m_columns));
    const int height =
        m_rowDesignHeight > 0 ? gdi::ScaleToDpi(m_rowDesignHeight, ui::LogPixelsY()) : width;
    return {width, std::max(1, height)};
}

void CSummaryView::LayOut()
{
    // Rounds up so that a partly filled last row can be scrolled to: 10 notes in three columns
    // need 4 rows.
    const int rows = (NoteCount() + m_columns - 1) / std::max(1, m_columns);
    SetScrollSizes({ClientSize().width, rows * CellSize().height});
}

void CSummaryView::OnInitialUpdate()
{
    LayOut();
}

void CSummaryView::OnUpdate(ui::View*, int hint, ui::UpdateObject*)
{
    // These hints also renew the scroll range; other hints just repaint.
    if (hint == HINT_INITIAL_UPDATE || hint == HINT_SCREEN_CHANGED || hint == NOTE_SMALL ||
        hint == NOTE_LARGE)
        LayOut();
    Invalidate();
}

void CSummaryView::OnSize(gdi::Size client)
{
    ui::ScrollView::OnSize(client);
    LayOut();
}

void CSummaryView::OnDraw(ui::Painter& painter)
{
    painter.FillRect(painter.ClipBox(), {255, 255, 255});
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    const DisplayInfo display{ui::kDisplayBitsPerPixel, ui::LogPixelsX()};
    const int fontHeight = gdi::ScaleToDpi(11, ui::LogPixelsY());
    const int count = NoteCount();
    for (int i = 0; i < count; ++i) {
        const gdi::Rect cell = CellRect(i);
        // Skipping cells outside the clip box comes before the load, so scrolling or a small
        // repaint does not load notes that are not drawn.
        if (cell.Intersect(painter.ClipBox()).IsEmpty())
            continue;
        std::unique_ptr<Note> note = doc->GetNoteList().LoadNote(static_cast<uint16_t>(i));
        const gdi::Colour colour = NoteColour(note ? note->GetColour() : 0, display);
        const gdi::Rect inner{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
        painter.FillRect(inner, colour);
        painter.FrameRect(inner, {0, 0, 0});
        // Stays as the caption when the note cannot be loaded or has no title; it counts from 1,
        // the index from 0.
        std::string caption = "Note " + std::to_string(i + 1);
        if (note) {
            if (auto title = note->GetNoteString(NoteElementTag::NoteTitle);
                title && !title->empty())
                caption = device::ToUtf8(*title);
        }
        painter.DrawText(caption, {inner.left + 4, inner.top, inner.right - 4, inner.bottom},
                         ui::TextAlign::Left, {0, 0, 0}, fontHeight);
    }
}

void CSummaryView::OnPenDown(gdi::Point p)
{
    // The pen position is relative to the window, so the scroll offset is added before the cell is
    // looked up.
    const int index = SummaryCellAt(p + GetScrollPosition(), m_columns, CellSize(), NoteCount());
    if (index < 0)
        return;
    ui::Application* app = ui::Application::Current();
    if (ui::FrameWindow* frame = app ? app->MainFrame() : nullptr)
        frame->Post({JextoMessages().switchNote, index, 0, nullptr});
}
