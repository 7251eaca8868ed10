// The help pages and the icon page. A help page is one read-only text that fills the dialog at
// every size, under its own title; the icon page is a column of the program's icons beside what
// they stand for, laid out and scrolled as the preferences rows are. Both close with "Done".
#pragma once

#include "app/dialogs/RowScroller.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <map>
#include <string>

// The page's text: the user scrolls and selects it but cannot change it.
class CHelpEdit : public ui::EditBox {};

class CHelpDialog : public ui::Dialog {
public:
    explicit CHelpDialog(ui::Window* parent = nullptr);

    void SetTitle(const std::string& title) { m_title = title; }
    void SetText(const std::string& text) { m_text = text; }
    // The soft keys of both pages: a blank left key that does nothing and "Done".
    static void CreateMenuBar(ui::TopLevelWindow& dialog);

    bool OnInitDialog() override;
    void OnSize(gdi::Size size) override;

private:
    std::string m_title;
    std::string m_text;
};

class CExplainDialog : public ui::Dialog {
public:
    explicit CExplainDialog(ui::Window* parent = nullptr);

    int GetFirstRow() const { return m_rows.FirstRow(); }
    int GetHiddenRowCount() const { return m_rows.HiddenRows(); }

    bool OnInitDialog() override;
    void OnSize(gdi::Size size) override;
    void OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar) override;

private:
    void LayoutRows();

    RowScroller m_rows;
    // Where the template put each control: the layout moves them only up and down.
    std::map<int, gdi::Rect> m_templateRects;
};
