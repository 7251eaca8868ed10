// What the two summary views share for now: the notes laid out in cells (one column of rows for the
// list, a grid for the matrix), each cell painted in its note's colour with its title, and a tap on
// a cell asks the frame to show that note. Every cell loads its note by number and lets it go at
// once: only the document keeps a note.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/ui/View.h"

class CJextoDoc;

// The cell of note `index` when `columns` cells of cellSize fill each row.
gdi::Rect SummaryCellRect(int index, int columns, gdi::Size cellSize);
// The note under a point, or -1.
int SummaryCellAt(gdi::Point point, int columns, gdi::Size cellSize, int noteCount);

class CSummaryView : public ui::ScrollView {
public:
    ~CSummaryView() override;

    int NoteCount() const;
    gdi::Rect CellRect(int index) const { return SummaryCellRect(index, m_columns, CellSize()); }

    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object) override;
    void OnSize(gdi::Size client) override;
    void OnDraw(ui::Painter& painter) override;
    void OnPenDown(gdi::Point p) override;

protected:
    CSummaryView(int columns, int rowDesignHeight);
    CJextoDoc* GetJextoDocument() const;
    gdi::Size CellSize() const;
    void LayOut();

private:
    int m_columns;
    int m_rowDesignHeight; // 0: square cells
};
