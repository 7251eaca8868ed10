/*
 * Draws by cutting each shape to the clip and writing what is left to the target, in runs along a
 * row or pixel by pixel. Public calls turn a Colour into a pixel value of the target's depth:
 * rectangles then go to FillBox with 64-bit edges, ellipses and wide lines to FillSpan with the
 * fractional ends of one row, while thin lines, copies and masks write to the target themselves.
 * They share m_clip, which the constructor and SetClip keep within the buffer. Line and sampling
 * formulas start from the uncut coordinates, so the clip selects pixels but never shifts them.
 */
#include "platform/gdi/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace gdi {

namespace {

using Wide = __int128; // products of two 32-bit differences fit without overflow

// n / d rounded to the nearest integer, halves upwards; d != 0.
int64_t RoundDiv(Wide n, Wide d)
{
    // Moves the sign into n. The rounding below needs a positive divisor, and a line drawn right
    // to left or upwards passes a negative one.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // n / d + 1/2 written as one fraction, (2n + d) / 2d, whose floor is the rounded result: -3 /
    // 2 gives -4 / 4 = -1, the half going upwards.
    Wide num = 2 * n + d;
    Wide den = 2 * d;
    Wide q = num / den;
    // Division truncates towards zero, which is one too high for a negative value with a
    // remainder: -5 / 3 gives -7 / 6, truncated to -1 and corrected to -2.
    if (num % den != 0 && num < 0) {
        --q;
    }
    return static_cast<int64_t>(q);
}

// The values x with lo <= k * x + c <= hi, as [first, last]; first > last when there are none.
struct Interval {
    // The defaults form an empty interval, so Interval{} stands for "no pixel in this row".
    double first = std::numeric_limits<double>::infinity();
    double last = -std::numeric_limits<double>::infinity();
    bool IsEmpty() const { return first > last; }
};

// Divides the bounds by k to get the range of x. A negative k swaps the two ends, hence the min
// and max.
Interval Solve(double k, double c, double lo, double hi)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Without a slope x plays no part: the row satisfies the condition everywhere or nowhere.
    // Horizontal and vertical strokes come through here.
    if (k == 0) {
        return (c >= lo && c <= hi) ? Interval{-inf, inf} : Interval{};
    }
    const double a = (lo - c) / k;
    const double b = (hi - c) / k;
    return {std::min(a, b), std::max(a, b)};
}

// The overlap of two intervals. Disjoint ones come out with first > last, which IsEmpty already
// reads as empty.
Interval Meet(Interval a, Interval b)
{
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// The smallest interval that holds both, any gap between them included, so it suits only parts of
// one convex shape. Empty inputs are skipped because Meet can return one with finite ends, such as
// [5, 3], that would otherwise widen the result.
Interval Hull(Interval a, Interval b)
{
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

// The part of row y (pixel centres at whole coordinates) within radius r of (cx, cy).
Interval DiskRow(double cx, double cy, double r, double y)
{
    const double dy = y - cy;
    // Squared half chord by Pythagoras: with r = 5 and a row 3 away from the centre it is 16, so
    // the row reaches 4 to each side. Negative means that the row misses the disc.
    const double rest = r * r - dy * dy;
    if (rest < 0) {
        return {};
    }
    const double half = std::sqrt(rest);
    return {cx - half, cx + half};
}

// Compares before it casts, because converting a double outside the range of int is undefined. The
// cast drops any fraction, so callers round with ceil or floor first.
int ClampToInt(double v, int lo, int hi)
{
    if (!(v >= lo)) { // also NaN
        return lo;
    }
    return v > hi ? hi : static_cast<int>(v);
}

// Weighted mean of one channel; adding 127 rounds to nearest instead of down: 0 towards 10 at
// level 220 is 2327 / 255 = 9, where 2200 / 255 would give 8. The level must not exceed 255, or
// the unsigned subtraction wraps.
uint8_t Mix(uint8_t from, uint8_t to, unsigned level)
{
    return static_cast<uint8_t>((from * (255 - level) + to * level + 127) / 255);
}

} // namespace

// Bounds() reads m_target, so m_target has to stay declared before m_clip.
Painter::Painter(Dib& target) : m_target(target), m_clip(Bounds())
{
}

void Painter::SetClip(const Rect& clip)
{
    // A clip that misses the buffer becomes the empty Rect{}, after which Contains fails for every
    // pixel.
    m_clip = clip.Intersect(Bounds());
}

void Painter::SetPixel(int x, int y, Colour colour)
{
    if (m_clip.Contains(x, y)) {
        m_target.SetPixelValue(x, y, PixelFromColour(colour, m_target.BitsPerPixel()));
    }
}

std::optional<Colour> Painter::GetPixel(int x, int y) const
{
    // Reading is limited by the buffer alone; the clip restricts drawing only.
    if (!m_target.Contains(x, y)) {
        return std::nullopt;
    }
    return m_target.GetColour(x, y);
}

void Painter::FillBox(int64_t left, int64_t top, int64_t right, int64_t bottom, uint32_t value)
{
    const int x0 = static_cast<int>(std::max<int64_t>(left, m_clip.left));
    const int x1 = static_cast<int>(std::min<int64_t>(right, m_clip.right));
    const int y0 = static_cast<int>(std::max<int64_t>(top, m_clip.top));
    const int y1 = static_cast<int>(std::min<int64_t>(bottom, m_clip.bottom));
    // An x0 at or beyond x1 ends the loop before its first row, so a box whose sides have crossed
    // draws nothing.
    for (int y = y0; y < y1 && x0 < x1; ++y) {
        m_target.FillRowSpan(y, x0, x1, value);
    }
}

void Painter::FillSpan(int y, double left, double right, uint32_t value)
{
    if (y < m_clip.top || y >= m_clip.bottom) {
        return;
    }
    // Takes the pixels whose centres, at whole coordinates, lie between both ends inclusive: 2.3
    // to 5.0 gives x0 = 3 and x1 = 6, columns 3, 4 and 5. Infinite ends are cut to the clip.
    const int x0 = ClampToInt(std::ceil(left), m_clip.left, m_clip.right);
    const int x1 = ClampToInt(std::floor(right) + 1, m_clip.left, m_clip.right);
    if (x0 < x1) {
        m_target.FillRowSpan(y, x0, x1, value);
    }
}

void Painter::FillRect(const Rect& rect, Colour colour)
{
    FillBox(rect.left, rect.top, rect.right, rect.bottom,
            PixelFromColour(colour, m_target.BitsPerPixel()));
}

void Painter::Copy(int destX, int destY, int width, int height, const Dib& source, int sourceX,
                   int sourceY)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Destination pixels that have a source pixel and lie in the clip.
    const int64_t offsetX = int64_t{sourceX} - destX;
    const int64_t offsetY = int64_t{sourceY} - destY;
    // -offsetX is the target column that receives source column 0, and source.Width() - offsetX
    // the one past the last. A source 4 wide, copied from sourceX -2 to destX 0, has offsetX -2
    // and can fill columns 2 to 5 only.
    const int64_t x0 = std::max({int64_t{destX}, int64_t{m_clip.left}, -offsetX});
    const int64_t x1 =
        std::min({int64_t{destX} + width, int64_t{m_clip.right}, source.Width() - offsetX});
    const int64_t y0 = std::max({int64_t{destY}, int64_t{m_clip.top}, -offsetY});
    const int64_t y1 =
        std::min({int64_t{destY} + height, int64_t{m_clip.bottom}, source.Height() - offsetY});
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    // Narrowing is possible only now: the ranges lie inside both the clip and the source, so they
    // fit in int.
    const int w = static_cast<int>(x1 - x0);
    const int h = static_cast<int>(y1 - y0);
    const int sx = static_cast<int>(x0 + offsetX);
    const int sy = static_cast<int>(y0 + offsetY);

    if (&source == &m_target) {
        // Overlapping areas of one buffer: take the source area aside first.
        std::optional<Dib> aside = Dib::Create(w, h, source.BitsPerPixel());
        // Nothing has been written yet, so a failed allocation leaves the picture as it was.
        if (!aside) {
            return;
        }
        // Both nested calls have a source other than their target, so neither comes back into this
        // branch. Only the visible part is set aside.
        Painter(*aside).Copy(0, 0, w, h, source, sx, sy);
        Copy(static_cast<int>(x0), static_cast<int>(y0), w, h, *aside, 0, 0);
        return;
    }

    const int sourceBytes = source.BytesPerPixel();
    const int targetBytes = m_target.BytesPerPixel();
    for (int row = 0; row < h; ++row) {
        const uint8_t* from = source.Row(sy + row).data() + size_t(sx) * size_t(sourceBytes);
        uint8_t* to =
            m_target.Row(static_cast<int>(y0) + row).data() + size_t(x0) * size_t(targetBytes);
        // Equal depths allow the raw bytes of a row to be copied. memcpy needs separate ranges,
        // which is why a copy within one Dib took the detour above.
        if (source.BitsPerPixel() == m_target.BitsPerPixel()) {
            std::memcpy(to, from, size_t(w) * size_t(targetBytes));
            continue;
        }
        for (int col = 0; col < w; ++col) {
            const Colour c = source.GetColour(sx + col, sy + row);
            m_target.SetPixelValue(static_cast<int>(x0) + col, static_cast<int>(y0) + row,
                                   PixelFromColour(c, m_target.BitsPerPixel()));
        }
    }
}

void Painter::StretchCopy(const Rect& dest, const Dib& source, const Rect& sourceRect,
                          StretchMode mode)
{
    if (dest.IsEmpty() || sourceRect.IsEmpty()) {
        return;
    }
    const Rect visible = dest.Intersect(m_clip);
    if (visible.IsEmpty()) {
        return;
    }
    // Stepped multiplies a 32-bit length shifted by 16 with a 32-bit index, about 80 bits in all,
    // too much for int64_t.
    const Wide destW = dest.Width();
    const Wide destH = dest.Height();
    const Wide srcW = sourceRect.Width();
    const Wide srcH = sourceRect.Height();

    // Source span [first, last) for each visible target column and row; empty when it misses the source.
    struct Span {
        int first;
        int last;
    };
    auto spans = [&](int from, int to, int destStart, Wide destLen, int srcStart, Wide srcLen,
                     int srcLimit) {
        std::vector<Span> out;
        out.reserve(size_t(to - from));
        for (int v = from; v < to; ++v) {
            // Counted from the start of the whole target rectangle and not from the clip, so a
            // partly repainted picture samples the same source pixels as a full one.
            const Wide i = Wide{v} - destStart;
            Wide first;
            Wide last;
            if (mode == StretchMode::Nearest) {
                first = srcStart + (2 * i + 1) * srcLen / (2 * destLen);
                last = first + 1;
            } else if (mode == StretchMode::Corner) {
                first = srcStart + i * srcLen / destLen;
                last = first + 1;
            } else if (mode == StretchMode::Stepped) {
                // The step is truncated to 16.16 before it is multiplied, so it can lag behind
                // Corner: 3 onto 9 has step 21845, and i = 3 gives 65535 >> 16 = 0 where Corner
                // gives 1.
                first = srcStart + ((i * ((srcLen << 16) / destLen)) >> 16);
                last = first + 1;
            } else {
                first = srcStart + i * srcLen / destLen;
                // One span ends where the next begins, so a reduction counts each source pixel
                // once: 5 onto 2 gives [0, 2) and [2, 5). When enlarging, the span can be empty
                // and is widened to one pixel.
                last = std::max(srcStart + (i + 1) * srcLen / destLen, first + 1);
            }
            // The source rectangle may reach past the source. Spans are cut to what exists, and
            // one with nothing left becomes {0, 0}, which the loops below skip.
            first = std::max<Wide>(first, 0);
            last = std::min<Wide>(last, srcLimit);
            out.push_back(first < last ? Span{static_cast<int>(first), static_cast<int>(last)}
                                       : Span{0, 0});
        }
        return out;
    };
    const std::vector<Span> cols =
        spans(visible.left, visible.right, dest.left, destW, sourceRect.left, srcW, source.Width());
    const std::vector<Span> rows =
        spans(visible.top, visible.bottom, dest.top, destH, sourceRect.top, srcH, source.Height());

    const int depth = m_target.BitsPerPixel();
    const bool sameDepth = depth == source.BitsPerPixel();
    for (size_t r = 0; r < rows.size(); ++r) {
        const Span rs = rows[r];
        if (rs.first == rs.last) {
            continue;
        }
        const int y = visible.top + static_cast<int>(r);
        for (size_t c = 0; c < cols.size(); ++c) {
            const Span cs = cols[c];
            if (cs.first == cs.last) {
                continue;
            }
            const int x = visible.left + static_cast<int>(c);
            // A single source pixel needs no averaging; at equal depth its value is passed on
            // without a round trip through Colour.
            if (mode != StretchMode::Average ||
                (cs.last - cs.first == 1 && rs.last - rs.first == 1)) {
                const uint32_t v = source.PixelValue(cs.first, rs.first);
                m_target.SetPixelValue(
                    x, y,
                    sameDepth ? v
                              : PixelFromColour(ColourFromPixel(v, source.BitsPerPixel()), depth));
                continue;
            }
            uint64_t red = 0, green = 0, blue = 0;
            for (int sy = rs.first; sy < rs.last; ++sy) {
                for (int sx = cs.first; sx < cs.last; ++sx) {
                    const Colour s = source.GetColour(sx, sy);
                    red += s.red;
                    green += s.green;
                    blue += s.blue;
                }
            }
            // Not zero, since empty spans were skipped above. Adding n / 2 rounds the mean to
            // nearest.
            const uint64_t n = uint64_t(cs.last - cs.first) * uint64_t(rs.last - rs.first);
            const Colour mean{static_cast<uint8_t>((red + n / 2) / n),
                              static_cast<uint8_t>((green + n / 2) / n),
                              static_cast<uint8_t>((blue + n / 2) / n)};
            m_target.SetPixelValue(x, y, PixelFromColour(mean, depth));
        }
    }
}

void Painter::DrawLine(Point from, Point to, const Pen& pen)
{
    const Point points[] = {from, to};
    DrawPolyline(points, pen);
}

void Painter::DrawPolyline(std::span<const Point> points, const Pen& pen)
{
    const uint32_t value = PixelFromColour(pen.colour, m_target.BitsPerPixel());
    // Starts at the second point, so an empty span or a single point draws nothing. Neighbouring
    // segments both paint their shared point, which is harmless with a solid colour.
    for (size_t i = 1; i < points.size(); ++i) {
        if (pen.width <= 1) {
            ThinSegment(points[i - 1], points[i], value);
        } else {
            ThickSegment(points[i - 1], points[i], pen.width, value);
        }
    }
}

void Painter::ThinSegment(Point a, Point b, uint32_t value)
{
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    // Steps along the longer axis, which leaves no gaps. The loop runs over the clipped range, so
    // a line of any length costs at most one step per visible column or row.
    if (std::abs(dx) >= std::abs(dy)) {
        // One pixel per column, at the row nearest to the line; only columns inside the clip.
        const int64_t first = std::max<int64_t>(std::min(a.x, b.x), m_clip.left);
        const int64_t last = std::min<int64_t>(std::max(a.x, b.x), int64_t{m_clip.right} - 1);
        for (int64_t x = first; x <= last; ++x) {
            // dx is 0 here only when both ends coincide, and the test avoids dividing by it. On
            // the line from (0, 0) to (9, 3), column 2 gets 6 / 9, rounded to row 1. The rounding
            // depends on the exact ratio, so swapping the ends gives the same pixels.
            const int64_t y = dx == 0 ? a.y : a.y + RoundDiv(Wide{x - a.x} * dy, dx);
            if (y >= m_clip.top && y < m_clip.bottom) {
                m_target.SetPixelValue(static_cast<int>(x), static_cast<int>(y), value);
            }
        }
        return;
    }
    const int64_t first = std::max<int64_t>(std::min(a.y, b.y), m_clip.top);
    const int64_t last = std::min<int64_t>(std::max(a.y, b.y), int64_t{m_clip.bottom} - 1);
    for (int64_t y = first; y <= last; ++y) {
        // dy cannot be 0: this branch is reached only when it is the larger difference.
        const int64_t x = a.x + RoundDiv(Wide{y - a.y} * dx, dy);
        if (x >= m_clip.left && x < m_clip.right) {
            m_target.SetPixelValue(static_cast<int>(x), static_cast<int>(y), value);
        }
    }
}

void Painter::ThickSegment(Point a, Point b, int width, uint32_t value)
{
    // Even widths centre the line on a pixel corner so that it covers exactly width pixels across.
    const double shift = width % 2 == 0 ? -0.5 : 0.0;
    // Width 2 along row 50 runs at 49.5 with r = 1 and takes rows 49 and 50; unshifted it would
    // also take row 51.
    const double ax = a.x + shift, ay = a.y + shift, bx = b.x + shift, by = b.y + shift;
    const double r = width / 2.0;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // The distance test below is left multiplied by the segment's length, so r is scaled to match
    // and no division is needed.
    const double reach = r * std::sqrt(length2);

    const int y0 = ClampToInt(std::ceil(std::min(ay, by) - r), m_clip.top, m_clip.bottom);
    const int y1 = ClampToInt(std::floor(std::max(ay, by) + r) + 1, m_clip.top, m_clip.bottom);
    for (int y = y0; y < y1; ++y) {
        // A stroke is two end discs and the band between them. Together they are convex, so each
        // row is one unbroken run and Hull adds no stray pixels.
        Interval row = Hull(DiskRow(ax, ay, r, y), DiskRow(bx, by, r, y));
        // With coinciding ends both conditions would have slope 0 and hold everywhere, filling the
        // whole row; the disc alone is the right shape.
        if (length2 > 0) {
            // Within r of the line, and between the perpendiculars through both ends.
            const double across = -ax * dy - (y - ay) * dx;
            const double along = -ax * dx + (y - ay) * dy;
            row = Hull(row, Meet(Solve(dy, across, -reach, reach), Solve(dx, along, 0, length2)));
        }
        if (!row.IsEmpty()) {
            FillSpan(y, row.first, row.last, value);
        }
    }
}

void Painter::DrawRectangle(const Rect& rect, const std::optional<Pen>& pen,
                            const std::optional<Brush>& brush)
{
    if (rect.IsEmpty()) {
        return;
    }
    const int depth = m_target.BitsPerPixel();
    const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (!pen) {
        if (brush) {
            FillBox(l, t, r, b, PixelFromColour(brush->colour, depth));
        }
        return;
    }
    const int64_t w = std::max(pen->width, 1);
    const uint32_t penValue = PixelFromColour(pen->colour, depth);
    if (brush) {
        FillBox(l + w, t + w, r - w, b - w, PixelFromColour(brush->colour, depth));
    }
    // The top and bottom bands take the corners, and the sides run between them. min and max stop
    // a band at the opposite edge: a pen of 6 on a rectangle 4 high paints those 4 rows.
    FillBox(l, t, r, std::min(t + w, b), penValue);
    FillBox(l, std::max(b - w, t), r, b, penValue);
    FillBox(l, t + w, std::min(l + w, r), b - w, penValue);
    FillBox(std::max(r - w, l), t + w, r, b - w, penValue);
}

void Painter::DrawEllipse(const Rect& box, const std::optional<Pen>& pen,
                          const std::optional<Brush>& brush)
{
    if (box.IsEmpty() || (!pen && !brush)) {
        return;
    }
    const int depth = m_target.BitsPerPixel();
    // The -1 is there because right is exclusive: a box from 15 to 26 holds columns 15 to 25 and
    // is centred on 20, with a radius of 5.5.
    const double cx = (double(box.left) + double(box.right) - 1) / 2;
    const double cy = (double(box.top) + double(box.bottom) - 1) / 2;
    const double rx = double(box.Width()) / 2;
    const double ry = double(box.Height()) / 2;
    const double penWidth = pen ? std::max(pen->width, 1) : 0;
    const double innerRx = rx - penWidth;
    const double innerRy = ry - penWidth;

    const int y0 = static_cast<int>(std::max<int64_t>(box.top, m_clip.top));
    const int y1 = static_cast<int>(std::min<int64_t>(box.bottom, m_clip.bottom));
    for (int y = y0; y < y1; ++y) {
        const double ny = (y - cy) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1 - ny * ny));
        // Stays empty for rows that cross only the outline and for a pen that uses up the whole
        // radius; such rows are painted entirely by the pen.
        Interval inner;
        if (innerRx > 0 && innerRy > 0 && std::abs(y - cy) < innerRy) {
            const double nyInner = (y - cy) / innerRy;
            const double halfInner = innerRx * std::sqrt(1 - nyInner * nyInner);
            // Rounded to whole pixels so that the pen can stop at first - 1 and resume at last +
            // 1, with neither gap nor overlap. For the box {14, 2, 28, 28} and a pen of 3, row 5
            // gets the inner run 20 to 21.
            inner = {std::ceil(cx - halfInner), std::floor(cx + halfInner)};
        }
        if (!pen) {
            // The brush is set here, because the call returned at the top when both were missing.
            FillSpan(y, cx - half, cx + half, PixelFromColour(brush->colour, depth));
            continue;
        }
        const uint32_t penValue = PixelFromColour(pen->colour, depth);
        if (inner.IsEmpty()) {
            FillSpan(y, cx - half, cx + half, penValue);
            continue;
        }
        FillSpan(y, cx - half, inner.first - 1, penValue);
        FillSpan(y, inner.last + 1, cx + half, penValue);
        if (brush) {
            FillSpan(y, inner.first, inner.last, PixelFromColour(brush->colour, depth));
        }
    }
}

void Painter::DrawMask(int x, int y, const CoverageMask& mask, Colour colour)
{
    // A mask with too few levels is not drawn at all, which keeps the index below within levels.
    if (mask.width <= 0 || mask.height <= 0 ||
        mask.levels.size() < size_t(mask.width) * size_t(mask.height)) {
        return;
    }
    const int depth = m_target.BitsPerPixel();
    const uint32_t full = PixelFromColour(colour, depth);
    // Rows and columns are counted within the mask: at x = -1 and a clip starting at 0, c0 is 1
    // and the first mask column is skipped.
    const int64_t r0 = std::max<int64_t>(0, int64_t{m_clip.top} - y);
    const int64_t r1 = std::min<int64_t>(mask.height, int64_t{m_clip.bottom} - y);
    const int64_t c0 = std::max<int64_t>(0, int64_t{m_clip.left} - x);
    const int64_t c1 = std::min<int64_t>(mask.width, int64_t{m_clip.right} - x);
    for (int64_t r = r0; r < r1; ++r) {
        const int py = static_cast<int>(y + r);
        for (int64_t c = c0; c < c1; ++c) {
            const unsigned level = mask.levels[size_t(r) * size_t(mask.width) + size_t(c)];
            const int px = static_cast<int>(x + c);
            if (level == 255) {
                m_target.SetPixelValue(px, py, full);
            } else if (level != 0) {
                // Blends with what the target holds now, so drawing the same mask twice
                // strengthens its partly covered pixels.
                const Colour under = m_target.GetColour(px, py);
                const Colour mixed{Mix(under.red, colour.red, level),
                                   Mix(under.green, colour.green, level),
                                   Mix(under.blue, colour.blue, level)};
                m_target.SetPixelValue(px, py, PixelFromColour(mixed, depth));
            }
        }
    }
}

} // namespace gdi
