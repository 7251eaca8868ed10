/*
 * Draws the buttons that stand for a note: its alarm, text, title and thumbnail, and the bin that
 * deletes it. The caption buttons work in two steps: UpdateCaption has MakeCaption turn the note
 * into a stored caption, and DrawItem later paints that caption without reading the note. The
 * thumbnail button stores no face and finds its note at each paint through m_nNoteIndex, which
 * therefore has to be set before either kind is refreshed.
 */
#include "app/views/NoteButtons.h"

#include "app/core/NoteButtonCaptions.h"
#include "app/core/NoteThumbnail.h"
#include "app/document/JextoDoc.h"
#include "app/resources/ResourceIds.h"

#include "Shared/Note.h"
#include "platform/device/DateTimeText.h"
#include "platform/device/TextEncoding.h"
#include "platform/gdi/ScreenScale.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <memory>

void CNoteButton::ShowAndRedraw()
{
    Show(true);
    Invalidate();
}

namespace {

// The form's own colour, so a button shows no edge of its own.
constexpr gdi::Colour kFormBackground{255, 255, 255};

} // namespace

// The bin keeps its own pixel size, at the left edge and centred in height: 16 rows in a button 40
// high start at row 12.
void CDeleteButton::DrawItem(ui::Painter& painter, const ui::ButtonState&)
{
    const gdi::Rect client = ClientRect();
    painter.FillRect(client, kFormBackground);
    if (const gdi::Dib* bin = ui::Resources::FindPicture(kPictureDelete))
        painter.DrawPixels(*bin, {0, 0, bin->Width(), bin->Height()},
                           {0, (client.GetSize().height - bin->Height()) / 2});
}

void CBitmapAndTextButton::DrawItem(ui::Painter& painter, const ui::ButtonState&)
{
    const gdi::Size size = ClientSize();
    painter.FillRect(gdi::Rect::FromSize({}, size), kFormBackground);
    // Stays 0 when the picture is not registered, and the caption is then fitted as if there were
    // no icon.
    int iconWidth = 0;
    if (const gdi::Dib* icon = ui::Resources::FindPicture(m_nBitmapId)) {
        iconWidth = gdi::ScaleToDpi(icon->Width(), ui::LogPixelsX());
        // Width and height are scaled by their own resolutions, and the centring uses the scaled
        // height: an icon scaled to 32 rows in a button 40 high starts at row 4.
        const int iconHeight = gdi::ScaleToDpi(icon->Height(), ui::LogPixelsY());
        painter.StretchPixels(
            *icon, {0, 0, icon->Width(), icon->Height()},
            gdi::Rect::FromSize({0, (size.height - iconHeight) / 2}, {iconWidth, iconHeight}));
    }
    // Measuring and drawing share this height; with different ones a caption found to fit could be
    // cut off.
    const int fontHeight = FontHeight();
    const auto fitted =
        FitCaption(m_strCaption, iconWidth, size.width, [&](std::u16string_view text) {
            return painter.TextWidth(device::ToUtf8(std::u16string(text)), fontHeight);
        });
    // With no fitted caption the button shows its icon alone.
    if (fitted)
        painter.DrawText(device::ToUtf8(fitted->text), {fitted->x, 0, size.width, size.height},
                         ui::TextAlign::Left, {0, 0, 0}, fontHeight);
}

// Reads the note from the store and frees it on return, so MakeCaption may keep no pointer to it.
// A note that does not load arrives there as null.
void CBitmapAndTextButton::UpdateCaption()
{
    const std::unique_ptr<Note> note =
        m_doc.GetNoteList().LoadNote(static_cast<uint16_t>(m_nNoteIndex));
    UpdateCaption(note.get());
}

// For a caller that already holds the note, which saves reading it again. Null is allowed, as the
// three MakeCaption methods here handle it.
void CBitmapAndTextButton::UpdateCaption(Note* note)
{
    MakeCaption(note);
    ShowAndRedraw();
}

CAlarmButton::CAlarmButton(CJextoDoc& doc) : CBitmapAndTextButton(doc)
{
    m_nBitmapId = kPictureNoAlarm;
}

// Sets the picture as well as the caption, unlike the text and title buttons. The clock is read
// here and not while painting, so the face ages until the next UpdateCaption. A missing note
// counts as due time 0.
void CAlarmButton::MakeCaption(Note* note)
{
    AlarmButtonFace face =
        AlarmButtonCaption(note ? note->GetDueTime() : 0, device::CurrentClock());
    m_nBitmapId = face.picture;
    m_strCaption = std::move(face.caption);
}

CTextButton::CTextButton(CJextoDoc& doc) : CBitmapAndTextButton(doc)
{
    m_nBitmapId = kPictureText;
}

// Null gives an empty caption, which also clears the text of a note shown here before.
void CTextButton::MakeCaption(Note* note)
{
    m_strCaption =
        note ? BodyTextCaption(note->GetNoteString(NoteElementTag::BodyText)) : std::u16string();
}

CTitleButton::CTitleButton(CJextoDoc& doc) : CBitmapAndTextButton(doc)
{
    m_nBitmapId = kPictureTitle;
}

void CTitleButton::MakeCaption(Note* note)
{
    m_strCaption =
        note ? TitleCaption(note->GetNoteString(NoteElementTag::NoteTitle)) : std::u16string();
}

namespace {

DisplayInfo ButtonDisplay()
{
    return {ui::kDisplayBitsPerPixel, ui::LogPixelsX()};
}

} // namespace

// The thumbnails are made for this button's client size, so the button needs its final size before
// the call.
void CThumbnailButton::StoreMissingThumbnailsOf(int first, int count) const
{
    if (count <= 0)
        return;
    Note* current = m_doc.HasNoNotes() ? nullptr : m_doc.GetCurrentNote();
    StoreMissingThumbnails(m_doc.GetNoteList(), current, first, count, ClientSize(),
                           ButtonDisplay());
}

// Takes notes the caller has already read; an empty span does nothing.
void CThumbnailButton::StoreMissingThumbnailsOf(int first, std::span<Note* const> read) const
{
    if (read.empty())
        return;
    Note* current = m_doc.HasNoNotes() ? nullptr : m_doc.GetCurrentNote();
    StoreMissingThumbnails(m_doc.GetNoteList(), current, first, read, ClientSize(),
                           ButtonDisplay());
}

void CThumbnailButton::DrawItem(ui::Painter& painter, const ui::ButtonState&)
{
    const gdi::Size size = ClientSize();
    const gdi::Rect client = gdi::Rect::FromSize({}, size);
    painter.FillRect(client, {255, 255, 255});
    // The current note is drawn from itself when it is this button's, so its thumbnail is made
    // from what the note view last stored.
    std::unique_ptr<Note> loaded;
    // The index comparison tells whether the current note is this button's. If not, the note is
    // read from the store, and loaded owns it until painting ends, which is why it is declared
    // outside the branch.
    Note* note = m_doc.GetCurrentNote();
    if (!note || note->GetRecordIndex() != m_nNoteIndex) {
        loaded = m_doc.GetNoteList().LoadNote(static_cast<uint16_t>(m_nNoteIndex));
        note = loaded.get();
    }
    // A button without a note stays plain white, without even the frame.
    if (!note)
        return;
    const ThumbnailFace face = ThumbnailForButton(*note, size, ButtonDisplay());
    if (face.picture) {
        painter.StretchPixels(*face.picture, {0, 0, face.picture->Width(), face.picture->Height()},
                              client);
    } else if (face.kind == ThumbnailFace::Kind::NoDrawing) {
        // Only a note without a drawing gets the blank picture; any other face without a picture
        // leaves the white ground inside the frame.
        if (const gdi::Dib* blank = ui::Resources::FindPicture(IDB_NEW))
            painter.StretchPixels(*blank, {0, 0, blank->Width(), blank->Height()}, client);
    }
    // Drawn last because the picture is stretched over the whole client area and would cover the
    // frame.
    painter.FrameRect(client, {0, 0, 0});
}
