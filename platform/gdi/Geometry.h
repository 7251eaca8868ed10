// Points, sizes and rectangles in pixel coordinates, (0,0) at the top-left corner, y growing
// downwards; every layer above draws and lays out with these. A rectangle covers left <= x < right
// and top <= y < bottom; one with right <= left or bottom <= top is empty.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gdi {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect FromSize(Point at, Size size)
    {
        return {at.x, at.y, at.x + size.width, at.y + size.height};
    }

    // Width and height as 64-bit values: a rectangle may span the whole int range.
    int64_t Width() const { return int64_t{right} - left; }
    int64_t Height() const { return int64_t{bottom} - top; }
    // The size of a rectangle that fits in int, as every window and picture does.
    Size GetSize() const { return {static_cast<int>(Width()), static_cast<int>(Height())}; }
    Point TopLeft() const { return {left, top}; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Contains(Point p) const { return Contains(p.x, p.y); }
    Rect Offset(Point by) const { return {left + by.x, top + by.y, right + by.x, bottom + by.y}; }

    Rect Intersect(const Rect& other) const
    {
        Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
               std::min(bottom, other.bottom)};
        return r.IsEmpty() ? Rect{} : r;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace gdi
