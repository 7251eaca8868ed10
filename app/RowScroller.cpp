/*
 * Turns scroll bar messages into a new first row. A layout reports its result through Placed,
 * UpdateBar copies range and thumb to the bar, and Scroll moves bar and row together.
 */
#include "app/RowScroller.h"

std::optional<int> RowScrollPosition(ui::ScrollCode code, int p, int n, int thumb)
{
    switch (code) {
    case ui::ScrollCode::LineUp:
    case ui::ScrollCode::PageUp:
        // Line and page codes both move one row. At p = 0 there is no result, so Scroll returns
        // false and no new layout is needed.
        return p > 0 ? std::optional<int>(p - 1) : std::nullopt;
    case ui::ScrollCode::LineDown:
    case ui::ScrollCode::PageDown:
        return p < n ? std::optional<int>(p + 1) : std::nullopt;
    case ui::ScrollCode::Top:
        return 0;
    case ui::ScrollCode::Bottom:
        return n;
    case ui::ScrollCode::ThumbPosition:
    case ui::ScrollCode::ThumbTrack:
        return thumb;
    case ui::ScrollCode::EndScroll:
        break;
    }
    return std::nullopt;
}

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
    // Read back from the bar, so the first row matches the position it really holds.
    m_firstRow = bar.Position();
    return true;
}
