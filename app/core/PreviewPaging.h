// The picture picker's pages of previews: nine previews in rows of three, the scroll bar's range
// over the rows of a folder's pictures, and where each scroll request takes the first row. Plain
// functions, so the paging is tested without a window.
#pragma once

#include "platform/ui/ScrollCode.h"

#include <optional>

inline constexpr int kPreviewCount = 9;
inline constexpr int kPreviewsPerRow = 3;

// The preview (0-8) that shows the picture of the index when the first preview shows
// firstImageIndex; none when the picture is on another page.
std::optional<int> PreviewSlot(int pictureIndex, int firstImageIndex);

// The scroll bar of a folder with count pictures: none (hidden) for nine or fewer, else its
// highest position, one per row that does not fit.
std::optional<int> PreviewScrollMaximum(int count);

// The position a scroll request leaves the bar at, from position p with the highest position
// maximum; a thumb request brings the position it reports. Always within 0 ... maximum.
int PreviewScrollPosition(ui::ScrollCode code, int p, int maximum, int reported);
