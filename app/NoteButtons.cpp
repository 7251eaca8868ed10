/*
 * Paints the owner-drawn button that shows one note as a small picture. The note comes from the
 * view's document, ThumbnailForButton turns it into a picture for the button's size, and that
 * picture is stretched over a white client area with a black frame.
 */
#include "app/NoteButtons.h"

#include "app/JextoDoc.h"
#include "app/NoteThumbnail.h"
#include "app/resources/ResourceIds.h"

#include "Shared/Note.h"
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

void CThumbnailButton::DrawItem(ui::Painter& painter, const ui::ButtonState&)
{
    const gdi::Size size = ClientSize();
    const gdi::Rect client = gdi::Rect::FromSize({}, size);
    painter.FillRect(client, {255, 255, 255});
    // The current note is drawn from itself when it is this button's, so its thumbnail is made
    // from what the note view last stored.
    auto* doc = dynamic_cast<CJextoDoc*>(m_view.GetDocument());
    // With no document or no note to show, painting ends here or below, leaving the white fill
    // without a frame.
    if (!doc)
        return;
    std::unique_ptr<Note> loaded;
    Note* note = doc->GetCurrentNote();
    if (!note || note->GetRecordIndex() != m_nNoteIndex) {
        // The loaded note belongs to this call and must outlive the painting below; the current
        // note is only borrowed.
        loaded = doc->GetNoteList().LoadNote(static_cast<uint16_t>(m_nNoteIndex));
        note = loaded.get();
    }
    if (!note)
        return;
    const DisplayInfo display{ui::kDisplayBitsPerPixel, ui::LogPixelsX()};
    const ThumbnailFace face = ThumbnailForButton(*note, size, display);
    if (face.picture) {
        painter.StretchPixels(*face.picture, {0, 0, face.picture->Width(), face.picture->Height()},
                              client);
    } else if (face.kind == ThumbnailFace::Kind::NoDrawing) {
        // Only a note without a drawing gets the stock picture; for other kinds without a picture
        // the area stays white.
        if (const gdi::Dib* blank = ui::Resources::FindPicture(IDB_NEW))
            painter.StretchPixels(*blank, {0, 0, blank->Width(), blank->Height()}, client);
    }
    painter.FrameRect(client, {0, 0, 0});
}
