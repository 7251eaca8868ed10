/*
 * Shows the current note's drawing in a scrolling window and carries pixels, colours, voice and
 * typed text between the note, the canvas and the screen. OnInitialUpdate has to run first, since
 * it settles the base size and makes the canvas that the other methods check for. Document hints
 * come in through OnUpdate, and OnDraw paints from the canvas bitmap. Typed text passes from
 * BeginTextEdit through InsertTextAtCaret or the keyboard to EndTextEdit, which commits it to the
 * canvas and the note. Methods that need the note ask Current() each time instead of keeping it.
 */
#include "app/views/JextoBaseView.h"

#include "app/core/NoteCommands.h"
#include "app/core/VoiceScratchFile.h"
#include "app/document/JextoDoc.h"
#include "app/document/UpdateHints.h"
#include "app/views/JextoTextEdit.h"

#include "Shared/NoteList.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"

CJextoBaseView::CJextoBaseView(CJextoDoc& doc, CanvasHost& host) : m_doc(doc), m_host(host)
{
}
// Defined here because the header only declares JextoTextEdit, and destroying m_textEdit needs the
// complete type.
CJextoBaseView::~CJextoBaseView() = default;

std::optional<CurrentNote> CJextoBaseView::Current() const
{
    Note* note = m_doc.GetCurrentNote();
    if (!note)
        return std::nullopt;
    return CurrentNote{*note, m_doc.GetNoteList().LoadSettings(), m_doc.BitmapModeWord()};
}

// Comes from the document's host, as the view's own m_host is a CanvasHost and offers no scratch
// file.
VoiceScratchFile& CJextoBaseView::VoiceFile() const
{
    return m_doc.Host().GetVoiceScratchFile();
}

// A snapshot: after a scroll, a resize or a move of the window it has to be taken again.
InkViewport CJextoBaseView::Viewport() const
{
    const gdi::Point scroll = GetScrollPosition();
    const gdi::Size client = ClientSize();
    const gdi::Point origin = ClientToScreen({0, 0});
    return {scroll, client.width, client.height, origin};
}

// ---- The framework's ----

void CJextoBaseView::OnInitialUpdate()
{
    ui::WaitCursor wait;
    SetScrollSizes({});
    // MakeCanvas opens the font from m_defaultFont, so this has to come before it.
    CaptureDefaultFont();

    const gdi::Size client = ClientSize();
    const DisplayInfo display = m_host.GetDisplayInfo();
    NoteBaseSize& base = m_host.GetNoteBaseSize();
    // With the input panel up and no size to go by, the frame makes a new view once it is down.
    if (!base.TakeInitialClientSize(client.width, client.height, m_host.IsInputPanelUp(),
                                    display.dpi))
        return;
    MakeCanvas();

    // Only a store without notes gets a new one. When notes exist but none is current, the branch
    // after this one shows a blank drawing, so a failed load does not add a note.
    if (!m_doc.GetCurrentNote() && m_doc.CountNotes() == 0) {
        StartWithoutNote();
        return;
    }
    auto current = Current();
    if (!current) {
        // A note that would not load: a blank drawing that is never stored anywhere.
        ResizeNoteBitmap(base.Width(), base.Height());
        return;
    }
    ApplyBackgroundColour();
    ApplyInkPens();
    if (m_canvas->StartWithNote(*current, VoiceFile()))
        ScrollToBitmapSize();
}

// The text font may be missing afterwards, which is why BeginTextEdit and CommitTextEdit test
// TextFont() before using it.
void CJextoBaseView::MakeCanvas()
{
    m_canvas = std::make_unique<NoteCanvas>(m_host.GetDisplayInfo(), m_host.GetNoteBaseSize());
    m_canvas->SetWindow(this);
    m_canvas->SetTextFont(gdi::Font::Open(m_defaultFont).font);
}

// Creates the first note, makes it current and stores a blank drawing in it. When the note cannot
// be created there is still a bitmap to show, but no current note, so SaveNoteBitmap stores
// nothing.
void CJextoBaseView::StartWithoutNote()
{
    CJextoDoc& doc = m_doc;
    const NoteBaseSize& base = m_host.GetNoteBaseSize();
    uint16_t index = StoreRecord::kNoRecord;
    std::unique_ptr<Note> note = doc.GetNoteList().CreateNote(index);
    if (!note) {
        ResizeNoteBitmap(base.Width(), base.Height());
        return;
    }
    note->SetColour(doc.GetNoteList().LoadSettings().NewNoteColour);
    SetNoteTitleToTimestamp(*note);
    // The document takes ownership here. The calls below reach the note through Current(), so none
    // of them would have any effect before this line.
    doc.SetCurrentNote(std::move(note));
    // The scratch file may hold a recording from before; storing would read it into the new note.
    SaveVoiceToTempFile();
    ApplyInkPens();
    ApplyBackgroundColour();
    SetNoteScrollSizes({base.Width(), base.Height()});
    ResizeNoteBitmap(base.Width(), base.Height());
    if (doc.GetNoteList().LoadSettings().TimestampNew)
        WriteTimestampText();
    // Comes after the timestamp so that the stored drawing includes it.
    SaveNoteBitmap();
}

void CJextoBaseView::OnUpdate(ui::View*, int hint, ui::UpdateObject*)
{
    switch (hint) {
    case HINT_CLEAR_NOTE:
        ClearNoteBitmap();
        break;
    case HINT_SHOW_NOTE:
        if (auto current = Current(); current && m_canvas) {
            if (m_canvas->ShowNote(*current, VoiceFile()))
                ScrollToBitmapSize();
        }
        break;
    case HINT_PEN_CHANGED:
        ApplyInkPens();
        break;
    case HINT_SCREEN_CHANGED:
        OnScreenSizeChanged();
        break;
    default:
        break;
    }
}

// Paints the clipped part of the drawing, then up to two strips beyond it. With a clip of 0,0 to
// 300,400 and a 240 x 320 drawing, the pixels cover 0,0 to 240,320, the right strip 240,0 to
// 300,400 and the lower strip 0,320 to 240,400. The right strip takes the corner, so the two do
// not overlap.
void CJextoBaseView::OnDraw(ui::Painter& painter)
{
    if (!m_canvas)
        return;
    const gdi::Dib& bitmap = m_canvas->NoteBitmap();
    const gdi::Rect clip = painter.ClipBox();
    const gdi::Rect drawing{0, 0, bitmap.Width(), bitmap.Height()};
    const gdi::Rect part = clip.Intersect(drawing);
    if (!part.IsEmpty())
        painter.DrawPixels(bitmap, part, part.TopLeft(), m_screenCopy);
    // A window larger than the note shows the note's colour beyond it.
    const gdi::Colour background = m_canvas->GetBackgroundColour();
    painter.FillRect(
        gdi::Rect{std::max(clip.left, drawing.right), clip.top, clip.right, clip.bottom},
        background);
    painter.FillRect(gdi::Rect{clip.left, std::max(clip.top, drawing.bottom),
                               std::min(clip.right, drawing.right), clip.bottom},
                     background);
}

void CJextoBaseView::SetNoteScrollSizes(gdi::Size total)
{
    SetScrollSizes(total);
}

void CJextoBaseView::ScrollToBitmapSize()
{
    SetNoteScrollSizes({GetNoteBitmapWidth(), GetNoteBitmapHeight()});
}

// ---- The note bitmap ----

int CJextoBaseView::GetNoteBitmapWidth() const
{
    return m_canvas ? m_canvas->GetNoteBitmapWidth() : 0;
}

int CJextoBaseView::GetNoteBitmapHeight() const
{
    return m_canvas ? m_canvas->GetNoteBitmapHeight() : 0;
}

gdi::Colour CJextoBaseView::GetBackgroundColour() const
{
    return m_canvas ? m_canvas->GetBackgroundColour() : gdi::White;
}

gdi::Colour CJextoBaseView::GetInkColour() const
{
    return m_canvas ? m_canvas->GetInkColour() : gdi::Black;
}

void CJextoBaseView::ResizeNoteBitmap(int width, int height)
{
    if (m_canvas)
        m_canvas->ResizeNoteBitmap(width, height);
}

void CJextoBaseView::ClearNoteBitmap()
{
    if (m_canvas)
        m_canvas->ClearNoteBitmap();
}

// Needs both a canvas and a current note; the canvas keeps its former background otherwise.
void CJextoBaseView::ApplyBackgroundColour()
{
    auto current = Current();
    if (m_canvas && current)
        m_canvas->SelectBackground(current->note.GetColour());
}

// The pens depend on the note's colour as well as on the preferences, so a change of either calls
// for this.
void CJextoBaseView::ApplyInkPens()
{
    auto current = Current();
    if (m_canvas && current)
        m_canvas->ApplyInkPens(current->preferences, current->note.GetColour());
}

void CJextoBaseView::LoadNoteBitmap()
{
    auto current = Current();
    if (m_canvas && current)
        m_canvas->LoadNoteBitmap(*current);
}

void CJextoBaseView::SaveNoteBitmap()
{
    if (!m_canvas)
        return;
    // The open edit's text is not in the drawing until it is committed, so storing first would
    // leave it out of the stored pixels.
    if (IsTextEditOpen())
        EndTextEdit();
    if (auto current = Current())
        m_canvas->SaveNoteBitmap(current->note, current->bitmapMode);
}

void CJextoBaseView::SaveVoiceToTempFile()
{
    if (auto current = Current())
        VoiceFile().SaveVoiceToTempFile(current->note);
}

void CJextoBaseView::LoadVoiceFromTempFile()
{
    if (auto current = Current())
        VoiceFile().LoadVoiceFromTempFile(current->note);
}

// Expects the new note to be current already. A kind other than NOTE_SMALL or NOTE_LARGE is
// reported and then handled at the base size.
void CJextoBaseView::NewNote(int kind)
{
    if (!m_canvas || !Current())
        return;
    const NoteBaseSize& base = m_host.GetNoteBaseSize();
    int width = base.GetNoteWidth(kind);
    int height = base.GetNoteHeight(kind);
    if (kind != NOTE_SMALL && kind != NOTE_LARGE) {
        ShowMessage("CJextoBaseView::NewNote() - unexpected note size");
        width = base.Width();
        height = base.Height();
    }
    if (width != GetNoteBitmapWidth() || height != GetNoteBitmapHeight())
        ResizeNoteBitmap(width, height);
    // Brings the scratch file in step with the new note, so that a recording of the previous note
    // is not read into this one.
    SaveVoiceToTempFile();
    LoadNoteBitmap();
    // Current() is used unchecked here on the strength of the test at the top, so no step in
    // between may drop the current note.
    if (Current()->preferences.TimestampNew)
        WriteTimestampText();
    SaveNoteBitmap();
}

// Without a canvas only the base size learns of the change, and no canvas is made here. With one,
// the canvas gets null when there is no current note; otherwise the pointer is to a local and is
// valid only during the call.
void CJextoBaseView::OnScreenSizeChanged()
{
    const gdi::Size client = ClientSize();
    if (!m_canvas) {
        m_host.GetNoteBaseSize().TakeScreenSize(client.width, client.height);
        return;
    }
    auto current = Current();
    m_canvas->OnScreenSizeChanged(client.width, client.height, current ? &*current : nullptr,
                                  VoiceFile());
}

std::optional<NoteBitmapData> CJextoBaseView::GetNoteBitmapData()
{
    return m_canvas ? m_canvas->GetNoteBitmapData() : std::nullopt;
}

// ---- The text tool ----

void CJextoBaseView::CaptureDefaultFont()
{
    m_defaultFont = ui::TextEdit::DefaultFont();
}

void CJextoBaseView::BeginTextEdit(int x, int y, bool show)
{
    // Committed before the label search below, so that the search sees the text just written.
    if (m_textEdit)
        EndTextEdit();
    auto current = Current();
    if (!m_canvas || !current || !m_canvas->TextFont())
        return;
    // Labels are looked up by 16-bit coordinates, so x and y have to be within 0 to 65535; the
    // cast would turn -1 into 65535.
    m_editedLabel = current->note.FindTextLabel(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    const gdi::Point at = m_editedLabel
                              ? gdi::Point{m_editedLabel->header.x, m_editedLabel->header.y}
                              : gdi::Point{x, y};
    // The last two values are the right and bottom edges, not a size. A label at 40,60 on a 240 x
    // 320 note gives a box of 200 x 260.
    m_editBox = {at.x, at.y, GetNoteBitmapWidth(), GetNoteBitmapHeight()};
    auto edit = std::make_unique<JextoTextEdit>();
    // A hidden edit only gathers text: it needs no window.
    if (show) {
        // The box is in note coordinates and the window needs its own: with the note scrolled down
        // by 50, a top of 60 becomes 10.
        const gdi::Point scroll = GetScrollPosition();
        const gdi::Rect inWindow{m_editBox.left - scroll.x, m_editBox.top - scroll.y,
                                 m_editBox.right - scroll.x, m_editBox.bottom - scroll.y};
        if (m_editBox.IsEmpty() || !edit->Create(*this, inWindow, *m_canvas->TextFont(),
                                                 GetInkColour(), GetBackgroundColour())) {
            // Forgotten along with the failed edit, so that no label stays marked as being edited
            // while no edit is open.
            m_editedLabel.reset();
            return;
        }
    } else {
        edit->CreateHidden(m_editBox.GetSize(), *m_canvas->TextFont());
    }
    if (m_editedLabel) {
        edit->SetText(m_editedLabel->text);
        // The caret point is relative to the edit's corner: a tap at 55,70 on a label at 40,60
        // gives 15,10. The text has to be set first, as the caret is placed within it.
        edit->SetCaretAtPoint({x - at.x, y - at.y});
    }
    m_textEdit = std::move(edit);
    // A hidden edit stops here, so it takes no focus, raises no panel and leaves the scroll
    // position alone.
    if (!show)
        return;
    m_textEdit->TakeFocus();
    if (!m_host.DeviceHasKeyboard())
        m_host.RaiseInputPanel();
    ScrollToPosition(at);
    // The position is read back instead of taking it to be the one asked for, because a scroll
    // view stops at the end of its range. The edit is then moved to stay over the same spot of the
    // note.
    const gdi::Point scroll = GetScrollPosition();
    m_textEdit->Move({m_editBox.left - scroll.x, m_editBox.top - scroll.y,
                      m_editBox.right - scroll.x, m_editBox.bottom - scroll.y});
    Invalidate();
    UpdateNow();
}

void CJextoBaseView::InsertTextAtCaret(std::u16string_view text)
{
    if (m_textEdit)
        m_textEdit->ReplaceSelection(text);
}

void CJextoBaseView::EndTextEdit()
{
    if (!m_textEdit)
        return;
    // Closed before anything else runs, so that whatever the commit sets off finds no edit open.
    std::unique_ptr<JextoTextEdit> edit = std::move(m_textEdit);
    edit->Show(false);
    CommitTextEdit(*edit);
    edit.reset();
    m_host.LowerInputPanel();
}

// Uses up m_editedLabel on every path, so the next edit starts without one. Without a current note
// or a font the typed text is dropped.
void CJextoBaseView::CommitTextEdit(JextoTextEdit& edit)
{
    auto current = Current();
    const gdi::Font* font = m_canvas ? m_canvas->TextFont() : nullptr;
    if (!current || !font) {
        m_editedLabel.reset();
        return;
    }
    const FontFace face(*font);
    // A null label marks the text as new. The entry points into m_editedLabel, so the label may be
    // reset only after CommitText returns.
    const TextEntry entry{m_editBox, edit.Text(), m_editedLabel ? &*m_editedLabel : nullptr};
    const TextCommit result = m_canvas->CommitText(current->note, face, entry, GetScrollPosition());
    m_editedLabel.reset();
    if (result.cut)
        ShowMessage("This text is longer than one piece of text on a note can be. Only its first " +
                    std::to_string(NoteFormat::kMaxLabelChars) +
                    " characters were kept; type the rest in a new piece of text.");
    // Tested apart from the cut, so one commit can show both messages.
    if (result.failed)
        ShowMessage("The text is drawn on the note but could not be kept as text, so it cannot be "
                    "edited again. Save the note, then try once more.");
}

// Runs through the same three steps as typed text. If no edit could be opened, the insert and the
// close do nothing. A label already at 0,0 would be opened, and the timestamp inserted into its
// text.
void CJextoBaseView::WriteTimestampText()
{
    BeginTextEdit(0, 0, false);
    InsertTextAtCaret(device::ToUtf16(FormatTimestamp()));
    EndTextEdit();
}

// ---- CanvasWindow ----

void CJextoBaseView::RedrawNow()
{
    Invalidate();
    UpdateNow();
}

void CJextoBaseView::CopyToWindow(const gdi::Dib&, const WindowCopy& copy)
{
    // The window paints from the note bitmap itself; only the box is painted, at once, so the ink
    // is on the screen before the pen's next move.
    PaintNow(gdi::Rect::FromSize(
        {copy.windowPos.x, copy.windowPos.y},
        {static_cast<int>(copy.noteBox.Width()), static_cast<int>(copy.noteBox.Height())}));
}

void CJextoBaseView::ShowMessage(const std::string& text)
{
    // The ui:: is needed: without it the name would find this method and call itself without end.
    ui::ShowMessage(text);
}
