/*
 * Shows a document's notes in a fixed set of control rows that slides over the record numbers, and
 * carries out what the user does on a row. The constructors bind the controls and map their
 * commands; after that, m_nFirstRow and m_nVisibleRows decide which record a row stands for, and
 * UpdateListScrollBar and FillRows bring the scroll bar and the rows in line with them. The base
 * class covers layout, scrolling and deletion, while the derived class adds alarm buttons and the
 * editing commands. Edits and deletions may hit the record that the document's current note holds,
 * so that note is written, discarded or reloaded in step with them.
 */
#include "app/views/ThumbnailListView.h"

#include "app/dialogs/TextDialogs.h"
#include "app/document/JextoDoc.h"
#include "app/services/JextoMessages.h"
#include "app/document/NoteFileMessages.h"
#include "app/document/UpdateHints.h"
#include "app/resources/SummaryIds.h"
#include "app/services/CanvasHost.h"
#include "app/views/NoteButtons.h"
#include "app/views/SummaryFrame.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A list action may change, renumber or take away the current note: the caption shows its alarm.
void CaptionFollowsCurrentNote(SummaryFrame* frame, CJextoDoc& doc)
{
    if (frame)
        frame->SetAlarmCaption(!doc.HasNoNotes() ? doc.GetCurrentNote() : nullptr);
}

std::string CannotDeleteText(const StoreProblem& problem)
{
    // The reason lands in mid-sentence, so it has to read as a clause without a closing full stop.
    return "The note could not be deleted because " + NoteFileProblemReason(problem) +
           ", so it is still in the list. Try again later.";
}

} // namespace

// ---- CThumbnailListView ----

CThumbnailListView::CThumbnailListView(int templateId, CJextoDoc& doc, SummaryFrame* frame)
    : ui::FormView(templateId), m_doc(doc), m_frame(frame)
{
    for (int i = 0; i < kListRows; ++i) {
        auto title = std::make_unique<CTitleButton>(m_doc);
        auto thumbnail = std::make_unique<CThumbnailButton>(m_doc);
        auto text = std::make_unique<CTextButton>(m_doc);
        auto bin = std::make_unique<CDeleteButton>();
        // The plain pointers are taken before the moves below empty the unique_ptrs. They only
        // observe the controls, whose ownership goes to BindControl.
        m_title[i] = title.get();
        m_thumbnail[i] = thumbnail.get();
        m_text[i] = text.get();
        m_delete[i] = bin.get();
        BindControl(IDC_LIST_TITLE[i], std::move(title));
        BindControl(IDC_LIST_THUMBNAIL[i], std::move(thumbnail));
        BindControl(IDC_LIST_TEXT[i], std::move(text));
        BindControl(IDC_LIST_DELETE[i], std::move(bin));
        // The row number is captured by value, and the note is looked up when the command arrives,
        // so the mapping stays valid while the rows scroll over other notes.
        MapCommand(IDC_LIST_DELETE[i], [this, i] { OnDeleteRow(i); });
    }
}

CThumbnailListView::~CThumbnailListView() = default;

// A row outside 0 to kListRows - 1 gives null, here and in the three getters that follow.
CDeleteButton* CThumbnailListView::GetDeleteButton(int i) const
{
    return i >= 0 && i < kListRows ? m_delete[i] : nullptr;
}

CThumbnailButton* CThumbnailListView::GetThumbnailButton(int i) const
{
    return i >= 0 && i < kListRows ? m_thumbnail[i] : nullptr;
}

CTitleButton* CThumbnailListView::GetTitleButton(int i) const
{
    return i >= 0 && i < kListRows ? m_title[i] : nullptr;
}

CTextButton* CThumbnailListView::GetTextButton(int i) const
{
    return i >= 0 && i < kListRows ? m_text[i] : nullptr;
}

// Nothing is cached: the notes are counted again on every call, so FillRows and DeleteNoteAt keep
// the number in a local.
int CThumbnailListView::NoteCount() const
{
    return m_doc.CountNotes();
}

// Maps a row to its record number, or to -1 when the row has nothing to show. With m_nFirstRow 4,
// three visible rows and 6 notes, rows 0 and 1 give 4 and 5, and row 2 gives -1 because 6 is past
// the last note. After the first -1 the later rows give -1 too, which FillRows relies on.
int CThumbnailListView::RowNote(int i, int count) const
{
    const int n = m_nFirstRow + i;
    return i >= 0 && i < m_nVisibleRows && n < count ? n : -1;
}

std::vector<ui::Window*> CThumbnailListView::RowControls(int i) const
{
    return {m_thumbnail[i], m_title[i], m_text[i], m_delete[i]};
}

void CThumbnailListView::OnInitialUpdate()
{
    // Has to come before OnUpdate: CalcVisibleRows and UpdateListScrollBar return at once while
    // this pointer is null.
    m_scrollBar = GetControlAs<ui::ScrollBarControl>(IDC_LIST_SCROLLBAR);
    // The rows are the view's whole content: the form itself never scrolls.
    SetScrollSizes({});
    OnUpdate(nullptr, HINT_INITIAL_UPDATE, nullptr);
}

void CThumbnailListView::OnUpdate(ui::View*, int hint, ui::UpdateObject*)
{
    if (hint == HINT_INITIAL_UPDATE) {
        // The number of visible rows is settled first, because EnsureCurrentVisible computes the
        // first row from it.
        CalcVisibleRows();
        EnsureCurrentVisible();
    } else if (hint == HINT_SCREEN_CHANGED) {
        CalcVisibleRows();
    } else if (hint == NOTE_SMALL || hint == NOTE_LARGE) {
        m_nFirstRow = ListFirstRowAfterAppend(NoteCount(), m_nVisibleRows, m_nFirstRow);
    }
    // Runs for every hint, since it also replaces m_nFirstRow with the position that ListScrollBar
    // works out for the present note count.
    UpdateListScrollBar();
}

void CThumbnailListView::CalcVisibleRows()
{
    if (!m_scrollBar)
        return;
    // The three rectangles are listed by hand and RowControls(2) below names the third row, so a
    // change of kListRows has to be carried through here as well.
    const std::array<gdi::Rect, kListRows> thumbnails{m_thumbnail[0]->RectInParent(),
                                                      m_thumbnail[1]->RectInParent(),
                                                      m_thumbnail[2]->RectInParent()};
    // The leading :: picks the free function that does the arithmetic; without it the name would
    // find this member.
    const ListRowLayout layout =
        ::CalcVisibleRows(ClientRect(), thumbnails, m_scrollBar->RectInParent());
    m_nVisibleRows = layout.visibleRows;
    // The shift is relative to where the controls stand now. Because the rectangles are measured
    // afresh on each call, a later call starts from the moved position.
    if (layout.moveRow3By)
        for (ui::Window* control : RowControls(2))
            control->Move(control->RectInParent().Offset({0, *layout.moveRow3By}));
    if (layout.scrollBar)
        m_scrollBar->Move(*layout.scrollBar);
}

void CThumbnailListView::EnsureCurrentVisible()
{
    // Stays empty when there is no current note, which leaves ListFirstRowForCurrent to choose
    // without one.
    std::optional<int> current;
    if (!m_doc.HasNoNotes())
        if (Note* note = m_doc.GetCurrentNote())
            current = note->GetRecordIndex();
    m_nFirstRow = ListFirstRowForCurrent(current, NoteCount(), m_nVisibleRows, m_nFirstRow);
}

void CThumbnailListView::UpdateListScrollBar()
{
    if (!m_scrollBar)
        return;
    const ScrollState bar = ListScrollBar(NoteCount(), m_nVisibleRows, m_nFirstRow);
    // Taken over even when the bar is to be hidden, so the rows start at a position that fits the
    // note count.
    m_nFirstRow = bar.position;
    m_scrollBar->Show(bar.shown);
    if (bar.shown) {
        m_scrollBar->SetRange(0, bar.maximum);
        m_scrollBar->SetPosition(m_nFirstRow);
    }
}

void CThumbnailListView::FillRows()
{
    // Counting walks the note file: once per refill. Each row reads its note once for its missing
    // thumbnail and all its captions, in record order, which the store reaches without going back
    // to the start.
    const int count = NoteCount();
    // The current note's row is the document's note itself: a copy of it read here would write its
    // record back without the thumbnail stored through the document when it is destroyed.
    Note* current = !m_doc.HasNoNotes() ? m_doc.GetCurrentNote() : nullptr;
    // Owns the copies until the method ends, while read merely borrows them along with the
    // document's current note.
    std::array<std::unique_ptr<Note>, kListRows> notes;
    std::vector<Note*> read;
    for (int i = 0; RowNote(i, count) >= 0; ++i) {
        const int n = RowNote(i, count);
        if (current && current->GetRecordIndex() == n) {
            read.push_back(current);
            continue;
        }
        notes[i] = m_doc.GetNoteList().LoadNote(static_cast<uint16_t>(n));
        // A failed load still takes its place as a null entry, which keeps read[i] the note of row
        // i.
        read.push_back(notes[i].get());
    }
    // The thumbnails the rows lack are made before they paint and stored together, so the rest of
    // a large note file moves once rather than once per row.
    m_thumbnail[0]->StoreMissingThumbnailsOf(m_nFirstRow, read);
    for (int i = 0; i < kListRows; ++i) {
        const int n = RowNote(i, count);
        if (n < 0) {
            // The qualified call yields the base's own four controls; the derived class hides its
            // alarm button in FillRowCaptions.
            for (ui::Window* control : CThumbnailListView::RowControls(i))
                control->Show(false);
            FillRowCaptions(i, nullptr);
            continue;
        }
        Note* note = read[static_cast<size_t>(i)];
        m_thumbnail[i]->SetNoteIndex(n);
        m_thumbnail[i]->Refresh();
        m_text[i]->SetNoteIndex(n);
        m_text[i]->UpdateCaption(note);
        m_title[i]->SetNoteIndex(n);
        m_title[i]->UpdateCaption(note);
        m_delete[i]->SetNoteIndex(n);
        m_delete[i]->ShowAndRedraw();
        // Comes last, because the derived FillRowCaptions takes the row's visibility and note
        // number from the thumbnail button set up above.
        FillRowCaptions(i, note);
    }
}

void CThumbnailListView::OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar)
{
    if (&bar != m_scrollBar)
        return;
    const std::optional<int> target =
        ListScroll(code, bar.Position(), position, NoteCount(), m_nVisibleRows);
    if (!target)
        return;
    bar.SetPosition(*target);
    // Read back from the bar instead of taken from target, so the rows follow the position the bar
    // really holds.
    m_nFirstRow = bar.Position();
    FillRows();
}

// Runs to its end even when the deletion was refused or failed, so the focus goes to the scroll
// bar in those cases too.
void CThumbnailListView::OnDeleteRow(int i)
{
    DeleteNoteAt(m_delete[i]->GetNoteIndex());
    CaptionFollowsCurrentNote(m_frame, m_doc);
    UpdateListScrollBar();
    if (m_scrollBar)
        m_scrollBar->SetFocus();
}

void CThumbnailListView::DeleteNoteAt(int n)
{
    NoteList& notes = m_doc.GetNoteList();
    uint16_t index = 0;
    {
        // This copy serves the checks alone. It is destroyed at the end of the block, before the
        // record is deleted, because a Note can write its record back on destruction and would
        // then hit a number that is gone or belongs to another note.
        std::unique_ptr<Note> note = notes.LoadNote(static_cast<uint16_t>(n));
        if (!note)
            return;
        // Tested ahead of the question, so the user is not asked to confirm a deletion that would
        // be refused anyway.
        if (!note->IsUnlocked()) {
            ui::ShowMessage("This note is locked and cannot be deleted without unlocking it");
            return;
        }
        if (notes.LoadSettings().ConfirmDelete != 0 &&
            ui::ShowMessage("Are you sure you want to delete this note?",
                            device::MessageButtons::YesNo) != device::MessageAnswer::Yes)
            return;
        index = note->GetRecordIndex();
    }
    // Counted before the deletion, so a count of 1 below means that the last note has just gone
    // and the list is empty.
    const int count = NoteCount();
    if (!DeleteRecordKeepingCurrent(index, count))
        return;
    if (count <= 1)
        m_doc.ResetCurrentNote(0);
    if (m_frame)
        m_frame->ScheduleNextAlarm();
    m_nFirstRow = ListFirstRowAfterDelete(m_nFirstRow);
    FillRows();
}

// Deletes record n and leaves the document with a matching current note; false means the record
// was not deleted. Say note 5 is current and note 2 is deleted: note 5 is written and released
// first, the record moves down to 4, and it is then loaded under its new number. The count must be
// the one from before the deletion.
bool CThumbnailListView::DeleteRecordKeepingCurrent(int n, int count)
{
    NoteList& notes = m_doc.GetNoteList();
    Note* current = m_doc.HasNoNotes() ? nullptr : m_doc.GetCurrentNote();
    std::optional<int> currentIndex;
    if (current)
        currentIndex = current->GetRecordIndex();
    const ListCurrentAfterDelete after = ListCurrentNoteAfterDelete(currentIndex, n, count);
    using Action = ListCurrentAfterDelete::Action;
    // A note behind the deleted one is written while its number is still its own.
    if (after.action == Action::Renumber && !m_doc.FreeCurrentNote())
        return false;
    if (!notes.DeleteRecord(static_cast<uint16_t>(n))) {
        // The numbers have not moved after a failed deletion, so the released note is loaded again
        // under its old index. This needs Renumber to be chosen only when there was a current
        // note.
        if (after.action == Action::Renumber)
            m_doc.SetCurrentNote(notes.LoadNote(static_cast<uint16_t>(*currentIndex)));
        ui::ShowMessage(CannotDeleteText(notes.Problem()));
        return false;
    }
    if (after.action == Action::Keep)
        return true;
    // The current note is the deleted one. Its changes are dropped before SetCurrentNote replaces
    // it, so it cannot write itself into the record that now has its number; waiting until the
    // deletion has succeeded keeps unsaved changes when it fails.
    if (after.action == Action::Discard)
        current->DiscardChanges();
    m_doc.SetCurrentNote(after.next ? notes.LoadNote(static_cast<uint16_t>(*after.next)) : nullptr);
    return true;
}

// ---- CJextoThumbnailListView ----

CJextoThumbnailListView::CJextoThumbnailListView(CJextoDoc& doc, CanvasHost& host,
                                                 SummaryFrame* frame)
    : CThumbnailListView(IDD_THUMBNAIL_LIST, doc, frame), m_host(host)
{
    // The base constructor has already bound the other controls and mapped the delete commands, so
    // just the alarm buttons and the remaining commands are added.
    for (int i = 0; i < kListRows; ++i) {
        auto alarm = std::make_unique<CAlarmButton>(m_doc);
        m_alarm[i] = alarm.get();
        BindControl(IDC_LIST_ALARM[i], std::move(alarm));
        MapCommand(IDC_LIST_ALARM[i], [this, i] { OnAlarmButton(i); });
        MapCommand(IDC_LIST_TEXT[i], [this, i] { OnText(i); });
        MapCommand(IDC_LIST_THUMBNAIL[i], [this, i] { OnThumbnail(i); });
        MapCommand(IDC_LIST_TITLE[i], [this, i] { OnTitle(i); });
    }
}

CJextoThumbnailListView::~CJextoThumbnailListView() = default;

CAlarmButton* CJextoThumbnailListView::GetAlarmButton(int i) const
{
    return i >= 0 && i < kListRows ? m_alarm[i] : nullptr;
}

std::vector<ui::Window*> CJextoThumbnailListView::RowControls(int i) const
{
    std::vector<ui::Window*> controls = CThumbnailListView::RowControls(i);
    controls.push_back(m_alarm[i]);
    return controls;
}

void CJextoThumbnailListView::OnInitialUpdate()
{
    CThumbnailListView::OnInitialUpdate();
    UpdateListScrollBar();
    FocusScrollBar();
}

void CJextoThumbnailListView::OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object)
{
    // The base settles the first row and the visible rows, which FillRows then reads; the reverse
    // order would fill the rows for the old position.
    CThumbnailListView::OnUpdate(sender, hint, object);
    FillRows();
}

void CJextoThumbnailListView::FillRowCaptions(int i, Note* note)
{
    // The alarm button goes with the row the base filled, or hid.
    if (!GetThumbnailButton(i)->IsVisible()) {
        m_alarm[i]->Show(false);
        return;
    }
    m_alarm[i]->SetNoteIndex(GetThumbnailButton(i)->GetNoteIndex());
    m_alarm[i]->UpdateCaption(note);
}

void CJextoThumbnailListView::OnFocusChange(bool gained)
{
    CThumbnailListView::OnFocusChange(gained);
    if (gained)
        FocusScrollBar();
}

void CJextoThumbnailListView::FocusScrollBar()
{
    if (ui::ScrollBarControl* bar = GetScrollBar())
        bar->SetFocus();
}

void CJextoThumbnailListView::OnThumbnail(int i)
{
    // The view does not switch notes itself: the row's note number travels to the frame in the
    // message, and without a frame a tap has no effect.
    if (m_frame)
        m_frame->PostToFrame(
            {JextoMessages().switchNote, GetThumbnailButton(i)->GetNoteIndex(), 0, nullptr});
}

void CJextoThumbnailListView::OnTitle(int i)
{
    EditNoteTitle(GetTitleButton(i)->GetNoteIndex());
    // Editing the current note replaces its Note object, so the frame is handed the new one.
    CaptionFollowsCurrentNote(m_frame, m_doc);
    FocusScrollBar();
}

void CJextoThumbnailListView::OnText(int i)
{
    EditNoteText(GetTextButton(i)->GetNoteIndex());
    CaptionFollowsCurrentNote(m_frame, m_doc);
    FocusScrollBar();
}

void CJextoThumbnailListView::OnAlarmButton(int i)
{
    if (m_frame) {
        NoteList& notes = m_doc.GetNoteList();
        // A note that cannot be read leaves the current note as it is: the alarm is set on the
        // note the user tapped or on none.
        std::unique_ptr<Note> note =
            notes.LoadNote(static_cast<uint16_t>(m_alarm[i]->GetNoteIndex()));
        if (note && m_doc.FreeCurrentNote()) {
            m_doc.SetCurrentNote(std::move(note));
            // Follows SetCurrentNote because the call names no note: the tapped note has to be the
            // current one by then.
            m_frame->OnSetAlarm();
        }
    }
    // By now the loaded note has either moved into the document or been destroyed with the block,
    // so no spare copy is open while the rows are read. The refill also happens when no alarm
    // could be set.
    FillRows();
    CaptionFollowsCurrentNote(m_frame, m_doc);
    FocusScrollBar();
}

namespace {

// Edits one text of note n in the dialog, on a copy of the note loaded for it. When note n is the
// document's current note, that note is written first and taken again afterwards, so it neither
// writes its old text back later nor shows it.
void EditListNoteString(CJextoDoc& doc, int n, CBodyTextDialog& dialog, NoteElementTag tag,
                        const char* failure)
{
    NoteList& notes = doc.GetNoteList();
    const uint16_t index = static_cast<uint16_t>(n);
    Note* current = doc.HasNoNotes() ? nullptr : doc.GetCurrentNote();
    // Worked out before FreeCurrentNote, after which the current pointer is no longer used.
    const bool isCurrent = current && current->GetRecordIndex() == index;
    // If the current note cannot be written, the dialog never opens and the note stays in place.
    if (isCurrent && !doc.FreeCurrentNote())
        return;
    std::unique_ptr<Note> note = notes.LoadNote(index);
    if (note) {
        // A note without this text opens the dialog empty.
        dialog.SetText(device::ToUtf8(note->GetNoteString(tag).value_or(u"")));
        if (dialog.DoModal() == ui::kDialogOk) {
            const std::u16string text = device::ToUtf16(dialog.GetText());
            // Saving is tried only once the string was accepted. If either step fails, the changes
            // are discarded, so the copy cannot store on destruction what the user is told was not
            // stored.
            if (!note->SetNoteString(tag, std::u16string_view(text)) || !note->SaveRecord()) {
                note->DiscardChanges();
                ui::ShowMessage(failure);
            }
        }
        // Destroyed before the reload below, so that anything it still writes is in the record
        // when the current note is read again.
        note.reset();
    }
    // Also needed after a cancelled dialog or a failed load, because the current note was released
    // above in those cases too.
    if (isCurrent)
        doc.SetCurrentNote(notes.LoadNote(index));
}

} // namespace

void CJextoThumbnailListView::EditNoteTitle(int n)
{
    // Handed on as a CBodyTextDialog, so one routine serves both the title and the text.
    CNoteTitleDialog dialog(m_host);
    EditListNoteString(m_doc, n, dialog, NoteElementTag::NoteTitle,
                       "The note's title could not be stored, so the note keeps the title it "
                       "had. Try again later.");
    FillRows();
}

void CJextoThumbnailListView::EditNoteText(int n)
{
    CBodyTextDialog dialog(m_host);
    EditListNoteString(m_doc, n, dialog, NoteElementTag::BodyText,
                       "The note's text could not be stored, so the note keeps the text it "
                       "had. Try again later.");
    // Refills after a cancelled or failed edit as well, so the rows show what the records hold.
    FillRows();
}
