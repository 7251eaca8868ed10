/*
 * The answers depend on the arguments alone: the caller passes in the number kept in the
 * preferences and stores the new one itself. RememberedSummaryView and LastSummaryViewValue
 * translate between that number and a view kind.
 */
#include "app/core/ViewSwitching.h"

std::optional<ViewKind> RememberedSummaryView(uint32_t lastSummaryView)
{
    switch (lastSummaryView) {
    case 1:
        return VIEW_THUMBNAIL_LIST;
    case 2:
        return VIEW_THUMBNAIL_MATRIX;
    default:
        return std::nullopt;
    }
}

uint32_t LastSummaryViewValue(ViewKind summary)
{
    // Every kind other than the list gives 2, so only a summary view should be passed.
    return summary == VIEW_THUMBNAIL_LIST ? 1 : 2;
}

std::optional<ViewKind> SwapViewTarget(ViewKind shown, uint32_t lastSummaryView)
{
    switch (shown) {
    case VIEW_NOTE:
        return RememberedSummaryView(lastSummaryView).value_or(VIEW_NOTE);
    case VIEW_THUMBNAIL_LIST:
        return VIEW_THUMBNAIL_MATRIX;
    case VIEW_THUMBNAIL_MATRIX:
        return VIEW_THUMBNAIL_LIST;
    case VIEW_ALARM:
        // Ends in the same empty result as a value that matches no case.
        break;
    }
    return std::nullopt;
}

bool MustRebuildView(bool sameClass, int bitmapWidth, int bitmapHeight, int requestedWidth,
                     int requestedHeight)
{
    return !sameClass || requestedHeight < bitmapHeight || requestedWidth < bitmapWidth;
}
