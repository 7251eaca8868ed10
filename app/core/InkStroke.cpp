#include "app/core/InkStroke.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr int kStylusScale = 4;

int Saturate(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

gdi::Point ClampInto(const gdi::Rect& area, gdi::Point p)
{
    return {std::clamp(p.x, area.left, area.right - 1), std::clamp(p.y, area.top, area.bottom - 1)};
}

// The box around points min..max grown by half the pen width, cut to the visible area, and where
// it lands in the window.
WindowCopy CopyBox(const gdi::Rect& area, gdi::Point min, gdi::Point max, int halfWidth,
                   const InkViewport& view)
{
    const gdi::Rect box{std::max(min.x - halfWidth, area.left),
                        std::max(min.y - halfWidth, area.top),
                        std::min(max.x + halfWidth, area.right - 1) + 1,
                        std::min(max.y + halfWidth, area.bottom - 1) + 1};
    return {box, {box.left - view.scroll.x, box.top - view.scroll.y}};
}

void SendToWindow(const NoteCanvas& canvas, const WindowCopy& copy)
{
    if (CanvasWindow* window = canvas.Window())
        window->CopyToWindow(canvas.NoteBitmap(), copy);
}

} // namespace

gdi::Rect VisibleNoteArea(const NoteCanvas& canvas, const InkViewport& view)
{
    const int64_t left = std::max(view.scroll.x, 0);
    const int64_t top = std::max(view.scroll.y, 0);
    const int64_t right = std::min<int64_t>(int64_t{view.scroll.x} + std::max(view.clientWidth, 0),
                                            canvas.GetNoteBitmapWidth());
    const int64_t bottom = std::min<int64_t>(
        int64_t{view.scroll.y} + std::max(view.clientHeight, 0), canvas.GetNoteBitmapHeight());
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
            static_cast<int>(bottom)};
}

void InkStroke::Reset()
{
    m_penDown = false;
    m_firstMove = true;
    m_count = 0;
}

void InkStroke::PenDown(gdi::Point windowPoint, const InkViewport& view)
{
    Reset();
    m_penDown = true;
    m_lastPoint = {Saturate(int64_t{windowPoint.x} + view.scroll.x),
                   Saturate(int64_t{windowPoint.y} + view.scroll.y)};
}

std::optional<WindowCopy> InkStroke::PenMove(NoteCanvas& canvas, gdi::Point windowPoint,
                                             StylusPointSource& stylus, const InkViewport& view)
{
    if (!m_penDown)
        return std::nullopt;
    const gdi::Point to{Saturate(int64_t{windowPoint.x} + view.scroll.x),
                        Saturate(int64_t{windowPoint.y} + view.scroll.y)};
    auto copy = DrawInkSegment(canvas, m_lastPoint, to, m_firstMove, stylus, view);
    m_firstMove = false;
    m_lastPoint = to;
    return copy;
}

std::optional<WindowCopy> InkStroke::PenUp(NoteCanvas& canvas, gdi::Point windowPoint,
                                           const InkViewport& view)
{
    if (!m_penDown)
        return std::nullopt;
    Reset();
    return DrawPenDot(canvas, windowPoint, true, true, view);
}

void InkStroke::CaptureLost()
{
    Reset();
}

std::optional<WindowCopy> InkStroke::DrawInkSegment(NoteCanvas& canvas, gdi::Point from,
                                                    gdi::Point to, bool firstMove,
                                                    StylusPointSource& stylus,
                                                    const InkViewport& view)
{
    // Carry the previous batch's last two segments, or start afresh.
    int p = 1;
    if (firstMove || m_count < 1) {
        m_points[0] = from;
    } else if (m_count >= 2) {
        std::copy_n(m_points.begin() + (m_count - 2), 3, m_points.begin());
        p = 3;
    } else {
        p = 2;
    }

    const int fetched =
        stylus.ReadStylusPoints(std::span(m_points).subspan(size_t(p), kMaxFetched));
    const int k = std::clamp(fetched, 0, kMaxFetched);
    for (int i = p; i < p + k; ++i) {
        gdi::Point& q = m_points[size_t(i)];
        q = {Saturate(int64_t{q.x / kStylusScale} - view.screenOrigin.x + view.scroll.x),
             Saturate(int64_t{q.y / kStylusScale} - view.screenOrigin.y + view.scroll.y)};
    }
    m_points[size_t(p + k)] = to;
    m_count = p + k;

    const gdi::Rect area = VisibleNoteArea(canvas, view);
    if (area.IsEmpty())
        return std::nullopt;

    std::array<gdi::Point, kMaxPoints> line;
    int n = 0;
    for (int i = 0; i <= m_count; ++i) {
        const gdi::Point q = ClampInto(area, m_points[size_t(i)]);
        if (n == 0 || q != line[size_t(n - 1)])
            line[size_t(n++)] = q;
    }

    const std::span<const gdi::Point> polyline(line.data(), size_t(n));
    if (n >= 2)
        canvas.Paint().DrawPolyline(polyline, canvas.Pen());
    if (firstMove)
        DrawPenDot(canvas, line[0], false, false, view);

    gdi::Point min = line[0];
    gdi::Point max = line[0];
    for (const gdi::Point& q : polyline) {
        min = {std::min(min.x, q.x), std::min(min.y, q.y)};
        max = {std::max(max.x, q.x), std::max(max.y, q.y)};
    }
    const WindowCopy copy = CopyBox(area, min, max, canvas.Pen().width / 2, view);
    SendToWindow(canvas, copy);
    return copy;
}

std::optional<WindowCopy> DrawPenDot(NoteCanvas& canvas, gdi::Point point, bool addScroll,
                                     bool copyToWindow, const InkViewport& view)
{
    const gdi::Pen& pen = canvas.Pen();
    const int w = pen.width;
    const gdi::Rect area = VisibleNoteArea(canvas, view);
    if (w <= 1 || area.IsEmpty())
        return std::nullopt;
    if (addScroll)
        point = {Saturate(int64_t{point.x} + view.scroll.x),
                 Saturate(int64_t{point.y} + view.scroll.y)};
    point = ClampInto(area, point);
    const int h = w / 2;
    canvas.Paint().DrawEllipse({point.x - h, point.y - h, point.x + h + 1, point.y + h + 1},
                               gdi::Pen{pen.colour, 1}, gdi::Brush{pen.colour});
    if (!copyToWindow)
        return std::nullopt;
    const WindowCopy copy = CopyBox(area, point, point, h, view);
    SendToWindow(canvas, copy);
    return copy;
}
