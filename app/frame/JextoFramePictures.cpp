// The frame's picture import: a picture file picked with the program's own picker (the device
// has no system picker) replaces the current note's drawing, colour and title.
#include "app/frame/JextoFrameWnd.h"

#include "app/core/NoteCommands.h"
#include "app/dialogs/PhotoSelectorDialog.h"
#include "app/document/JextoDoc.h"
#include "app/services/ProgramServices.h"
#include "app/views/VOImage.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <memory>

int PickPictureFile(ui::Window&, std::u16string&)
{
    // The device offers no picture picker of its own.
    return 0;
}

void CJextoFrameWnd::OnNoteImportphoto()
{
    ImportPicture();
}

void CJextoFrameWnd::OnNoteImportmiroslip()
{
    ImportPicture();
}

void CJextoFrameWnd::ImportPicture()
{
    // Told before the user goes looking for a picture the note would not take.
    if (Note* note = m_doc.GetCurrentNote(); note && !note->IsUnlocked()) {
        ui::ShowMessage(kNoteLockedText);
        return;
    }
    std::u16string path;
    std::filesystem::path hostPath;
    if (PickPictureFile(*this, path) == 0) {
        auto dialog = std::make_unique<CPhotoSelectorDialog>(m_services);
        if (dialog->DoModal() == ui::kDialogOk) {
            path = dialog->GetSelectedPath();
            hostPath = dialog->GetSelectedHostPath();
        }
    }
    if (path.empty())
        return;

    std::optional<ui::WaitCursor> wait(std::in_place);
    const NoteBaseSize& base = m_services.GetNoteBaseSize();
    const gdi::Size box{base.GetNoteWidth(NOTE_SMALL), base.GetNoteHeight(NOTE_SMALL)};
    CVOImage picture;
    // A picture that cannot be used leaves the note as it was.
    if (const auto message =
            PictureLoadMessage(picture.Load(m_services.GetDisplayInfo(), hostPath, box))) {
        wait.reset();
        ui::ShowMessage(*message);
        return;
    }
    const uint16_t colour = m_doc.GetNoteList().LoadSettings().NewNoteColour;
    // The note takes the new-note colour and a fresh title. With no note left (the list's last one
    // deleted) the picture gets a new note, made so; one that cannot be made has been said.
    Note* note = m_doc.GetCurrentNote();
    if (note) {
        note->SetColour(colour);
        SetNoteTitleToTimestamp(*note);
    } else {
        note = AppendTimestampedNote(colour);
        if (!note)
            return;
    }
    note->RemoveAllElements(NoteElementTag::NoteBitmap);
    note->RemoveAllElements(NoteElementTag::Thumbnail);
    EnsureNoteView(box.height, box.width, false);
    // Stored with the next save, as a drawing is.
    m_doc.ChangeCurrentNote({.storeViews = false,
                             .show = HINT_PICTURE_REDUCED,
                             .shown = &picture,
                             .save = NoteSave::Later,
                             .news = {.caption = true, .buttons = true}});
}
