// Send Note: the note's drawing as a JPEG file, handed to the device's messaging with the note's
// title and body text. Each failing step is said by name, the inner step before its caller.
#include "app/BaseFrameWnd.h"
#include "app/JextoApp.h"
#include "app/JextoBaseView.h"
#include "app/JextoDoc.h"
#include "app/NoteExport.h"

#include "Shared/Note.h"
#include "platform/device/MailCompose.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/MessageBox.h"

namespace {

// Gives the text as UTF-8, or nothing when there is no note or the note has no string for this
// tag. The draft can thus tell a missing title or body from an empty one.
std::optional<std::string> NoteText(Note* note, NoteElementTag tag)
{
    if (!note)
        return std::nullopt;
    const std::optional<std::u16string> text = note->GetNoteString(tag);
    return text ? std::optional<std::string>(device::ToUtf8(*text)) : std::nullopt;
}

} // namespace

// Saves the picture first and composes the mail second, so a failed save stops the command before
// any draft exists. A missing app or root gives an empty path, which the save below has to turn
// into a failure.
void CBaseFrameWnd::OnNoteSend()
{
    CJextoApp* app = JextoApp();
    const device::DeviceRoot* root = app ? app->Root() : nullptr;
    const std::u16string path = root ? MakeTempJpegPath(*root) : std::u16string();
    // Typed text still being edited is part of the picture.
    FinishTextEntry();
    if (!SaveNoteViewToTempFile(path)) {
        ui::ShowMessage("OnNoteSend() - failed to save temp jpeg file");
        return;
    }
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    device::MailDraft draft;
    draft.subject = NoteText(note, NoteElementTag::NoteTitle);
    draft.body = NoteText(note, NoteElementTag::BodyText);
    // Root and host path are used unchecked. This relies on WriteJpegFile refusing the empty path
    // it is given when either of them is missing.
    draft.attachment = *root->ToHostPath(path);
    // A returned error tests as true. The picture file is left in place then, and the message
    // tells the user where it is.
    if (const device::SystemError error = device::ComposeMail(draft)) {
        ui::ShowMessage("The note was saved as a picture, but no e-mail program could be opened "
                        "to send it (" +
                        error.text +
                        "). Set up an e-mail program on this device and send the note again. "
                        "The picture is kept as " +
                        device::ToUtf8(path) + ".");
    }
}

// Returns true only when the file was written; the other outcomes show a message and return false.
bool CBaseFrameWnd::SaveNoteViewToTempFile(const std::u16string& path)
{
    const std::optional<gdi::Dib> picture = GetBitmapFromNoteView();
    if (!picture) {
        ui::ShowMessage("SaveNoteViewToTempFile() - GetBitmapFromNoteView failed");
        return false;
    }
    CJextoApp* app = JextoApp();
    const device::DeviceRoot* root = app ? app->Root() : nullptr;
    // A path that can't be resolved becomes an empty file name for the writer, so it is reported
    // through the switch below like other write failures.
    const std::optional<std::filesystem::path> file =
        root && !path.empty() ? root->ToHostPath(path) : std::nullopt;
    switch (WriteJpegFile(*picture, file ? *file : std::filesystem::path())) {
    case JpegFileResult::Written:
        return true;
    case JpegFileResult::CannotCreate:
        ui::ShowMessage("SaveNoteViewToTempFile() - CreateImageEncoderToFIle failed");
        return false;
    case JpegFileResult::EncodeFailed:
        ui::ShowMessage("SaveNoteViewToTempFile() - PushPixelData failed");
        return false;
    }
    return false;
}

std::optional<gdi::Dib> CBaseFrameWnd::GetBitmapFromNoteView()
{
    // An active view of another class gives null, which ends in the same message as a view without
    // bitmap data.
    auto* view = dynamic_cast<CJextoBaseView*>(GetActiveView());
    const std::optional<NoteBitmapData> data =
        view ? view->GetNoteBitmapData() : std::optional<NoteBitmapData>();
    if (!data) {
        ui::ShowMessage("GetBitmapFromNoteView() - failed to get note bitmap data");
        return std::nullopt;
    }
    std::optional<gdi::Dib> picture = BitmapFromExportCopy(*data);
    if (!picture)
        ui::ShowMessage("GetBitmapFromNoteView() - CreateBitmapFromBuffer failed");
    return picture;
}
