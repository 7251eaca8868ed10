/*
 * Lays out the two summary forms, a list of three rows and a matrix of three by three cells, and
 * registers them as dialog templates. Each builder computes the positions in a loop and takes the
 * control ids from SummaryIds.h. The templates carry only the starting layout: texts are empty and
 * the buttons are owner-drawn, so the view has to supply what they show.
 */
#include "app/resources/SummaryIds.h"

#include "platform/ui/Resources.h"

namespace {

using ui::ControlKind;
using ui::Units;
namespace style = ui::style;

// All row and cell buttons start hidden, so none appears before the view shows it.
constexpr std::uint32_t kRowButton = style::OwnerDraw | style::TabStop | style::Hidden;

ui::DialogTemplate ThumbnailListTemplate()
{
    ui::DialogTemplate t;
    t.units = {135, 85};
    // Row 3 lies on row 2 until the view finds room for it.
    const int rowTop[3] = {2, 44, 44};
    for (int row = 0; row < 3; ++row) {
        const int y = rowTop[row];
        t.controls.push_back(
            {IDC_LIST_THUMBNAIL[row], ControlKind::Button, "", Units(2, y, 40, 40), kRowButton});
        t.controls.push_back(
            {IDC_LIST_TITLE[row], ControlKind::Button, "", Units(44, y, 80, 10), kRowButton});
        t.controls.push_back(
            {IDC_LIST_TEXT[row], ControlKind::Button, "", Units(44, y + 10, 80, 10), kRowButton});
        t.controls.push_back(
            {IDC_LIST_ALARM[row], ControlKind::Button, "", Units(44, y + 30, 66, 10), kRowButton});
        t.controls.push_back({IDC_LIST_DELETE[row], ControlKind::Button, "",
                              Units(113, y + 30, 11, 10), kRowButton});
    }
    t.controls.push_back(
        {IDC_LIST_SCROLLBAR, ControlKind::ScrollBar, "", Units(123, 2, 10, 82), style::Vertical});
    return t;
}

ui::DialogTemplate ThumbnailMatrixTemplate()
{
    ui::DialogTemplate t;
    t.units = {136, 89};
    const int x[3] = {1, 42, 83};
    const int y[3] = {6, 48, 48};
    // Cells run row by row: cell 5 has column 5 % 3 = 2 and row 5 / 3 = 1, so it lies at (83, 48).
    // Cells 6 to 8 start on top of cells 3 to 5, because the last two entries of y are equal.
    for (int i = 0; i < 9; ++i)
        t.controls.push_back({IDC_MATRIX_CELL0 + i, ControlKind::Button, "",
                              Units(x[i % 3], y[i / 3], 40, 40), kRowButton});
    t.controls.push_back({IDC_MATRIX_SCROLLBAR, ControlKind::ScrollBar, "", Units(124, 7, 10, 80),
                          style::Vertical | style::Hidden});
    return t;
}

} // namespace

void RegisterJextoSummaryForms()
{
    ui::Resources::AddDialog(IDD_THUMBNAIL_LIST, ThumbnailListTemplate());
    ui::Resources::AddDialog(IDD_THUMBNAIL_MATRIX, ThumbnailMatrixTemplate());
}
