// An owner-drawn pop-up item that shows a picture: the pen and colour pop-ups of the frame and the
// colour pop-up of the preferences.
#pragma once

#include "platform/gdi/Geometry.h"

namespace ui {
class Painter;
struct MenuItem;
} // namespace ui

// Draws the item's picture (the resource named by the low 16 bits of its data) framed in white,
// with the focus rectangle when selected; a missing picture leaves the item blank.
bool DrawBitmapMenuItem(ui::Painter& painter, const ui::MenuItem& item, const gdi::Rect& rect,
                        bool selected);
