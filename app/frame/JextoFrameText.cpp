// The frame's commands on the note's texts: the date and time typed into the note, and the title
// and body text edited in their dialogs.
#include "app/core/NoteCommands.h"
#include "app/dialogs/TextDialogs.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/ProgramServices.h"
#include "app/views/NoteView.h"

#include "Shared/Note.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/MessageBox.h"

#include <string>

namespace {

// Runs the dialog over the note's text of the tag and stores what OK gives (the dialog lets no
// text longer than a note keeps through); a text the note cannot take is said, and the note keeps
// the text it had. `what` names the text ("title").
void EditNoteString(CBodyTextDialog& dialog, Note* note, NoteElementTag tag,
                    const std::string& what)
{
    if (!note)
        return;
    dialog.SetText(device::ToUtf8(note->GetNoteString(tag).value_or(u"")));
    if (dialog.DoModal() != ui::kDialogOk)
        return;
    const std::u16string text = device::ToUtf16(dialog.GetText());
    if (!note->SetNoteString(tag, std::u16string_view(text)))
        ui::ShowMessage("The note's " + what + " could not be stored, so the note keeps the " +
                        what + " it had. Save the note and try again.");
}

} // namespace

void CJextoFrameWnd::OnEditInserttimestamp()
{
    auto* view = dynamic_cast<CNoteView*>(GetActiveView());
    if (!view)
        return;
    // The date and time change the drawing, which a locked note keeps as it is.
    Note* note = m_doc.GetCurrentNote();
    if (note && !note->IsUnlocked()) {
        ui::ShowMessage(kNoteLockedText);
        return;
    }
    if (view->IsTextEditOpen()) {
        view->InsertTextAtCaret(device::ToUtf16(FormatTimestamp()));
        return;
    }
    view->WriteTimestampText();
}

// Neither finishes a text entry nor asks about the lock: a locked note's texts can be edited.
void CJextoFrameWnd::OnNoteEdittext()
{
    CBodyTextDialog dialog(m_services);
    EditNoteString(dialog, m_doc.GetCurrentNote(), NoteElementTag::BodyText, "text");
}

void CJextoFrameWnd::OnNoteEdittitle()
{
    CNoteTitleDialog dialog(m_services);
    EditNoteString(dialog, m_doc.GetCurrentNote(), NoteElementTag::NoteTitle, "title");
}
