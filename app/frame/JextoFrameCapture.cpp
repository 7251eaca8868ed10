// The frame's side of a screen capture: the running copy's capture when it is told to make one,
// and the new note made from a captured picture.
#include "app/document/CapturedScreen.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/JextoMessages.h"
#include "app/services/ProgramServices.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

int CJextoFrameWnd::CaptureScreenToNote(int64_t, int64_t)
{
    std::unique_ptr<CapturedScreen> picture = m_services.CaptureScreen();
    if (!picture) {
        ui::ShowMessage(kScreenNotCaptured);
        return 0;
    }
    // Sent, so the note is made before this returns and the picture lives until then.
    ui::Message message{JextoMessages().newNoteFromCapture, picture->GetWidth(),
                        picture->GetHeight(), std::move(picture)};
    Send(message);
    return 0;
}

int CJextoFrameWnd::NewNoteFromPicture(std::unique_ptr<ui::MessageObject> object, gdi::Size size)
{
    auto* picture = dynamic_cast<CapturedScreen*>(object.get());
    if (!picture)
        return 0;
    // The note being left keeps its drawing and recording, written before the new one exists.
    m_doc.UpdateViewsSaveNote();
    if (m_doc.GetCurrentNote()) {
        if (m_doc.IsNoteChanged() && !m_doc.SaveCurrentNote())
            return 0;
        // A note that cannot be stored stays on the screen (the document has said so).
        if (!m_doc.FreeCurrentNote())
            return 0;
    }
    if (!AppendTimestampedNote(m_doc.GetNoteList().LoadSettings().NewNoteColour))
        return 0;
    EnsureNoteView(size.height, size.width, false);
    // The capture is in the note file at once, as every new note is.
    m_doc.ChangeCurrentNote({.storeViews = false,
                             .show = HINT_PICTURE_FULL_SIZE,
                             .shown = picture,
                             .news = {.caption = true, .buttons = true}});
    if (ui::Application* app = ui::Application::Current())
        app->DoWaitCursor(-1);
    return 0;
}
