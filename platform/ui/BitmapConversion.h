// The one bridge from the device's pixel buffers (gdi::Dib) to the toolkit: a part of a buffer
// becomes a toolkit image with the same colours, top row first, or 32-bit pixels (0x00RRGGBB) for
// the drawing library under the toolkit. Used only inside the user-interface layer.
#pragma once

#include <wx/image.h>

#include <cstdint>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Dib.h"

namespace ui {

// The pixels of `part` (clipped to the buffer) as an RGB image; an empty image when the part lies
// outside the buffer.
wxImage ToImage(const gdi::Dib& pixels, const gdi::Rect& part);
inline wxImage ToImage(const gdi::Dib& pixels)
{
    return ToImage(pixels, {0, 0, pixels.Width(), pixels.Height()});
}

// Writes the pixels of `part`, which must lie inside the buffer, as 0x00RRGGBB, its top row first:
// pixel (x, y) goes to out[(y - part.top) * outStride + (x - part.left)].
void ToRgb32(const gdi::Dib& pixels, const gdi::Rect& part, std::uint32_t* out, int outStride);

} // namespace ui
