// The two dialogs that edit a note's texts: CBodyTextDialog the body text ("Note Text") and
// CNoteTitleDialog the title ("Note Title"). Each is one multi-line edit filling the screen, the
// soft key "Set" that accepts and a "Menu" with Cancel and Delete, where Delete empties the edit.
// The caller sets the text, runs the dialog and takes the text back only after OK. A text longer
// than a note can keep is said on Set while the dialog stays open with it, so it can be shortened.
#pragma once

#include "platform/ui/Dialog.h"

#include <string>

class CanvasHost;

class CBodyTextDialog : public ui::Dialog {
public:
    // The panel goes down when the edit loses the focus and when the dialog goes.
    // REQUIRES: the host outlives the dialog.
    explicit CBodyTextDialog(CanvasHost& panel, ui::Window* parent = nullptr);
    ~CBodyTextDialog() override;

    void SetText(const std::string& text) { m_text = text; }
    std::string GetText() const { return m_text; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnSize(gdi::Size size) override;

    void OnBnClickedCancel() { OnCancel(); }
    void OnBnClickedDelete();
    void OnMenuDelete() { OnBnClickedDelete(); }
    void OnEnKillfocusEdit();

protected:
    // `what` names the text in what the dialog says ("text", "title").
    CBodyTextDialog(CanvasHost& panel, int templateId, const char* what);

private:
    void CreateMenuBar();

    CanvasHost& m_panel;
    std::string m_text;
    const char* m_what;
    bool m_shown = false;
};

// The same dialog with the title's template.
class CNoteTitleDialog : public CBodyTextDialog {
public:
    explicit CNoteTitleDialog(CanvasHost& panel, ui::Window* parent = nullptr);
};
