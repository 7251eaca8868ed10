/*
 * Passes the first-row number between the layout, which settles it, and the scroll bar, which
 * moves it; UpdateBar belongs after Placed, whose numbers it shows.
 */
#include "app/dialogs/RowScroller.h"

void RowScroller::Placed(const ColumnLayout& column, ui::ScrollBarControl& bar)
{
    m_firstRow = column.first;
    if (!column.scrollBarShown) {
        bar.Show(false);
        return;
    }
    bar.Move(column.scrollBar);
    bar.Show(true);
    m_hiddenRows = column.hidden;
}

void RowScroller::UpdateBar(ui::ScrollBarControl* bar) const
{
    if (!bar)
        return;
    bar->SetRange(0, m_hiddenRows);
    bar->SetPosition(m_firstRow);
}

bool RowScroller::Scroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar)
{
    const std::optional<int> next = RowScrollPosition(code, bar.Position(), m_hiddenRows, position);
    if (!next)
        return false;
    bar.SetPosition(*next);
    // Read back from the bar, so row and thumb agree.
    m_firstRow = bar.Position();
    return true;
}
