// The one bridge from the device's pixel buffers (gdi::Dib) to the toolkit: a part of a buffer
// becomes a toolkit image with the same colours, top row first. Used only inside the
// user-interface layer.
#pragma once

#include <wx/image.h>

#include "Geometry.h"
#include "gdi/Dib.h"

namespace ui {

// The pixels of `part` (clipped to the buffer) as an RGB image; an empty image when the part lies
// outside the buffer.
wxImage ToImage(const gdi::Dib& pixels, const Rect& part);
inline wxImage ToImage(const gdi::Dib& pixels) { return ToImage(pixels, {0, 0, pixels.Width(), pixels.Height()}); }

}  // namespace ui
