#include "app/dialogs/HelpDialog.h"

#include "app/core/PreferenceRules.h"
#include "app/dialogs/PictureStatic.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/views/ScreenResolution.h"

#include <array>
#include <vector>

namespace {

// The icon page's rows: the label, then the row's one or two icons.
struct ExplainRow {
    int label;
    int firstIcon;
    int icons;
};
constexpr std::array<int, 10> kIconsPerRow = {1, 1, 1, 2, 2, 2, 2, 2, 2, 1};

std::vector<ExplainRow> ExplainRows()
{
    std::vector<ExplainRow> rows;
    int icon = IDC_EXPLAIN_FIRST_ICON;
    for (size_t i = 0; i < kIconsPerRow.size(); ++i) {
        rows.push_back({IDC_EXPLAIN_FIRST_LABEL + static_cast<int>(i), icon, kIconsPerRow[i]});
        icon += kIconsPerRow[i];
    }
    return rows;
}

} // namespace

// ---- CHelpDialog ----

CHelpDialog::CHelpDialog(ui::Window*) : ui::Dialog(IDD_HELP)
{
    // Both pages close with the caption's OK as with "Done".
    ShowCaptionOkButton(true);
    BindControl(IDC_HELP_TEXT, std::make_unique<CHelpEdit>());
    MapCommand(ID_SOFTKEY_ACCEPT, [this] { CPreferencesDialog::OnSoftkeyAccept(*this); });
    MapCommand(ID_SOFTKEY_BLANK, [] {});
}

void CHelpDialog::CreateMenuBar(ui::TopLevelWindow& dialog)
{
    dialog.CreateMenuBar(IDR_HELP_MENUBAR);
}

bool CHelpDialog::OnInitDialog()
{
    CreateMenuBar(*this);
    SetCaption(m_title);
    if (auto* text = GetControlAs<CHelpEdit>(IDC_HELP_TEXT))
        text->SetText(m_text);
    OnSize(ClientSize());
    return true;
}

void CHelpDialog::OnSize(gdi::Size size)
{
    if (ui::Control* text = GetControl(IDC_HELP_TEXT))
        text->Move(gdi::Rect::FromSize({0, 0}, size));
}

// ---- CExplainDialog ----

CExplainDialog::CExplainDialog(ui::Window*) : ui::Dialog(IDD_EXPLAIN_ICONS)
{
    ShowCaptionOkButton(true);
    for (int id = IDC_EXPLAIN_FIRST_ICON; id < IDC_EXPLAIN_FIRST_LABEL; ++id)
        BindControl(id, std::make_unique<CPictureStatic>());
    MapCommand(ID_SOFTKEY_ACCEPT, [this] { CPreferencesDialog::OnSoftkeyAccept(*this); });
    MapCommand(ID_SOFTKEY_BLANK, [] {});
}

bool CExplainDialog::OnInitDialog()
{
    CHelpDialog::CreateMenuBar(*this);
    for (int id = IDC_EXPLAIN_FIRST_ICON; id <= IDC_EXPLAIN_SCROLLBAR; ++id)
        if (const ui::Control* control = GetControl(id))
            m_templateRects[id] = control->RectInParent();
    OnSize(ClientSize());
    return true;
}

void CExplainDialog::LayoutRows()
{
    auto* bar = GetControlAs<ui::ScrollBarControl>(IDC_EXPLAIN_SCROLLBAR);
    if (!bar || m_templateRects.empty())
        return;
    const std::vector<ExplainRow> rows = ExplainRows();
    std::vector<int> heights;
    for (const ExplainRow& row : rows)
        heights.push_back(static_cast<int>(std::max(m_templateRects[row.label].Height(),
                                                    m_templateRects[row.firstIcon].Height())));
    const RowMetrics metrics{ClientSize(),
                             static_cast<int>(m_templateRects[IDC_EXPLAIN_SCROLLBAR].Width()),
                             GetLogPixelsX(), m_rows.FirstRow()};
    const ColumnLayout column = LayoutRowColumn(heights, metrics);
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<int> ids{rows[i].label};
        for (int k = 0; k < rows[i].icons; ++k)
            ids.push_back(rows[i].firstIcon + k);
        for (int id : ids) {
            ui::Control* control = GetControl(id);
            if (!control)
                continue;
            control->Show(column.tops[i].has_value());
            if (column.tops[i]) {
                const gdi::Rect& from = m_templateRects[id];
                control->Move(gdi::Rect::FromSize({from.left, *column.tops[i]}, from.GetSize()));
            }
        }
    }
    m_rows.Placed(column, *bar);
}

void CExplainDialog::OnSize(gdi::Size)
{
    m_rows.Reset();
    LayoutRows();
    m_rows.UpdateBar(GetControlAs<ui::ScrollBarControl>(IDC_EXPLAIN_SCROLLBAR));
}

void CExplainDialog::OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar)
{
    if (bar.Id() != IDC_EXPLAIN_SCROLLBAR)
        return;
    if (m_rows.Scroll(code, position, bar))
        LayoutRows();
}
