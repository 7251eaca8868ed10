// The thumbnail list: the notes one to a row in record order, at most three rows at a time, each
// row its note's thumbnail, title, body text, alarm time and a waste bin; the view's own scroll bar
// steps one note at a time. CThumbnailListView lays the rows out, scrolls and deletes;
// CJextoThumbnailListView adds the alarm buttons and gives the row buttons their actions.
#pragma once

#include "app/core/SummaryLayout.h"

#include "platform/ui/FormView.h"

#include <array>
#include <vector>

class CAlarmButton;
class CanvasHost;
class SummaryFrame;
class CDeleteButton;
class CJextoDoc;
class Note;
class CTextButton;
class CThumbnailButton;
class CTitleButton;

class CThumbnailListView : public ui::FormView {
public:
    // The frame hears of the rows' actions; none, and a list stands alone.
    // REQUIRES: the document, and the frame when given, outlive the view.
    CThumbnailListView(int templateId, CJextoDoc& doc, SummaryFrame* frame);
    ~CThumbnailListView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object) override;
    void OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar) override;

    // The first row shows the current note unless rows would stay empty at the bottom.
    virtual void EnsureCurrentVisible();
    // Deletes note n after the lock and the user's confirmation allow it.
    virtual void DeleteNoteAt(int n);
    virtual void FillRows();
    virtual void UpdateListScrollBar();

    // The buttons of row i (0: row 1), or null.
    CDeleteButton* GetDeleteButton(int i) const;
    CThumbnailButton* GetThumbnailButton(int i) const;
    CTitleButton* GetTitleButton(int i) const;
    CTextButton* GetTextButton(int i) const;
    ui::ScrollBarControl* GetScrollBar() const { return m_scrollBar; }
    int VisibleRows() const { return m_nVisibleRows; }
    int FirstRow() const { return m_nFirstRow; }

protected:
    CJextoDoc& GetJextoDocument() const { return m_doc; }
    int NoteCount() const;
    void CalcVisibleRows();
    // Row i's note number among count notes, or -1 when the row shows none.
    int RowNote(int i, int count) const;
    // Every control of row i, for moving the row as a whole; the derived class adds its own.
    virtual std::vector<ui::Window*> RowControls(int i) const;
    // After row i was filled with note (read once for the row) or hidden (null): the captions the
    // derived class adds.
    virtual void FillRowCaptions(int, Note*) {}

    CJextoDoc& m_doc;
    SummaryFrame* m_frame;

private:
    void OnDeleteRow(int i);
    // Deletes record n and keeps the document's current note on its own record; false when the
    // record is still there.
    bool DeleteRecordKeepingCurrent(int n, int count);

    ui::ScrollBarControl* m_scrollBar = nullptr;
    std::array<CTitleButton*, kListRows> m_title{};
    std::array<CThumbnailButton*, kListRows> m_thumbnail{};
    std::array<CTextButton*, kListRows> m_text{};
    std::array<CDeleteButton*, kListRows> m_delete{};
    int m_nVisibleRows = 0;
    int m_nFirstRow = 0;
};

class CJextoThumbnailListView : public CThumbnailListView {
public:
    // The title and text dialogs raise the host's input panel.
    // REQUIRES: the host outlives the view.
    CJextoThumbnailListView(CJextoDoc& doc, CanvasHost& host, SummaryFrame* frame = nullptr);
    ~CJextoThumbnailListView() override;

    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object) override;
    // The form and its buttons paint themselves.
    void OnDraw(ui::Painter&) override {}
    // The focus given to the view goes on to its scroll bar, whose keys step the list.
    void OnFocusChange(bool gained) override;

    CAlarmButton* GetAlarmButton(int i) const;

protected:
    std::vector<ui::Window*> RowControls(int i) const override;
    void FillRowCaptions(int i, Note* note) override;

private:
    void OnThumbnail(int i);
    void OnTitle(int i);
    void OnText(int i);
    void OnAlarmButton(int i);
    void EditNoteTitle(int n);
    void EditNoteText(int n);
    void FocusScrollBar();

    CanvasHost& m_host;
    std::array<CAlarmButton*, kListRows> m_alarm{};
};
