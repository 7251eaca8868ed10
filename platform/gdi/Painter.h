// Draws into one Dib: fills, plain and stretched copies from other Dibs, lines and polylines of a
// pen width with round ends and joins, rectangles and ellipses with a pen and a brush, single
// pixels and coverage masks (text). Every call is cut to the painter's clip rectangle, which never
// reaches outside the buffer, so no coordinates (negative, huge) write outside it; the spare bytes
// at the end of each row are never written. Output depends only on the inputs: same calls, same pixels.
#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"

#include <cstdint>
#include <optional>
#include <span>

namespace gdi {

// A solid pen. A width of 1 or less draws one-pixel lines that include both end points; a wider
// pen covers every pixel whose centre lies within width / 2 of the line, so each end and each
// joint is round and a stroke of many short segments has no gaps.
struct Pen {
    Colour colour;
    int width = 1;
};

struct Brush {
    Colour colour;
};

// Which source pixel the i-th target pixel of a row or column takes, for a source span of s
// pixels stretched over d: Nearest the one under its centre, (2i + 1) x s / 2d; Corner the one
// under its leading corner, i x s / d; Stepped the one reached by i steps of s / d in 16.16 fixed
// point, as toolkit images are scaled. Each picture keeps the sampling it has always been drawn
// with, so no picture changes by a pixel. Average blends every source pixel a target pixel covers:
// for reductions, where Nearest would drop thin lines.
enum class StretchMode { Nearest, Corner, Stepped, Average };

// Coverage levels row by row from the top, width bytes a row: 0 leaves a pixel as it is, 255
// paints it in the colour, levels between blend.
struct CoverageMask {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> levels;
};

class Painter {
public:
    // The painter only observes the buffer, which must outlive it.
    explicit Painter(Dib& target);

    Dib& Target() { return m_target; }
    Rect Bounds() const { return {0, 0, m_target.Width(), m_target.Height()}; }

    // Later calls draw only inside the clip, which is cut to the buffer.
    const Rect& Clip() const { return m_clip; }
    void SetClip(const Rect& clip);
    void ResetClip() { m_clip = Bounds(); }

    void SetPixel(int x, int y, Colour colour);
    // The colour at (x, y) of the buffer; none outside it.
    std::optional<Colour> GetPixel(int x, int y) const;

    void FillRect(const Rect& rect, Colour colour);

    // Copies width x height pixels from (sourceX, sourceY) of the source to (destX, destY),
    // converting the depth when the two differ. Only pixels inside the source and the clip are
    // copied; the rest of the target keeps its contents. The source may be the target itself.
    void Copy(int destX, int destY, int width, int height, const Dib& source, int sourceX,
              int sourceY);

    // Stretches the source rectangle onto the target rectangle; pixels of the target rectangle
    // that fall on no source pixel keep their contents. Empty rectangles copy nothing.
    void StretchCopy(const Rect& dest, const Dib& source, const Rect& sourceRect,
                     StretchMode mode = StretchMode::Nearest);

    void DrawLine(Point from, Point to, const Pen& pen);
    // Segments joined point to point; fewer than two points draw nothing.
    void DrawPolyline(std::span<const Point> points, const Pen& pen);

    // The pen draws the outline inside the rectangle, the brush fills what lies within it; with no
    // pen the brush fills the whole rectangle.
    void DrawRectangle(const Rect& rect, const std::optional<Pen>& pen,
                       const std::optional<Brush>& brush);
    // The ellipse inscribed in the box; its outline (pen width thick) lies inside the box.
    void DrawEllipse(const Rect& box, const std::optional<Pen>& pen,
                     const std::optional<Brush>& brush);

    // Paints the mask with its top-left corner at (x, y).
    void DrawMask(int x, int y, const CoverageMask& mask, Colour colour);

private:
    void FillBox(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t value);
    void FillSpan(int y, double left, double right, uint32_t value);
    void ThinSegment(Point a, Point b, uint32_t value);
    void ThickSegment(Point a, Point b, int width, uint32_t value);

    Dib& m_target;
    Rect m_clip;
};

} // namespace gdi
