// Send Note: the note's drawing as a JPEG file, handed to the device's messaging with the note's
// title and body text. Each failing step is said by name, the inner step before its caller.
#include "app/core/NoteExport.h"
#include "app/frame/BaseFrameWnd.h"
#include "app/document/JextoDoc.h"
#include "app/services/ProgramServices.h"
#include "app/views/JextoBaseView.h"

#include "Shared/Note.h"
#include "platform/device/MailCompose.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/MessageBox.h"

#include <utility>
#include <vector>

namespace {

// Looks for the mail programs' answers while any is still to come.
constexpr int kComposeAnswerTimer = 0x7A20;
constexpr int kComposeAnswerLookMs = 100;

void SayComposeFailed(const device::SystemError& error, const std::u16string& picture)
{
    ui::ShowMessage("The note was saved as a picture, but no e-mail program could be opened "
                    "to send it (" +
                    error.text +
                    "). Set up an e-mail program on this device and send the note again. "
                    "The picture is kept as " +
                    device::ToUtf8(picture) + ".");
}

std::optional<std::string> NoteText(Note* note, NoteElementTag tag)
{
    if (!note)
        return std::nullopt;
    const std::optional<std::u16string> text = note->GetNoteString(tag);
    return text ? std::optional<std::string>(device::ToUtf8(*text)) : std::nullopt;
}

} // namespace

void CBaseFrameWnd::OnNoteSend()
{
    const device::DeviceRoot* root = m_services.Root();
    const std::u16string path = root ? MakeTempJpegPath(*root) : std::u16string();
    const bool saved = SaveNoteViewToTempFile(path);
    // The JPEG now holds its own name, or there is none to hold.
    if (root)
        RemoveTempJpegNameHolder(*root, path);
    if (!saved) {
        ui::ShowMessage("OnNoteSend() - failed to save temp jpeg file");
        return;
    }
    Note* note = m_doc.GetCurrentNote();
    device::MailDraft draft;
    draft.subject = NoteText(note, NoteElementTag::NoteTitle);
    draft.body = NoteText(note, NoteElementTag::BodyText);
    draft.attachment = *root->ToHostPath(path);
    const device::ProgramStart start = device::StartComposeMail(draft);
    if (!start) {
        SayComposeFailed(start.error, path);
        return;
    }
    m_composeCalls.push_back(
        {start.pid, std::chrono::steady_clock::now() + device::kComposeAnswerWait, path});
    if (!IsTimerRunning(kComposeAnswerTimer))
        StartTimer(kComposeAnswerTimer, kComposeAnswerLookMs);
}

void CBaseFrameWnd::OnTimer(int id)
{
    if (id != kComposeAnswerTimer)
        return;
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<device::SystemError, std::u16string>> failed;
    std::erase_if(m_composeCalls, [&](const ComposeCall& call) {
        std::optional<device::SystemError> answer = device::ComposeAnswer(call.pid);
        if (answer && *answer)
            failed.emplace_back(std::move(*answer), call.picture);
        // A mail program still running after the wait has taken the draft over.
        return answer || now >= call.until;
    });
    if (m_composeCalls.empty())
        StopTimer(kComposeAnswerTimer);
    // Said after the calls are put away: a message box runs the event loop, and this timer in it.
    for (const auto& [error, picture] : failed)
        SayComposeFailed(error, picture);
}

bool CBaseFrameWnd::SaveNoteViewToTempFile(const std::u16string& path)
{
    const std::optional<gdi::Dib> picture = GetBitmapFromNoteView();
    if (!picture) {
        ui::ShowMessage("SaveNoteViewToTempFile() - GetBitmapFromNoteView failed");
        return false;
    }
    const device::DeviceRoot* root = m_services.Root();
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
