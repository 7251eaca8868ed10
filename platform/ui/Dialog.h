// Modal dialogs made from a template: the dialog fills the screen, has its own soft-key bar, and its
// controls are placed from dialog units in the dialog's font. DoModal runs a modal loop in which
// timers and the process's own posted messages keep flowing while requests from other processes wait.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/TopLevelWindow.h"

namespace ui {

inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

class Dialog : public TopLevelWindow, public TemplateControls {
public:
    // The template registered under templateId; DoModal fails when there is none.
    explicit Dialog(int templateId);
    explicit Dialog(DialogTemplate dialog);
    ~Dialog() override;

    // Shows the dialog and returns the code EndDialog was given, or -1 when it could not be shown.
    int DoModal();
    void EndDialog(int result);
    // The innermost dialog whose modal loop runs now, or null (tests reach the dialog a command shows).
    static Dialog* Running();

    // The controls exist; the soft keys and values are set up here. The default does nothing.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(kDialogOk); }
    virtual void OnCancel() { EndDialog(kDialogCancel); }
    // The dialog's own commands; then the template's button 1 accepts and button 2 cancels.
    bool OnCommand(int id) override;
    // The caption's OK button sends the OK command, as the template's button 1 would.
    void OnCaptionOk() override { OnCommand(kDialogOk); }

protected:
    void OnCloseRequest() override { OnCancel(); }

private:
    int m_result = 0;
    bool m_ended = false;
    bool m_running = false;
};

} // namespace ui
