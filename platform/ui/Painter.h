// Drawing into a window while it paints: fills, outlines, text in the device font, and copies of
// pixel buffers (the note drawings and pictures made by the drawing layer). Coordinates are logical:
// a scrolled view paints in its document's coordinates and the painter shifts them to the window.
#pragma once

#include <string_view>

namespace gdi {
class Font;
}

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Dib.h"

class wxDC;

namespace ui {

class PixelCache;

enum class TextAlign { Left, Center, Right };

class Painter {
public:
    // clip: the part of the window being painted, in window coordinates.
    Painter(wxDC& dc, const gdi::Rect& clip);

    // The part of the window that needs painting, in logical coordinates.
    gdi::Rect ClipBox() const;
    // Logical (0,0) lands at this window point.
    void SetOrigin(gdi::Point windowPoint);
    gdi::Point Origin() const { return m_origin; }

    void FillRect(const gdi::Rect& rect, gdi::Colour colour);
    void FrameRect(const gdi::Rect& rect, gdi::Colour colour, int width = 1);
    // A dotted outline, as for the item that has the focus.
    void DrawFocusRect(const gdi::Rect& rect);
    // The part `source` of the buffer, 1:1 with its top-left corner at `at`.
    void DrawPixels(const gdi::Dib& pixels, const gdi::Rect& source, gdi::Point at);
    // The same through the window's copy of a buffer it paints often: only what changed is converted.
    void DrawPixels(const gdi::Dib& pixels, const gdi::Rect& source, gdi::Point at,
                    PixelCache& cache);
    // The part `source` (cut to the buffer) stretched onto `target`, sampled as toolkit images are
    // scaled (gdi::StretchMode::Stepped).
    void StretchPixels(const gdi::Dib& pixels, const gdi::Rect& source, const gdi::Rect& target);
    // One line of UTF-8 text, vertically centred in rect; fontHeight in pixels. Condensed: in the
    // family's narrower face.
    void DrawText(std::string_view text, const gdi::Rect& rect, TextAlign align, gdi::Colour colour,
                  int fontHeight, bool bold = false, bool condensed = false);
    // One line in a font of the device from the rectangle's top-left corner, cut to the
    // rectangle; what is painted behind the text shows between its strokes.
    void DrawText(const gdi::Font& font, std::u16string_view text, const gdi::Rect& rect,
                  gdi::Colour colour);
    // Word-wrapped text from the top of rect.
    void DrawWrappedText(std::string_view text, const gdi::Rect& rect, TextAlign align,
                         gdi::Colour colour, int fontHeight, bool condensed = false);
    // Width of one line of text in the device font.
    int TextWidth(std::string_view text, int fontHeight, bool bold = false, bool condensed = false);

private:
    wxDC& m_dc;
    gdi::Rect m_clip;
    gdi::Point m_origin;
};

} // namespace ui
