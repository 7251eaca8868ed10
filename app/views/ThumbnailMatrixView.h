// The thumbnail matrix: up to nine thumbnails of the notes in record order, as many columns and
// rows as fit beside the scroll bar, which moves the grid one row of notes at a time. A tap on a
// cell shows that note in the note view.
#pragma once

#include "app/core/SummaryLayout.h"

#include "platform/ui/FormView.h"

#include <array>

class CJextoDoc;
class CThumbnailButton;
class SummaryFrame;

class CThumbnailMatrixView : public ui::FormView {
public:
    // A tapped cell opens its note on the frame; none, and the matrix stands alone.
    // REQUIRES: the document, and the frame when given, outlive the view.
    explicit CThumbnailMatrixView(CJextoDoc& doc, SummaryFrame* frame = nullptr);
    ~CThumbnailMatrixView() override;

    // Cell i (0-8), or null.
    CThumbnailButton* GetCell(int i) const;
    int FirstCell() const { return m_nFirstCell; }
    const MatrixLayout& Layout() const { return m_layout; }

    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object) override;
    void OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar) override;
    // The focus given to the view goes on to its scroll bar, whose keys step the grid.
    void OnFocusChange(bool gained) override;

private:
    CJextoDoc& GetJextoDocument() const { return m_doc; }
    int NoteCount() const;
    void LayoutCells();
    void UpdateMatrixScrollBar();
    void FillCells();
    void OnCell(int i);

    std::array<CThumbnailButton*, kMatrixCells> m_cells{};
    CJextoDoc& m_doc;
    SummaryFrame* m_frame;
    ui::ScrollBarControl* m_scrollBar = nullptr;
    MatrixLayout m_layout;
    ScrollState m_bar;
    int m_nFirstCell = 0;
};
