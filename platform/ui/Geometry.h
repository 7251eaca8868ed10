// The user-interface layer lays out and draws with the graphics layer's points, sizes, rectangles
// and colours; these names only let its own code write them unqualified. Callers above use the
// gdi names.
#pragma once

#include "gdi/Colour.h"
#include "gdi/Geometry.h"

namespace ui {

using gdi::Colour;
using gdi::Point;
using gdi::Rect;
using gdi::Size;

}  // namespace ui
