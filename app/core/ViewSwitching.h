// Which view the frame shows next: the view kinds, the view that the swap command leads to, and
// whether a note view (or alarm view) can stay for a note of a given size or must be made anew.
#pragma once

#include <cstdint>
#include <optional>

enum ViewKind : int32_t {
    VIEW_NOTE = 0,
    VIEW_ALARM = 1,
    VIEW_THUMBNAIL_LIST = 3,
    VIEW_THUMBNAIL_MATRIX = 4,
};

// The summary view remembered in the preferences: 1 is the list, 2 the matrix; any other value (an
// unset or damaged record) remembers none.
std::optional<ViewKind> RememberedSummaryView(uint32_t lastSummaryView);
// The value the preferences keep for a summary view.
uint32_t LastSummaryViewValue(ViewKind summary);

// Where the swap command goes from the view now shown: from the note view to the remembered
// summary view (the note view itself, so nothing changes, when none is remembered), between the
// two summary views; none from the alarm view (or an unknown kind).
std::optional<ViewKind> SwapViewTarget(ViewKind shown, uint32_t lastSummaryView);

// The active view stays for a note bitmap of the requested size only when it is of the wanted
// class and its bitmap is no larger than the request on either axis.
bool MustRebuildView(bool sameClass, int bitmapWidth, int bitmapHeight, int requestedWidth,
                     int requestedHeight);

// The bars of the old kind go and those of the new kind are built only when the kind changes.
inline bool BarsChange(ViewKind shown, ViewKind next)
{
    return shown != next;
}
