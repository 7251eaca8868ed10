/*
 * Turns logical drawing calls into wxDC calls, with the device origin doing the shift to window
 * coordinates. Fills, frames and toolkit text go straight to the context, while pixel buffers and
 * text in a gdi::Font are first made into a wxImage and drawn as a bitmap. Each call selects the
 * pen, brush or font it needs and leaves it selected, so no method may count on what an earlier
 * one set.
 */
#include "platform/ui/Painter.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include <string>
#include <vector>

#include "platform/ui/BitmapConversion.h"
#include "platform/ui/PixelCache.h"
#include "platform/ui/Toolkit.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Painter.h"

#include <algorithm>

namespace ui {

using detail::ToWx;

Painter::Painter(wxDC& dc, const gdi::Rect& clip) : m_dc(dc), m_clip(clip)
{
}

gdi::Rect Painter::ClipBox() const
{
    // Undoes the origin shift: with the origin at (0, -100), a window clip from y 0 to 50 becomes
    // logical y 100 to 150.
    return m_clip.Offset({-m_origin.x, -m_origin.y});
}

void Painter::SetOrigin(gdi::Point windowPoint)
{
    // Both must change together: ClipBox works from m_origin, while the context shifts what is
    // drawn by its own device origin.
    m_origin = windowPoint;
    m_dc.SetDeviceOrigin(windowPoint.x, windowPoint.y);
}

void Painter::FillRect(const gdi::Rect& rect, gdi::Colour colour)
{
    if (rect.IsEmpty())
        return;
    // Without the transparent pen the context would also draw an outline in whatever pen was
    // selected last.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(ToWx(colour)));
    m_dc.DrawRectangle(ToWx(rect));
}

void Painter::FrameRect(const gdi::Rect& rect, gdi::Colour colour, int width)
{
    if (rect.IsEmpty())
        return;
    // Each turn draws a ring one pixel further in, so width 2 on {0, 0, 10, 10} frames that box
    // and then {1, 1, 9, 9}. A width too large for the rectangle stops when nothing is left
    // inside.
    for (int i = 0; i < width; ++i) {
        gdi::Rect r{rect.left + i, rect.top + i, rect.right - i, rect.bottom - i};
        if (r.IsEmpty())
            break;
        FillRect({r.left, r.top, r.right, r.top + 1}, colour);
        FillRect({r.left, r.bottom - 1, r.right, r.bottom}, colour);
        FillRect({r.left, r.top, r.left + 1, r.bottom}, colour);
        FillRect({r.right - 1, r.top, r.right, r.bottom}, colour);
    }
}

void Painter::DrawFocusRect(const gdi::Rect& rect)
{
    if (rect.IsEmpty())
        return;
    m_dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_dc.DrawRectangle(ToWx(rect));
}

void Painter::DrawPixels(const gdi::Dib& pixels, const gdi::Rect& source, gdi::Point at)
{
    gdi::Rect inside = source.Intersect({0, 0, pixels.Width(), pixels.Height()});
    wxImage image = ToImage(pixels, inside);
    if (!image.IsOk())
        return;
    // Where the source began outside the buffer, the drawing moves by the part cut off: a
    // source.left of -5 is cut to 0 and lands at at.x + 5, so the remaining pixels keep their
    // places.
    m_dc.DrawBitmap(wxBitmap(image), at.x + (inside.left - source.left),
                    at.y + (inside.top - source.top));
}

void Painter::DrawPixels(const gdi::Dib& pixels, const gdi::Rect& source, gdi::Point at,
                         PixelCache& cache)
{
    if (!cache.Draw(m_dc, pixels, source, at))
        DrawPixels(pixels, source, at);
}

void Painter::StretchPixels(const gdi::Dib& pixels, const gdi::Rect& source,
                            const gdi::Rect& target)
{
    if (target.IsEmpty())
        return;
    // The part left after the cut fills the whole target, with no shift as in DrawPixels: columns
    // 0 to 200 asked of a buffer 100 wide stretch its 100 columns over the full target width.
    gdi::Rect inside = source.Intersect({0, 0, pixels.Width(), pixels.Height()});
    if (inside.IsEmpty())
        return;
    gdi::Size size = target.GetSize();
    std::optional<gdi::Dib> stretched =
        gdi::Dib::Create(size.width, size.height, pixels.BitsPerPixel());
    if (!stretched)
        return;
    gdi::Painter(*stretched)
        .StretchCopy({0, 0, size.width, size.height}, pixels, inside, gdi::StretchMode::Stepped);
    DrawPixels(*stretched, {0, 0, size.width, size.height}, target.TopLeft());
}

void Painter::DrawText(std::string_view text, const gdi::Rect& rect, TextAlign align,
                       gdi::Colour colour, int fontHeight, bool bold, bool condensed)
{
    wxString s = wxString::FromUTF8(text.data(), text.size());
    m_dc.SetFont(detail::DeviceFont(fontHeight, bold, condensed));
    m_dc.SetTextForeground(ToWx(colour));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxSize extent = m_dc.GetTextExtent(s);
    int x = rect.left;
    // Text wider than the rectangle gives a negative offset, so both ends are cut alike: 80 pixels
    // in 50 start at rect.left - 15.
    if (align == TextAlign::Center)
        x = rect.left + (rect.Width() - extent.x) / 2;
    if (align == TextAlign::Right)
        x = rect.right - extent.x;
    int y = rect.top + (rect.Height() - extent.y) / 2;
    // Cuts text that is larger than the rectangle; the region is dropped again so that later
    // drawing is not held to this line.
    m_dc.SetClippingRegion(ToWx(rect));
    m_dc.DrawText(s, x, y);
    m_dc.DestroyClippingRegion();
}

void Painter::DrawText(const gdi::Font& font, std::u16string_view text, const gdi::Rect& rect,
                       gdi::Colour colour)
{
    const gdi::TextExtent extent = font.Measure(text);
    // The comparison is made in 64 bits and only the smaller value is narrowed, so a very long
    // text cannot overflow an int.
    const int width = static_cast<int>(std::min<int64_t>(extent.width, rect.Width()));
    const int height = static_cast<int>(std::min<int64_t>(extent.height, rect.Height()));
    if (width <= 0 || height <= 0)
        return;
    // White strokes on black give each pixel's coverage, which becomes the text's opacity.
    std::optional<gdi::Dib> coverage = gdi::Dib::Create(width, height, 24);
    if (!coverage)
        return;
    gdi::Painter strokes(*coverage);
    font.Draw(strokes, 0, 0, text, {gdi::White, std::nullopt});
    wxImage image(width, height);
    // The image has no alpha channel until this call, and GetAlpha would return null.
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            rgb[3 * i] = colour.red;
            rgb[3 * i + 1] = colour.green;
            rgb[3 * i + 2] = colour.blue;
            // Every pixel has the same colour and only the opacity varies: coverage 0 leaves the
            // background, 255 covers it and 128 mixes about half of each.
            alpha[i] = coverage->GetColour(x, y).green;
        }
    }
    m_dc.DrawBitmap(wxBitmap(image), rect.left, rect.top, true);
}

void Painter::DrawWrappedText(std::string_view text, const gdi::Rect& rect, TextAlign align,
                              gdi::Colour colour, int fontHeight, bool condensed)
{
    // Selected before any measuring, since the line breaks and the line height below depend on
    // this font.
    m_dc.SetFont(detail::DeviceFont(fontHeight, false, condensed));
    wxString all = wxString::FromUTF8(text.data(), text.size());
    std::vector<wxString> lines;
    // The 0 turns off the escape character, so a backslash before a separator stays ordinary text.
    for (const wxString& paragraph : wxSplit(all, '\n', 0)) {
        wxString line;
        for (const wxString& word : wxSplit(paragraph, ' ', 0)) {
            wxString candidate = line.empty() ? word : line + " " + word;
            // A word breaks the line only if something is already on it; a single word wider than
            // the rectangle gets its own line and is cut when drawn.
            if (!line.empty() && m_dc.GetTextExtent(candidate).x > rect.Width()) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // Also runs for an empty paragraph, so two newlines in a row leave a blank line.
        lines.push_back(line);
    }
    int lineHeight = m_dc.GetCharHeight();
    gdi::Rect lineRect{rect.left, rect.top, rect.right, rect.top + lineHeight};
    for (const wxString& line : lines) {
        if (lineRect.top >= rect.bottom)
            break;
        // Named so that the UTF-8 bytes outlive the string_view passed to DrawText.
        wxScopedCharBuffer utf8 = line.utf8_str();
        DrawText(std::string_view(utf8.data(), utf8.length()), lineRect, align, colour, fontHeight,
                 false, condensed);
        lineRect = lineRect.Offset({0, lineHeight});
    }
}

int Painter::TextWidth(std::string_view text, int fontHeight, bool bold, bool condensed)
{
    m_dc.SetFont(detail::DeviceFont(fontHeight, bold, condensed));
    return m_dc.GetTextExtent(wxString::FromUTF8(text.data(), text.size())).x;
}

} // namespace ui
