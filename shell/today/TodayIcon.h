#pragma once
// The Today item's own picture, carried by its library rather than the program's resources: bitmap
// 104, a 16 x 16 note with an alarm clock on it.

#include "platform/gdi/Dib.h"

#include <optional>

namespace today {

inline constexpr int kIconBitmapId = 104;

// The bitmap of that id; none for any other id.
std::optional<gdi::Dib> LoadTodayBitmap(int id);

} // namespace today
