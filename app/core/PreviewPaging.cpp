/*
 * Converts between picture indices, preview slots and scroll positions, where a position counts
 * rows of three pictures.
 */
#include "app/core/PreviewPaging.h"

#include <algorithm>

std::optional<int> PreviewSlot(int pictureIndex, int firstImageIndex)
{
    const int slot = pictureIndex - firstImageIndex;
    if (slot < 0 || slot >= kPreviewCount)
        return std::nullopt;
    return slot;
}

std::optional<int> PreviewScrollMaximum(int count)
{
    if (count <= kPreviewCount)
        return std::nullopt;
    // Rounds up so a partly filled last row can be reached: 10 pictures give (1 + 2) / 3 = 1, 19
    // give 4.
    return (count - kPreviewCount + kPreviewsPerRow - 1) / kPreviewsPerRow;
}

int PreviewScrollPosition(ui::ScrollCode code, int p, int maximum, int reported)
{
    // A page is the three rows of a screen of previews.
    const int page = kPreviewCount / kPreviewsPerRow;
    const int next = ui::NextScrollPosition(code, p, reported, {1, page, maximum}).value_or(p);
    return std::clamp(next, 0, std::max(maximum, 0));
}
