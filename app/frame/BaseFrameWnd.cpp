#include "app/frame/BaseFrameWnd.h"

#include "app/core/CommandBars.h"
#include "app/core/NoteCommands.h"
#include "app/dialogs/PictureMenuItem.h"
#include "app/document/JextoDoc.h"
#include "app/services/JextoMessages.h"
#include "app/document/NoteFileMessages.h"
#include "app/services/ProgramServices.h"
#include "app/resources/ResourceIds.h"
#include "app/views/NoteView.h"
#include "app/views/ScreenResolution.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"

#include <string>
#include <utility>

namespace {

// Deleting or clearing a note: a locked note refuses with its message; the preferences may ask
// for a Yes first.
bool MayEmpty(Note& note, const NoteSettings& settings, const char* lockedText,
              const char* question)
{
    // The lock is tested before the preference, so a locked note is refused without being asked
    // about, even when confirmation is off.
    if (note.IsUnlocked() == 0) {
        ui::ShowMessage(lockedText);
        return false;
    }
    // With ConfirmDelete at 0 the left side already decides and no box opens; otherwise any answer
    // but Yes keeps the note.
    return settings.ConfirmDelete == 0 ||
           ui::ShowMessage(question, device::MessageButtons::YesNo) == device::MessageAnswer::Yes;
}

} // namespace

CBaseFrameWnd::CBaseFrameWnd(ProgramServices& services, CJextoDoc& doc)
    : m_services(services), m_doc(doc)
{
    MapNoteCommand(ID_NOTE_CLEAR, [this] { OnNoteClear(); });
    MapNoteCommand(ID_NOTE_NEWSMALL, [this] { OnNoteNewsmall(); });
    MapNoteCommand(ID_NOTE_SEND, [this] { OnNoteSend(); });
    // Each handler takes its own copy of id, since the loop variable is gone when the command
    // arrives.
    for (int id : kColourMenuCommands)
        MapNoteCommand(id, [this, id] { OnInkColour(id); });
    for (int id : kPenMenuCommands)
        MapNoteCommand(id, [this, id] { OnPenTool(id); });
    MapNoteCommand(ID_NOTE_NEWLARGE, [this] { OnNoteNewlarge(); });

    const JextoMessageIds& messages = JextoMessages();
    // Mapped plainly, without FinishTextEntry: of the registered messages here, newNoteFromNewMenu
    // alone ends a text edit first.
    MapMessage(messages.switchNote, [this](ui::Message& m) { return OnSwitchNote(m); });
    MapNoteMessage(messages.newNoteFromNewMenu,
                   [this](ui::Message& m) { return OnNewNoteFromNewMenu(m); });
    MapMessage(messages.newNoteFromCapture,
               [this](ui::Message& m) { return OnNewNoteFromCapture(m); });
    MapMessage(messages.capture, [this](ui::Message& m) { return OnCapture(m); });
    MapMessage(messages.showNoteView, [this](ui::Message& m) { return OnShowNoteView(m); });
    MapMessage(messages.resetViewAfterLaunchedWithSip,
               [this](ui::Message& m) { return OnResetViewAfterLaunchedWithSip(m); });
}

CBaseFrameWnd::~CBaseFrameWnd() = default;

void CBaseFrameWnd::MapNoteCommand(int id, std::function<void()> handler)
{
    MapCommand(id, [this, handler = std::move(handler)] {
        FinishTextEntry();
        handler();
    });
}

void CBaseFrameWnd::MapNoteCommandRange(int first, int last, std::function<void(int id)> handler)
{
    MapCommandRange(first, last, [this, handler = std::move(handler)](int id) {
        FinishTextEntry();
        handler(id);
    });
}

void CBaseFrameWnd::MapNoteMessage(ui::MessageId id, std::function<int64_t(ui::Message&)> handler)
{
    MapMessage(id, [this, handler = std::move(handler)](ui::Message& message) {
        FinishTextEntry();
        return handler(message);
    });
}

void CBaseFrameWnd::FinishTextEntry()
{
    // The cast gives null when no view is active or the active one is of another kind, so commands
    // run there without this step.
    auto* view = dynamic_cast<CNoteView*>(GetActiveView());
    if (view && view->IsTextEditOpen())
        view->EndTextEdit();
}

void CBaseFrameWnd::MissingDeclaration(const char* operation)
{
    ui::ShowMessage(std::string("Missing declaration of ") + operation +
                    "() in class dervied from CBaseFrameWnd");
}

// ---- The frame's own operations: bodies for a frame that does not give them ----

int CBaseFrameWnd::NewNoteFromPicture(std::unique_ptr<ui::MessageObject>, gdi::Size)
{
    // The picture came in by unique_ptr, so it is released when this body returns.
    return 0;
}

// Answers 0 without a message box, as the picture body above does; the bodies below name the
// operation that lacks an override.
int CBaseFrameWnd::CaptureScreenToNote(int64_t, int64_t)
{
    return 0;
}

void CBaseFrameWnd::SetPenButtonBitmap()
{
    MissingDeclaration("SetPenButtonBitmap");
}

void CBaseFrameWnd::NewNote(int)
{
    MissingDeclaration("NewNote");
}

int CBaseFrameWnd::CreateNoteControlBars()
{
    MissingDeclaration("CreateNoteControlBars");
    return 0;
}

int CBaseFrameWnd::CreateThumbnailListControlBars()
{
    MissingDeclaration("CreateThumbnailListControlBars");
    return 0;
}

void CBaseFrameWnd::RemoveControlBars()
{
    MissingDeclaration("RemoveControlBars");
}

void CBaseFrameWnd::SetColourButtonBitmap()
{
    MissingDeclaration("SetColourButtonBitmap");
}

void CBaseFrameWnd::SwitchToNote(int, ViewKind)
{
    MissingDeclaration("SwitchToNote");
}

void CBaseFrameWnd::ShowCurrentNote(ViewKind)
{
    MissingDeclaration("ShowCurrentNote");
}

// ---- Views ----

ui::View* CBaseFrameWnd::SwapToView(std::unique_ptr<ui::View> view)
{
    // Ownership passes on here and view is empty afterwards; only the returned pointer may be
    // used, and callers still have to expect null.
    ui::View* shown = ui::FrameWindow::SwapToView(std::move(view));
    if (!shown)
        ui::ShowMessage("CBaseFrameWnd::SwapToView() - added view is not a window");
    return shown;
}

// Returns 1 only when the record was deleted. Each refusal or failure returns 0, so a caller can
// tell whether the alarms must be scheduled again.
int CBaseFrameWnd::DeleteCurrentNote()
{
    Note* note = m_doc.GetCurrentNote();
    if (!note)
        return 0;
    NoteList& notes = m_doc.GetNoteList();
    if (!MayEmpty(*note, notes.LoadSettings(),
                  "This note is locked and cannot be deleted, tap the lock icon to unlock",
                  "Are you sure you want to delete this note?"))
        return 0;
    // Index, generation and changed state are taken now because the note must not be touched after
    // FreeCurrentNote.
    const uint16_t index = note->GetRecordIndex();
    const uint32_t readIn = note->Generation();
    const uint16_t count = notes.CountRecords();
    const bool stored = note->IsChanged();
    // A note whose changes cannot be stored stays (the document has said so).
    if (!m_doc.FreeCurrentNote())
        return 0;
    // Freeing the note may have met a different file. The generation is compared before
    // DeleteRecord, because the same index there would be somebody else's note; DeleteRecord gets
    // readIn too, for a replacement noticed only then.
    const bool stale = notes.FileGeneration() != readIn;
    if (stale || !notes.DeleteRecord(index, readIn)) {
        // Another file in place: nothing of it is deleted, and it is what shows from now on. The
        // store of a changed note has told the user already.
        const bool replaced = stale || notes.Problem().kind == StoreProblem::Kind::Replaced;
        // The replacement box is left out only if stale and stored are both true. An unchanged
        // note (stored false) had no store to report it, and a replacement found by DeleteRecord
        // (stale false) came after the store.
        if (!replaced)
            ui::ShowMessage(
                CannotDeleteNoteText(m_doc.Host().GetNoteFileDevicePath(), notes.Problem()));
        else if (!stale || !stored)
            ui::ShowMessage(ReplacedNoteFileText(m_doc.Host().GetNoteFileDevicePath(),
                                                 ReplacedNote::Unchanged));
        // The current note was freed above, so one is loaded again at the same index. The view is
        // switched only if the generation differs from readIn; after a plain failure it stays.
        m_doc.SetCurrentNote(notes.LoadNote(index));
        if (notes.FileGeneration() != readIn)
            ShowCurrentNote(VIEW_NOTE);
        return 0;
    }
    // count is from before the deletion, while LoadNote reads the file after it. With no note left
    // to follow, the document is reset instead.
    if (const std::optional<uint16_t> next = NoteAfterDelete(index, count))
        m_doc.SetCurrentNote(notes.LoadNote(*next));
    else
        m_doc.ResetCurrentNote(0);
    return 1;
}

void CBaseFrameWnd::ShowCurrentNoteWaiting()
{
    ui::WaitCursor wait;
    ShowCurrentNote(VIEW_NOTE);
}

// ---- Registered messages ----

int64_t CBaseFrameWnd::OnSwitchNote(ui::Message& message)
{
    // The wait cursor lasts until the handler returns, so it covers the whole switch. The cast
    // below keeps the low 16 bits: 65537 would switch to note 1.
    ui::WaitCursor wait;
    // Note numbers are 16 bits in the note file.
    SwitchToNote(static_cast<uint16_t>(message.wParam), VIEW_NOTE);
    return 0;
}

int64_t CBaseFrameWnd::OnShowNoteView(ui::Message&)
{
    ShowCurrentNoteWaiting();
    return 0;
}

int64_t CBaseFrameWnd::OnNewNoteFromNewMenu(ui::Message&)
{
    OnNoteNewsmall();
    return 0;
}

int64_t CBaseFrameWnd::OnNewNoteFromCapture(ui::Message& message)
{
    // Width and height travel apart, so no screen is too wide for them.
    return NewNoteFromPicture(std::move(message.object),
                              {static_cast<int>(message.wParam), static_cast<int>(message.lParam)});
}

int64_t CBaseFrameWnd::OnCapture(ui::Message& message)
{
    return CaptureScreenToNote(message.wParam, message.lParam);
}

int64_t CBaseFrameWnd::OnResetViewAfterLaunchedWithSip(ui::Message&)
{
    m_services.SetLaunchedWithSip(true);
    m_services.LowerInputPanel();
    return 0;
}

// ---- Commands ----

void CBaseFrameWnd::OnNoteNewsmall()
{
    // The preference wins over the command: with LargeNotes set, the small-note command makes a
    // large note, and so does the New menu message that comes through here.
    const bool large = m_doc.GetNoteList().LoadSettings().LargeNotes != 0;
    NewNote(large ? NOTE_LARGE : NOTE_SMALL);
}

void CBaseFrameWnd::OnNoteNewlarge()
{
    NewNote(NOTE_LARGE);
}

void CBaseFrameWnd::OnNoteClear()
{
    Note* note = m_doc.GetCurrentNote();
    if (!note)
        return;
    if (!MayEmpty(*note, m_doc.GetNoteList().LoadSettings(),
                  "This note is locked and cannot be cleared, tap the lock icon to unlock",
                  "Are you sure you want to clear this note?"))
        return;
    // The alarm goes with the rest of the note.
    m_doc.ClearCurrentNote();
    // The title is set after clearing, so the clear cannot take it away. It goes through the
    // pointer fetched earlier, which relies on ClearCurrentNote keeping the same Note object.
    SetNoteTitleToTimestamp(*note);
}

void CBaseFrameWnd::OnInkColour(int command)
{
    const std::optional<uint16_t> colour = InkColourOfCommand(command);
    if (!colour)
        return;
    // SetColourButtonBitmap is given no colour, so the document must hold the new one before the
    // call.
    m_doc.SetInkColour(*colour);
    SetColourButtonBitmap();
}

void CBaseFrameWnd::OnPenTool(int command)
{
    const std::optional<uint16_t> tool = PenToolOfCommand(command);
    if (!tool)
        return;
    m_doc.SetPenTool(*tool);
    SetPenButtonBitmap();
}

// ---- The pen and colour pop-ups ----

std::optional<gdi::Size> CBaseFrameWnd::OnMeasureMenuItem(const ui::MenuItem& item)
{
    // The same test stands in OnDrawMenuItem; the two must agree, or an item would be measured
    // here and drawn elsewhere.
    if (!IsPictureMenuItem(item.command))
        return std::nullopt;
    // Width and height are worked out apart, each from the pixel density of its own direction.
    return gdi::Size{PictureMenuItemSide(GetLogPixelsX()), PictureMenuItemSide(GetLogPixelsY())};
}

bool CBaseFrameWnd::OnDrawMenuItem(ui::Painter& painter, const ui::MenuItem& item,
                                   const gdi::Rect& rect, bool selected)
{
    if (!IsPictureMenuItem(item.command))
        return false;
    return DrawBitmapMenuItem(painter, item, rect, selected);
}

bool CBaseFrameWnd::DrawBitmapMenuItem(ui::Painter& painter, const ui::MenuItem& item,
                                       const gdi::Rect& rect, bool selected)
{
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    return ::DrawBitmapMenuItem(painter, item, rect, selected);
}

void CBaseFrameWnd::OnDestroy()
{
    // The views come first, so that what they still pass to the note is there when the document
    // makes its last store.
    m_doc.UpdateViewsSaveNote();
    m_doc.StoreAtTheEnd();
}
