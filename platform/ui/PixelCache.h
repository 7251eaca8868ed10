// A window's own copy of a pixel buffer it paints again and again, kept where the display server can
// copy from it. Painting through it converts and sends only the pixels that changed since the last
// paint; a part painted again unchanged (a scroll bar fading over a large note) costs one comparison
// of the bytes and a copy made by the display server. It needs no word on what changed: whatever it
// paints is compared with the buffer as it is then, so it never shows stale pixels.
#pragma once

#include <memory>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Dib.h"

class wxDC;

namespace ui {

class Painter;

class PixelCache {
public:
    PixelCache();
    ~PixelCache();
    PixelCache(const PixelCache&) = delete;
    PixelCache& operator=(const PixelCache&) = delete;

    // Lets the copy go (a window that stops showing the buffer); the next paint starts afresh.
    void Clear();

private:
    friend class Painter;
    struct Impl;
    // Draws `source` of the pixels with its top-left corner at `at`; false when this drawing context
    // cannot take the copy, and the caller draws the pixels itself.
    bool Draw(wxDC& dc, const gdi::Dib& pixels, const gdi::Rect& source, gdi::Point at);

    std::unique_ptr<Impl> m_impl;
};

} // namespace ui
