// The one bridge from the device's pixel buffers to the toolkit: a part of a buffer becomes a
// toolkit image with the same colours, top row first. Used only inside the user-interface layer.
#pragma once

#include <wx/image.h>

#include "Geometry.h"
#include "PixelView.h"

namespace ui {

// The pixels of `part` (clipped to the buffer) as an RGB image; an empty image when the view is not
// valid or the part lies outside it.
wxImage ToImage(const PixelView& pixels, const Rect& part);
inline wxImage ToImage(const PixelView& pixels) { return ToImage(pixels, {0, 0, pixels.width, pixels.height}); }

}  // namespace ui
