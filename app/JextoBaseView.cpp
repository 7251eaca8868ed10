/*
 * Shows the document's current note by loading its drawing into a canvas and painting that bitmap
 * into the window. The first update sets up the canvas from the client size; until that succeeds,
 * document hints are ignored. Later hints load, store, clear or re-pen the canvas, and then the
 * window is repainted. The canvas reaches the window in turn through the CanvasWindow overrides.
 */
#include "JextoBaseView.h"

#include "JextoApp.h"
#include "JextoDoc.h"
#include "UpdateHints.h"

#include "Note.h"
#include "ui/MessageBox.h"
#include "ui/Painter.h"
#include "ui/Screen.h"

namespace {

ui::PixelView ViewOf(const gdi::Dib& dib)
{
    return {dib.Width(), dib.Height(), dib.BitsPerPixel(), dib.Stride(), dib.Bits(), dib.Bytes().size()};
}

} // namespace

CJextoBaseView::CJextoBaseView() : m_canvas(JextoApp()->GetDisplayInfo(), JextoApp()->GetNoteBaseSize())
{
    m_canvas.SetWindow(this);
}

CJextoBaseView::~CJextoBaseView() = default;

CJextoDoc* CJextoBaseView::GetJextoDocument() const
{
    // Null without a document or with one of another type, which callers have to check.
    return dynamic_cast<CJextoDoc*>(GetDocument());
}

void CJextoBaseView::SetNoteScrollSizes(ui::Size total, ui::Size page, ui::Size line)
{
    SetScrollSizes(total, page, line);
}

// Can load note 0 from the file, because GetCurrentNote does so when none is held. The settings
// are copied afresh on each call, so a pen just changed through the document is already in what
// HINT_PEN_CHANGED applies.
std::optional<CurrentNote> CJextoBaseView::Current()
{
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    if (!note)
        return std::nullopt;
    m_preferences = doc->GetNoteList().LoadSettings();
    return CurrentNote{*note, m_preferences, doc->BitmapModeWord()};
}

void CJextoBaseView::FollowBitmapSize()
{
    SetNoteScrollSizes({m_canvas.GetNoteBitmapWidth(), m_canvas.GetNoteBitmapHeight()});
}

void CJextoBaseView::OnInitialUpdate()
{
    CJextoApp* app = JextoApp();
    const ui::Size client = ClientSize();
    SetNoteScrollSizes({});
    m_hasCanvas = app->GetNoteBaseSize().TakeInitialClientSize(client.width, client.height, app->IsInputPanelUp(),
                                                            ui::LogPixelsX());
    if (!m_hasCanvas)
        return;
    auto current = Current();
    if (current && m_canvas.StartWithNote(*current, app->GetVoiceScratchFile()))
        FollowBitmapSize();
    else if (!current)
        m_canvas.ResizeNoteBitmap(app->GetNoteBaseSize().Width(), app->GetNoteBaseSize().Height());
    Invalidate();
}

void CJextoBaseView::OnUpdate(ui::View*, int hint, ui::UpdateObject*)
{
    if (!m_hasCanvas)
        return;
    CJextoDoc* doc = GetJextoDocument();
    auto current = Current();
    switch (hint) {
    case HINT_SHOW_NOTE:
        if (current && m_canvas.ShowNote(*current, JextoApp()->GetVoiceScratchFile()))
            FollowBitmapSize();
        break;
    case HINT_SAVE_NOTE:
        if (current && doc) {
            doc->SetNoteChanged(true);
            // Voice and drawing go into the note in memory only; writing the record is left to the
            // document's SaveCurrentNote.
            JextoApp()->GetVoiceScratchFile().LoadVoiceFromTempFile(current->note);
            m_canvas.SaveNoteBitmap(current->note, doc->GetBitmapMode());
        }
        break;
    case HINT_CLEAR_NOTE:
        m_canvas.ClearNoteBitmap();
        break;
    case HINT_PEN_CHANGED:
        if (current)
            m_canvas.ApplyInkPens(current->preferences, current->note.GetColour());
        break;
    default:
        break;
    }
    Invalidate();
}

void CJextoBaseView::OnDraw(ui::Painter& painter)
{
    const gdi::Dib& bitmap = m_canvas.NoteBitmap();
    const ui::Rect area = painter.ClipBox();
    const gdi::Colour background = m_canvas.GetBackgroundColour();
    // Filled first, so that window parts beyond the bitmap, or all of it while the bitmap is
    // empty, still get the note's background.
    painter.FillRect(area, {background.red, background.green, background.blue});
    if (bitmap.Width() > 0 && bitmap.Height() > 0)
        painter.DrawPixels(ViewOf(bitmap), {0, 0, bitmap.Width(), bitmap.Height()}, {0, 0});
}

void CJextoBaseView::RedrawNow()
{
    Invalidate();
    UpdateNow();
}

void CJextoBaseView::CopyToWindow(const gdi::Dib&, const WindowCopy&)
{
    // Nothing is copied here: OnDraw paints from the canvas bitmap later, so both arguments go
    // unused.
    Invalidate();
}

void CJextoBaseView::ShowMessage(const std::string& text)
{
    ui::ShowMessage(text);
}
