/*
 * Maps pictures to slots on a preview page and turns scroll commands into a position. Positions
 * count rows; PreviewScrollMaximum gives the last one, or none when a single page holds every
 * picture, and PreviewScrollPosition keeps each result within its bounds.
 */
#include "app/PreviewPaging.h"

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
    // Rounds up, so a single picture beyond the page already adds a whole row.
    return (count - kPreviewCount + kPreviewsPerRow - 1) / kPreviewsPerRow;
}

int PreviewScrollPosition(ui::ScrollCode code, int p, int maximum, int reported)
{
    int next = p;
    switch (code) {
    case ui::ScrollCode::LineUp:
        if (p > 0)
            next = p - 1;
        break;
    case ui::ScrollCode::LineDown:
        next = p + 1;
        break;
    case ui::ScrollCode::PageUp:
        if (p > 0)
            next = p <= 2 ? 0 : p - 3;
        break;
    case ui::ScrollCode::PageDown:
        next = p + 3;
        break;
    case ui::ScrollCode::Top:
        next = 0;
        break;
    case ui::ScrollCode::Bottom:
        next = maximum;
        break;
    case ui::ScrollCode::ThumbTrack:
    case ui::ScrollCode::ThumbPosition:
        next = reported;
        break;
    case ui::ScrollCode::EndScroll:
        break;
    }
    // The bound is raised to 0 first, because std::clamp needs an upper limit no lower than its
    // lower one.
    return std::clamp(next, 0, std::max(maximum, 0));
}
