// What a scroll bar reports and where it leads. A bar only reports a code (a line or a page up or
// down, the thumb, the top or the bottom); its owner decides the new position with one rule, here,
// and sets it on the bar, which keeps it within the bar's range. Header only, so decisions that
// need no window use it without the user-interface library.
#pragma once

#include <algorithm>
#include <optional>

namespace ui {

enum class ScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbTrack,
    ThumbPosition,
    Top,
    Bottom,
    EndScroll
};

// How far the codes move a position. `end` is where Bottom goes and what line and page steps stop
// at; it may lie beyond the bar's highest position, whose range then narrows the answer.
struct ScrollSteps {
    int line = 1;
    int page = 1;
    int end = 0;
};

// The position a code leads to from `position` (thumb: where the thumb was taken). A line or page
// step moves only from inside 0 ... end and never past either; none when the code changes nothing.
inline std::optional<int> NextScrollPosition(ScrollCode code, int position, int thumb,
                                             const ScrollSteps& steps)
{
    const auto up = [&](int by) -> std::optional<int> {
        if (position <= 0)
            return std::nullopt;
        return std::max(0, position - by);
    };
    const auto down = [&](int by) -> std::optional<int> {
        if (position >= steps.end)
            return std::nullopt;
        return std::min(steps.end, position + by);
    };
    switch (code) {
    case ScrollCode::LineUp:
        return up(steps.line);
    case ScrollCode::LineDown:
        return down(steps.line);
    case ScrollCode::PageUp:
        return up(steps.page);
    case ScrollCode::PageDown:
        return down(steps.page);
    case ScrollCode::ThumbTrack:
    case ScrollCode::ThumbPosition:
        return thumb;
    case ScrollCode::Top:
        return 0;
    case ScrollCode::Bottom:
        return steps.end;
    case ScrollCode::EndScroll:
        break;
    }
    return std::nullopt;
}

} // namespace ui
