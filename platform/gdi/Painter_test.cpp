/*
 * Checks Painter on small buffers in which every byte starts as a guard value, so untouched pixels
 * and row padding can be told from drawn ones. Expected pixels come from simpler means than the
 * painter's own: Rect::Contains, 64-bit index arithmetic, the distance to a segment, or tables
 * worked out by hand. MakeDib prepares a buffer, a Painter draws into it, and IsInk, InkPixels or
 * direct reads judge the result. Extreme int coordinates appear among the ordinary cases to
 * exercise the clipping.
 */
#include "platform/gdi/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace gdi {
namespace {

constexpr Colour Ink{206, 0, 0};
constexpr uint8_t Guard = 0xAB; // what every byte holds before drawing

// The guard fills the padding as well as the pixels. At 16 bits an untouched pixel therefore reads
// 0xABAB, the value that several tests compare with.
Dib MakeDib(int width, int height, int depth = 16)
{
    std::optional<Dib> dib = Dib::Create(width, height, depth);
    EXPECT_TRUE(dib);
    std::fill(dib->Bytes().begin(), dib->Bytes().end(), Guard);
    // *dib is an lvalue, so without the move the return would ask for a copy.
    return std::move(*dib);
}

bool IsInk(const Dib& dib, int x, int y)
{
    // Compares at the buffer's own depth, because 16 bits cannot hold every 24-bit colour exactly
    // and a colour read back might differ from Ink.
    return dib.PixelValue(x, y) == PixelFromColour(Ink, dib.BitsPerPixel());
}

// The spare bytes at the end of every row still hold the guard.
void ExpectSpareBytesUntouched(const Dib& dib)
{
    const int used = dib.Width() * dib.BytesPerPixel();
    for (int y = 0; y < dib.Height(); ++y) {
        for (int i = used; i < dib.Stride(); ++i) {
            // ASSERT_EQ leaves only this helper, so the calling test goes on with its next case
            // after a failure.
            ASSERT_EQ(dib.Row(y)[size_t(i)], Guard) << "row " << y;
        }
    }
}

std::vector<Point> InkPixels(const Dib& dib)
{
    std::vector<Point> out;
    for (int y = 0; y < dib.Height(); ++y) {
        for (int x = 0; x < dib.Width(); ++x) {
            if (IsInk(dib, x, y)) {
                out.push_back({x, y});
            }
        }
    }
    return out;
}

TEST(Painter, FillsOnlyInsideTheBufferAndTheClip)
{
    struct Case {
        Rect rect;
        Rect clip;
    };
    // Its width does not fit in int, so filling it also tests that the edges are cut without
    // overflow.
    const Rect all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const Case cases[] = {
        {{1, 1, 3, 2}, all},
        {{-5, -5, 2, 2}, all},
        {{3, 1, 100, 100}, all},
        {all, all},
        {{INT_MAX - 1, 0, INT_MAX, 3}, all},
        {{2, 2, 1, 1}, all}, // empty
        {all, {1, 1, 4, 2}},
        {{0, 0, 2, 2}, {-10, 1, 10, 10}},
    };
    for (const Case& c : cases) {
        Dib dib = MakeDib(5, 3);
        Painter painter(dib);
        painter.SetClip(c.clip);
        painter.FillRect(c.rect, Ink);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // The expected result tests each pixel against the uncut rectangle and clip,
                // independently of the intersection that the painter works with.
                const bool inside = c.rect.Contains(x, y) && c.clip.Contains(x, y);
                EXPECT_EQ(IsInk(dib, x, y), inside) << x << "," << y;
                if (!inside) {
                    EXPECT_EQ(dib.PixelValue(x, y), 0xABABu);
                }
            }
        }
        ExpectSpareBytesUntouched(dib);
    }
}

TEST(Painter, CopiesOnlyPixelsThatExistOnBothSides)
{
    struct Case {
        int destX, destY, width, height, sourceX, sourceY;
    };
    // The last two cases copy nothing: one reads from far to the left of and above the source, the
    // other ends at INT_MIN + INT_MAX = -1, just short of column 0.
    const Case cases[] = {
        {0, 0, 4, 3, 0, 0},
        {2, 1, 10, 10, 0, 0},
        {-2, -1, 4, 4, 0, 0},
        {0, 0, 4, 4, -2, -2},
        {1, 1, 3, 2, 2, 1},
        {0, 0, 0, 5, 0, 0},
        {0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
    };
    Dib source = MakeDib(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Each source pixel has its own value, (2, 1) holding 0x112 for example, so a copy
            // shifted by one pixel is noticed. None equals the guard.
            source.SetPixelValue(x, y, uint32_t(0x100 + 16 * y + x));
        }
    }
    for (const Case& c : cases) {
        Dib dib = MakeDib(5, 4);
        Painter(dib).Copy(c.destX, c.destY, c.width, c.height, source, c.sourceX, c.sourceY);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                const int64_t sx = int64_t{x} - c.destX + c.sourceX;
                const int64_t sy = int64_t{y} - c.destY + c.sourceY;
                // Converting sx to int could wrap it to a column that exists, so it must also
                // survive the conversion unchanged.
                const bool copied = x >= c.destX && int64_t{x} < int64_t{c.destX} + c.width &&
                                    y >= c.destY && int64_t{y} < int64_t{c.destY} + c.height &&
                                    source.Contains(int(sx), int(sy)) && sx == int(sx) &&
                                    sy == int(sy);
                EXPECT_EQ(dib.PixelValue(x, y),
                          copied ? source.PixelValue(int(sx), int(sy)) : 0xABABu)
                    << x << "," << y << " from " << c.destX << "," << c.destY;
            }
        }
        ExpectSpareBytesUntouched(dib);
    }
}

TEST(Painter, CopiesWithinOneBufferAndAcrossDepths)
{
    Dib dib = MakeDib(4, 4);
    for (int i = 0; i < 16; ++i) {
        dib.SetPixelValue(i % 4, i / 4, uint32_t(i));
    }
    // Copying in place from the top would fail: (1, 1) receives 0 first, and (2, 2) would then
    // read that 0 instead of the original 5.
    Painter(dib).Copy(1, 1, 3, 3, dib, 0, 0); // overlapping: scrolls the picture down and right
    for (int y = 1; y < 4; ++y) {
        for (int x = 1; x < 4; ++x) {
            EXPECT_EQ(dib.PixelValue(x, y), uint32_t((y - 1) * 4 + (x - 1))) << x << "," << y;
        }
    }

    // Converting from 24 to 16 bits must give the very value that drawing Ink directly at 16 bits
    // gives, which is what IsInk compares with.
    Dib wide = MakeDib(2, 1, 24);
    Painter(wide).FillRect({0, 0, 2, 1}, Ink);
    Dib narrow = MakeDib(2, 1, 16);
    Painter(narrow).Copy(0, 0, 2, 1, wide, 0, 0);
    EXPECT_TRUE(IsInk(narrow, 0, 0));
    EXPECT_TRUE(IsInk(narrow, 1, 0));
}

TEST(Painter, StretchCoversExactlyTheTargetBox)
{
    Dib source = MakeDib(2, 2, 24);
    Painter(source).FillRect({0, 0, 1, 1}, Ink); // top-left quarter red, the rest the guard colour
    struct Case {
        Rect dest;
        int inkRight, inkBottom; // the red quarter ends there
    };
    // Worked out with the centre rule. Seven columns over two: column 2 takes 5 x 2 / 14 = 0 and
    // column 3 takes 7 x 2 / 14 = 1, so red ends at 3. A single target pixel takes 1 x 2 / 2 = 1
    // and shows no red.
    const Case cases[] = {{{1, 1, 5, 5}, 3, 3}, {{0, 0, 7, 3}, 3, 1}, {{2, 0, 3, 1}, 0, 0}};
    for (const Case& c : cases) {
        Dib dib = MakeDib(8, 6, 24);
        Painter(dib).FillRect({0, 0, 8, 6}, White);
        Painter(dib).StretchCopy(c.dest, source, {0, 0, 2, 2});
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Colour expected = !c.dest.Contains(x, y) ? White
                                        : (x < c.inkRight && y < c.inkBottom)
                                            ? Ink
                                            : source.GetColour(1, 1);
                EXPECT_EQ(dib.GetColour(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(Painter, StretchIsTheSameWhereverTheClipCutsIt)
{
    Dib source = MakeDib(5, 3, 16);
    for (int i = 0; i < 15; ++i) {
        // The 15 values all differ, so a sample from the wrong column or row shows up in the
        // comparison.
        source.SetPixelValue(i % 5, i / 5, uint32_t(i * 977) & 0x7FFF);
    }
    for (StretchMode mode :
         {StretchMode::Nearest, StretchMode::Corner, StretchMode::Stepped, StretchMode::Average}) {
        Dib whole = MakeDib(13, 11);
        Painter(whole).StretchCopy({0, 0, 13, 11}, source, {0, 0, 5, 3}, mode);
        Dib part = MakeDib(6, 5);
        // The same 13 x 11 target moved by (-7, -6), so pixel (x, y) here is (x + 7, y + 6) of the
        // whole picture. Sampling counted from the clip edge would fail this.
        Painter(part).StretchCopy({-7, -6, 6, 5}, source, {0, 0, 5, 3},
                                  mode); // its bottom-right corner
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                EXPECT_EQ(part.PixelValue(x, y), whole.PixelValue(x + 7, y + 6)) << x << "," << y;
            }
        }
    }
}

TEST(Painter, EachSamplingTakesItsOwnSourceColumns)
{
    struct Case {
        StretchMode mode;
        int sourceWidth, targetWidth;
        std::vector<int> columns; // the source column each target column shows
    };
    // Target column 3 of the 3 onto 5 cases tells the rules apart: Nearest gives 7 x 3 / 10 = 2,
    // Corner 3 x 3 / 5 = 1.
    const Case cases[] = {
        {StretchMode::Nearest, 3, 5, {0, 0, 1, 2, 2}},
        {StretchMode::Corner, 3, 5, {0, 0, 1, 1, 2}},
        {StretchMode::Stepped, 3, 5, {0, 0, 1, 1, 2}},
        {StretchMode::Nearest, 3, 9, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {StretchMode::Corner, 3, 9, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {StretchMode::Stepped, 3, 9, {0, 0, 0, 0, 1, 1, 1, 2, 2}}, // 3/9 in 16.16 falls just short
        {StretchMode::Nearest, 5, 2, {1, 3}},
        {StretchMode::Corner, 5, 2, {0, 2}},
        {StretchMode::Stepped, 5, 2, {0, 2}},
    };
    for (const Case& c : cases) {
        Dib source = MakeDib(c.sourceWidth, 1, 24);
        for (int x = 0; x < c.sourceWidth; ++x) {
            // A pixel's value is its column number. Source and target have the same depth, so the
            // numbers arrive unchanged and can be read back as the columns taken.
            source.SetPixelValue(x, 0, uint32_t(x));
        }
        Dib target = MakeDib(c.targetWidth, 1, 24);
        Painter(target).StretchCopy({0, 0, c.targetWidth, 1}, source, {0, 0, c.sourceWidth, 1},
                                    c.mode);
        std::vector<int> columns;
        for (int x = 0; x < c.targetWidth; ++x) {
            columns.push_back(int(target.PixelValue(x, 0)));
        }
        EXPECT_EQ(columns, c.columns)
            << int(c.mode) << ": " << c.sourceWidth << " onto " << c.targetWidth;
    }
}

TEST(Painter, AveragedReductionKeepsThinLines)
{
    Dib source = MakeDib(8, 8, 24);
    Painter(source).FillRect({0, 0, 8, 8}, White);
    // Nearest samples columns 1 x 8 / 4 = 2 and 3 x 8 / 4 = 6, so the black column 3 is never
    // looked at.
    Painter(source).FillRect({3, 0, 4, 8}, Black); // one-pixel line the nearest pixel misses
    Dib nearest = MakeDib(2, 2, 24);
    Painter(nearest).StretchCopy({0, 0, 2, 2}, source, {0, 0, 8, 8}, StretchMode::Nearest);
    Dib average = MakeDib(2, 2, 24);
    Painter(average).StretchCopy({0, 0, 2, 2}, source, {0, 0, 8, 8}, StretchMode::Average);
    EXPECT_EQ(nearest.GetColour(0, 0), White);
    // The target pixel covers 4 x 4 source pixels, 4 of them black: (12 x 255 + 8) / 16 = 191.
    EXPECT_EQ(average.GetColour(0, 0), (Colour{191, 191, 191})); // three quarters white
    EXPECT_EQ(average.GetColour(1, 1), White);
}

TEST(Painter, ThickLinesAreExactlyAsWideAsThePen)
{
    // Odd and even widths are both needed, since even ones are centred half a pixel off the given
    // points.
    for (int width : {2, 3, 5, 6, 10, 19, 38}) {
        Dib across = MakeDib(100, 100);
        Painter(across).DrawLine({20, 50}, {80, 50}, {Ink, width});
        Dib down = MakeDib(100, 100);
        Painter(down).DrawLine({50, 20}, {50, 80}, {Ink, width});
        int rows = 0;
        int cols = 0;
        // Counts along a cut through the middle of each line. Even at width 38 the round ends
        // reach only 19 pixels inwards, so they do not affect the count.
        for (int i = 0; i < 100; ++i) {
            rows += IsInk(across, 50, i);
            cols += IsInk(down, i, 50);
        }
        EXPECT_EQ(rows, width) << "horizontal, width " << width;
        EXPECT_EQ(cols, width) << "vertical, width " << width;
    }
}

// Projects the point onto the line and clamps the position t to the segment, so that beyond an end
// the distance is measured to that end. This matches the round caps of a wide pen.
double DistanceToSegment(double px, double py, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A segment of length 0 would divide 0 by 0; t = 0 measures to its single point.
    double t = length2 == 0 ? 0 : ((px - a.x) * dx + (py - a.y) * dy) / length2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

TEST(Painter, ThickStrokesHaveNoGapsAndRoundJoins)
{
    // A stylus-like walk: short steps in changing directions, sharp turns included.
    std::vector<Point> points{{60, 60}};
    for (int i = 1; i < 90; ++i) {
        // Each step turns 2.4 radians, roughly 137 degrees, and is 1 to 7 pixels long before
        // rounding, so many segments are shorter than the pen is wide. The walk is fixed, so a
        // failure can be repeated.
        const double angle = i * 2.4;
        const int step = 1 + i % 7;
        points.push_back({points.back().x + int(std::lround(step * std::cos(angle))),
                          points.back().y + int(std::lround(step * std::sin(angle)))});
    }
    for (int width : {3, 10, 19}) {
        Dib dib = MakeDib(140, 140);
        Painter(dib).DrawPolyline(points, {Ink, width});
        for (int y = 0; y < 140; ++y) {
            for (int x = 0; x < 140; ++x) {
                // Larger than any distance within the buffer, so the first segment replaces it.
                double distance = 1e9;
                for (size_t i = 1; i < points.size(); ++i) {
                    distance =
                        std::min(distance, DistanceToSegment(x, y, points[i - 1], points[i]));
                }
                // Pixels within one pixel of the edge are not judged: an even width is shifted by
                // half a pixel on both axes, which moves its edge by up to about 0.71.
                if (distance <= width / 2.0 - 1) {
                    ASSERT_TRUE(IsInk(dib, x, y))
                        << "gap at " << x << "," << y << " width " << width;
                }
                if (distance > width / 2.0 + 1) {
                    ASSERT_FALSE(IsInk(dib, x, y))
                        << "stray at " << x << "," << y << " width " << width;
                }
            }
        }
    }
}

TEST(Painter, ThinLinesTakeOnePixelPerStepIncludingBothEnds)
{
    struct Case {
        Point from, to;
    };
    const Case cases[] = {
        {{0, 0}, {9, 3}}, {{9, 3}, {0, 0}}, {{2, 9}, {4, 0}}, {{5, 5}, {5, 5}}, {{0, 9}, {9, 0}}};
    for (const Case& c : cases) {
        Dib dib = MakeDib(10, 10);
        Painter(dib).DrawLine(c.from, c.to, {Ink, 1});
        const std::vector<Point> ink = InkPixels(dib);
        // The longer axis decides: (0, 0) to (9, 3) takes 9 steps and so 10 pixels, and a line
        // whose ends coincide takes one.
        const int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        EXPECT_EQ(ink.size(), size_t(steps + 1));
        EXPECT_TRUE(IsInk(dib, c.from.x, c.from.y));
        EXPECT_TRUE(IsInk(dib, c.to.x, c.to.y));
        for (const Point& p : ink) { // every pixel touches the next one
            // Rounding on the shorter axis moves a pixel by at most half a pixel, so 0.75 leaves
            // room for floating-point error but not for a pixel one row off.
            EXPECT_LE(DistanceToSegment(p.x, p.y, c.from, c.to), 0.75) << p.x << "," << p.y;
        }
    }
    Dib dib = MakeDib(10, 10);
    const Point one[] = {{4, 4}};
    Painter(dib).DrawPolyline(one, {Ink, 10});
    EXPECT_TRUE(InkPixels(dib).empty()) << "a one-point polyline draws nothing";
}

TEST(Painter, LinesFromFarOutsideDrawTheirVisiblePartOnly)
{
    struct Case {
        Point from, to;
        Point onLine; // a pixel the line must cover
    };
    // The differences between these ends reach 2^32 - 1, more than int holds, and their products
    // exceed 64 bits.
    const Case cases[] = {
        {{INT_MIN, 8}, {INT_MAX, 8}, {0, 8}},
        {{8, INT_MAX}, {8, INT_MIN}, {8, 15}},
        {{-1000000000, -1000000000}, {1000000000, 1000000000}, {15, 15}},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {7, 7}},
        {{INT_MIN, INT_MAX}, {INT_MIN, INT_MIN}, {-1, -1}}, // wholly outside
    };
    // The last width is INT_MAX, giving a radius of about 2^30; that stroke must still be cut to
    // 16 x 16 pixels.
    for (int width : {1, 10, 2147483647}) {
        for (const Case& c : cases) {
            Dib dib = MakeDib(16, 16);
            Painter(dib).DrawLine(c.from, c.to, {Ink, width});
            ExpectSpareBytesUntouched(dib);
            // The wholly outside case names a pixel that is not in the buffer, so for it only the
            // padding is checked.
            if (dib.Contains(c.onLine.x, c.onLine.y)) {
                EXPECT_TRUE(IsInk(dib, c.onLine.x, c.onLine.y)) << width;
            }
        }
    }
    Dib dib = MakeDib(16, 16);
    Painter(dib).DrawLine({-1000000000, -1000000000}, {1000000000, 1000000000}, {Ink, 1});
    EXPECT_EQ(InkPixels(dib).size(), 16u); // exactly the diagonal: far ends do not bend it
}

TEST(Painter, PenDotIsASymmetricDiscInItsBox)
{
    // A dot of width 10 at (20, 20): the box from (15, 15) to (26, 26), right and bottom exclusive.
    Dib dib = MakeDib(40, 40);
    Painter(dib).DrawEllipse({15, 15, 26, 26}, Pen{Ink, 1}, Brush{Ink});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(IsInk(dib, x, y), IsInk(dib, 40 - x, y)) << x << "," << y;
            // The centre has the same x and y, so swapping the coordinates must not change the
            // disc.
            EXPECT_EQ(IsInk(dib, x, y), IsInk(dib, y, x)) << x << "," << y;
            if (x < 15 || x > 25 || y < 15 || y > 25) {
                EXPECT_FALSE(IsInk(dib, x, y)) << x << "," << y;
            }
        }
    }
    // The middle row spans the full box, 11 pixels. Pen and brush share one colour here, so a gap
    // between outline and filling would show as a hole.
    for (int i = 15; i <= 25; ++i) {
        EXPECT_TRUE(IsInk(dib, i, 20));
    }
    // Row 15 lies 5 from the centre with a radius of 5.5, so it reaches only about 2.3 to each
    // side, columns 18 to 22.
    EXPECT_FALSE(IsInk(dib, 15, 15));
}

TEST(Painter, ShapesOutlineWithThePenAndFillWithTheBrush)
{
    const Colour fill{0, 206, 0};
    Dib dib = MakeDib(30, 30, 24);
    Painter painter(dib);
    painter.DrawRectangle({2, 3, 12, 11}, Pen{Ink, 2}, Brush{fill});
    painter.DrawEllipse({14, 2, 28, 28}, Pen{Ink, 3}, Brush{fill});
    painter.DrawRectangle({0, 20, 10, 30}, Pen{Ink, 1}, std::nullopt);
    // All three channels hold the same byte, so the untouched colour does not depend on the order
    // in which a pixel stores them.
    const Colour guard{Guard, Guard, Guard};
    struct Probe {
        int x, y;
        Colour colour;
    };
    // Probes sit on both sides of each edge. The first rectangle with its pen of 2 keeps columns 4
    // to 9 and rows 5 to 8 for the brush, so (4, 5) and (9, 8) are its outermost filled corners.
    // (5, 25) keeps the guard because the last rectangle has no brush.
    const Probe probes[] = {
        {2, 3, Ink},   {3, 4, Ink},     {4, 5, fill},   {11, 10, Ink},  {10, 9, Ink},
        {9, 8, fill},  {12, 11, guard}, {1, 3, guard},  {21, 2, Ink},   {21, 4, Ink},
        {21, 5, fill}, {14, 15, Ink},   {21, 15, fill}, {14, 2, guard}, {27, 27, guard},
        {0, 20, Ink},  {5, 25, guard},  {9, 29, Ink},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(dib.GetColour(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    painter.DrawEllipse({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Pen{Ink, 5}, Brush{fill});
    // The box spans nearly the whole int range and is centred at about (-1, -1), so the buffer
    // lies deep inside the ellipse and shows the brush.
    EXPECT_EQ(dib.GetColour(0, 0), fill);
}

TEST(Painter, MasksBlendTheirLevelsAndAreClipped)
{
    const uint8_t levels[] = {255, 0, 128, 255};
    Dib dib = MakeDib(3, 2, 24);
    Painter(dib).FillRect({0, 0, 3, 2}, White);
    // Only the second mask column is visible, with level 0 in the top row and 255 below, hence
    // white over black in column 0.
    Painter(dib).DrawMask(-1, 0, {2, 2, levels}, Black); // its left column lies outside
    EXPECT_EQ(dib.GetColour(0, 0), White);
    EXPECT_EQ(dib.GetColour(0, 1), Black);
    EXPECT_EQ(dib.GetColour(1, 0), White);
    Painter(dib).DrawMask(1, 0, {2, 2, levels}, Black);
    EXPECT_EQ(dib.GetColour(1, 0), Black);
    // Level 128 over white: (255 x 127 + 0 x 128 + 127) / 255 = 127.
    EXPECT_EQ(dib.GetColour(1, 1), (Colour{127, 127, 127}));
    EXPECT_EQ(dib.GetColour(2, 1), Black);
}

} // namespace
} // namespace gdi
