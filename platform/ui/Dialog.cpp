#include "platform/ui/Dialog.h"

#include <wx/dialog.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Toolkit.h"

namespace ui {
namespace {

// Innermost last.
std::vector<Dialog*>& RunningDialogs()
{
    static std::vector<Dialog*> dialogs;
    return dialogs;
}

} // namespace

Dialog* Dialog::Running()
{
    return RunningDialogs().empty() ? nullptr : RunningDialogs().back();
}

Dialog::Dialog(int templateId) : TemplateControls(templateId)
{
}

Dialog::Dialog(DialogTemplate dialog) : TemplateControls(std::move(dialog))
{
}

Dialog::~Dialog() = default;

int Dialog::DoModal()
{
    if (!Template() || Exists())
        return -1;
    // A program that is ending opens nothing more: the dialog counts as cancelled.
    if (ProgramIsEnding())
        return kDialogCancel;
    SetCaption(Template()->caption);
    if (!CreateScreen(true))
        return -1;
    m_ended = false;
    if (!MakeControls(*this)) {
        DestroyScreen();
        return -1;
    }
    auto* dialog = static_cast<wxDialog*>(ScreenWindow());
    // Escape cancels wherever the focus is, except in an open calendar or drop list, which it
    // closes alone.
    detail::EventSink keys;
    keys.On(*dialog, wxEVT_CHAR_HOOK, [this](wxEvent& event) {
        auto& key = static_cast<wxKeyEvent&>(event);
        if (key.GetKeyCode() == WXK_ESCAPE && !HasOpenDropDown(*this))
            OnCancel();
        else
            key.Skip();
    });
    if (OnInitDialog() && !m_ended) {
        ModalScope modal;
        m_running = true;
        RunningDialogs().push_back(this);
        dialog->ShowModal();
        std::erase(RunningDialogs(), this);
        m_running = false;
    }
    DestroyScreen();
    return m_result;
}

void Dialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    // EndModal needs a running loop; before ShowModal the m_ended flag does the work.
    if (m_running)
        static_cast<wxDialog*>(ScreenWindow())->EndModal(result);
}

bool Dialog::OnCommand(int id)
{
    // Mapped commands go first, so a dialog can give ids 1 and 2 its own meaning.
    if (CommandTarget::OnCommand(id))
        return true;
    if (id == kDialogOk) {
        OnOK();
        return true;
    }
    if (id == kDialogCancel) {
        OnCancel();
        return true;
    }
    return false;
}

void detail::CancelModalLoops()
{
    DismissOpenPopups();
    // Works on a copy, as dialogs leave the stack when their loops return; innermost first, since
    // an outer loop cannot return before those nested in it.
    std::vector<Dialog*> dialogs = RunningDialogs();
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        (*it)->EndDialog(kDialogCancel);
    // Message boxes are the device's own toolkit dialogs.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    }
}

} // namespace ui
