/*
 * Edits a copy of the text in the edit control: OnInitDialog fills it from m_text, and OnOK alone
 * writes it back, once the length fits. Leaving by Cancel therefore keeps m_text as the caller set
 * it. Hidden buttons and menu entries end in the same handlers, and the input panel is lowered
 * both on loss of focus and on destruction.
 */
#include "app/dialogs/TextDialogs.h"

#include "app/dialogs/PreferencesDialog.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/services/CanvasHost.h"

#include "Shared/NoteFormat.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/MessageBox.h"

#include <string>
#include <utility>

CBodyTextDialog::CBodyTextDialog(CanvasHost& panel, ui::Window*)
    : CBodyTextDialog(panel, IDD_BODY_TEXT, "text")
{
}

// Only the pointer `what` is kept, so it must outlive the dialog; the string literals passed here
// do.
CBodyTextDialog::CBodyTextDialog(CanvasHost& panel, int templateId, const char* what)
    : ui::Dialog(templateId), m_panel(panel), m_what(what)
{
    MapCommand(IDC_TEXT_CANCEL, [this] { OnBnClickedCancel(); });
    MapCommand(IDC_TEXT_DELETE, [this] { OnBnClickedDelete(); });
    MapCommand(ID_SOFTKEY_ACCEPT, [this] { CPreferencesDialog::OnSoftkeyAccept(*this); });
    MapCommand(ID_MENU_CANCEL, [this] { OnBnClickedCancel(); });
    MapCommand(ID_MENU_DELETE, [this] { OnMenuDelete(); });
    MapNotification(IDC_TEXT_EDIT, ui::Notification::FocusGained, [] {});
    MapNotification(IDC_TEXT_EDIT, ui::Notification::FocusLost, [this] { OnEnKillfocusEdit(); });
}

CBodyTextDialog::~CBodyTextDialog()
{
    // The dialog's window goes with it: the input panel goes down with it.
    if (m_shown)
        m_panel.LowerInputPanel();
}

CNoteTitleDialog::CNoteTitleDialog(CanvasHost& panel, ui::Window*)
    : CBodyTextDialog(panel, IDD_NOTE_TITLE, "title")
{
}

void CBodyTextDialog::CreateMenuBar()
{
    TopLevelWindow::CreateMenuBar(IDR_TEXT_DIALOG_MENUBAR, true);
}

bool CBodyTextDialog::OnInitDialog()
{
    // From here on the destructor lowers the input panel; a dialog that was never run leaves it
    // alone.
    m_shown = true;
    auto* edit = GetControlAs<ui::EditBox>(IDC_TEXT_EDIT);
    if (edit) {
        edit->SetText(m_text);
        edit->SetFocus();
    }
    // The buttons stay reachable through the soft-key menu only.
    for (int id : {IDC_TEXT_DELETE, IDC_TEXT_CANCEL}) {
        if (ui::Control* button = GetControl(id)) {
            const gdi::Rect rect = button->RectInParent();
            button->Move(gdi::Rect::FromSize({0, 0}, rect.GetSize()));
            button->Show(false);
        }
    }
    CreateMenuBar();
    OnSize(ClientSize());
    // The focus is set already; the framework's dialogs run on a true answer.
    return true;
}

void CBodyTextDialog::OnOK()
{
    auto* edit = GetControlAs<ui::EditBox>(IDC_TEXT_EDIT);
    std::string text = edit ? edit->GetText() : m_text;
    // Counted in UTF-16 units, so a character outside the basic plane counts as two. A text of
    // exactly kMaxTextChars passes.
    if (device::ToUtf16(text).size() > NoteFormat::kMaxTextChars) {
        const std::string what = m_what;
        ui::ShowMessage("The note's " + what + " is longer than a note can keep (" +
                        std::to_string(NoteFormat::kMaxTextChars) +
                        " characters at most). Make it shorter, then tap Set again.");
        // Returning before the base OnOK keeps the dialog open; m_text still has the old text.
        return;
    }
    m_text = std::move(text);
    ui::Dialog::OnOK();
}

void CBodyTextDialog::OnSize(gdi::Size size)
{
    auto* edit = GetControl(IDC_TEXT_EDIT);
    if (!edit)
        return;
    const gdi::Rect rect = edit->RectInParent();
    // The left and top edges stay as they are: a client area of 240 by 268 puts the right edge at
    // 239 and the bottom at 263.
    edit->Move({rect.left, rect.top, size.width - 1, size.height - 5});
}

void CBodyTextDialog::OnBnClickedDelete()
{
    // Empties the control only; m_text follows on OnOK, so Delete can still be cancelled.
    if (auto* edit = GetControlAs<ui::EditBox>(IDC_TEXT_EDIT))
        edit->SetText("");
}

void CBodyTextDialog::OnEnKillfocusEdit()
{
    m_panel.LowerInputPanel();
}
