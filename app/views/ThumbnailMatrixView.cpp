/*
 * Shows a page of note thumbnails in a grid and keeps it in step with a scroll bar. An initial or
 * screen-change update first lays out the cells, then sets the scroll bar, then fills the cells;
 * each step uses the layout or first cell the one before it stored, so the order matters.
 * Scrolling keeps the layout and only refills the cells, and a tap posts the cell's note number to
 * the frame.
 */
#include "app/views/ThumbnailMatrixView.h"

#include "app/document/JextoDoc.h"
#include "app/services/JextoMessages.h"
#include "app/document/UpdateHints.h"
#include "app/resources/SummaryIds.h"
#include "app/views/NoteButtons.h"
#include "app/views/SummaryFrame.h"

#include "Shared/Note.h"

#include <algorithm>
#include <memory>

CThumbnailMatrixView::CThumbnailMatrixView(CJextoDoc& doc, SummaryFrame* frame)
    : ui::FormView(IDD_THUMBNAIL_MATRIX), m_doc(doc), m_frame(frame)
{
    for (int i = 0; i < kMatrixCells; ++i) {
        auto cell = std::make_unique<CThumbnailButton>(m_doc);
        m_cells[i] = cell.get();
        // The form takes ownership here; the pointer kept in m_cells does not own the button.
        BindControl(IDC_MATRIX_CELL0 + i, std::move(cell));
        MapCommand(IDC_MATRIX_CELL0 + i, [this, i] { OnCell(i); });
    }
}

CThumbnailMatrixView::~CThumbnailMatrixView() = default;

CThumbnailButton* CThumbnailMatrixView::GetCell(int i) const
{
    return i >= 0 && i < kMatrixCells ? m_cells[i] : nullptr;
}

int CThumbnailMatrixView::NoteCount() const
{
    return m_doc.CountNotes();
}

void CThumbnailMatrixView::OnInitialUpdate()
{
    m_scrollBar = GetControlAs<ui::ScrollBarControl>(IDC_MATRIX_SCROLLBAR);
    // Needs the scroll bar found just above: without it the layout and the bar update return
    // early.
    OnUpdate(nullptr, HINT_INITIAL_UPDATE, nullptr);
    SetScrollSizes({});
    if (m_scrollBar)
        m_scrollBar->SetFocus();
}

void CThumbnailMatrixView::OnUpdate(ui::View*, int hint, ui::UpdateObject*)
{
    if (hint != HINT_INITIAL_UPDATE && hint != HINT_SCREEN_CHANGED)
        return;
    LayoutCells();
    UpdateMatrixScrollBar();
    FillCells();
}

void CThumbnailMatrixView::LayoutCells()
{
    if (!m_scrollBar || !m_cells[0])
        return;
    // The leading :: picks the free function; the bare name would find this member.
    m_layout = ::LayoutCells(ClientSize(), m_cells[0]->RectInParent().GetSize(),
                             m_scrollBar->RectInParent());
    // A cell with no place in the layout stays where it is; FillCells hides it.
    for (int i = 0; i < kMatrixCells; ++i)
        if (m_layout.cells[i])
            m_cells[i]->Move(
                gdi::Rect::FromSize(*m_layout.cells[i], m_cells[i]->RectInParent().GetSize()));
    m_scrollBar->Move(m_layout.scrollBar);
}

void CThumbnailMatrixView::UpdateMatrixScrollBar()
{
    if (!m_scrollBar)
        return;
    std::optional<int> current;
    if (!m_doc.HasNoNotes())
        if (Note* note = m_doc.GetCurrentNote())
            current = note->GetRecordIndex();
    // The old first cell goes in and the new one comes out, so the fill that follows must come
    // later.
    const MatrixScroll scroll = MatrixScrollBar(m_layout, NoteCount(), current, m_nFirstCell);
    m_nFirstCell = scroll.firstCell;
    m_bar = scroll.bar;
    m_scrollBar->Show(m_bar.shown);
    if (m_bar.shown) {
        m_scrollBar->SetRange(0, m_bar.maximum);
        m_scrollBar->SetPosition(m_bar.position);
    }
}

void CThumbnailMatrixView::FillCells()
{
    const int count = NoteCount();
    const int inUse = m_layout.CellsInUse();
    // Made for all the cells before they paint rather than by each cell's first paint: stored
    // together, the rest of a large note file moves once instead of once per cell.
    m_cells[0]->StoreMissingThumbnailsOf(m_nFirstCell, std::min(inUse, count - m_nFirstCell));
    for (int i = 0; i < kMatrixCells; ++i) {
        // With 9 cells in use, first cell 15 and 20 notes, cells 0 to 4 show notes 15 to 19 and
        // the other four are hidden.
        if (i < inUse && m_nFirstCell + i < count) {
            m_cells[i]->SetNoteIndex(m_nFirstCell + i);
            m_cells[i]->Refresh();
        } else {
            m_cells[i]->Show(false);
        }
    }
}

void CThumbnailMatrixView::OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar)
{
    if (&bar != m_scrollBar)
        return;
    // The control's own position is taken over first, as it may have moved since m_bar was stored.
    m_bar.position = bar.Position();
    const auto scrolled = MatrixScrollTo(m_layout, m_bar, code, position, NoteCount());
    if (!scrolled)
        return;
    m_bar = scrolled->bar;
    bar.SetPosition(m_bar.position);
    m_nFirstCell = scrolled->firstCell;
    FillCells();
}

void CThumbnailMatrixView::OnFocusChange(bool gained)
{
    ui::FormView::OnFocusChange(gained);
    if (gained && m_scrollBar)
        m_scrollBar->SetFocus();
}

void CThumbnailMatrixView::OnCell(int i)
{
    // Posted rather than called, so the switch is not made inside the button's own command.
    // Without a frame a tap does nothing.
    if (m_frame)
        m_frame->PostToFrame({JextoMessages().switchNote, m_cells[i]->GetNoteIndex(), 0, nullptr});
}
