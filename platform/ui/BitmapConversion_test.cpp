/*
 * Checks the conversions against buffers whose stored bytes are written by hand, so that channel
 * order, row order, padding and clipping each show up as a wrong colour at a known place. The
 * later tests compare two paths with each other: the stepped stretch with the toolkit's own
 * scaling, and ToRgb32 with ToImage. DibOf builds the buffers from raw bytes and At reads a pixel
 * back for comparison.
 */
#include "platform/ui/BitmapConversion.h"

#include "platform/gdi/Painter.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// A buffer holding exactly these stored bytes, bottom row first.
gdi::Dib DibOf(int width, int height, int bitsPerPixel, const std::vector<std::uint8_t>& bytes)
{
    std::optional<gdi::Dib> dib = gdi::Dib::Create(width, height, bitsPerPixel);
    EXPECT_TRUE(dib && dib->Bytes().size() == bytes.size());
    // EXPECT_TRUE only records the failure and goes on, so the test is repeated here to keep the
    // copy from running into a buffer of another size.
    if (!dib || dib->Bytes().size() != bytes.size())
        return {};
    std::copy(bytes.begin(), bytes.end(), dib->Bytes().begin());
    return std::move(*dib);
}

TEST(BitmapConversionTest, SixteenBitsUseTheDevicesBitFieldsAndRowsBottomUp)
{
    // 3 x 2 pixels: stride 8 (6 bytes padded). Bottom row first in memory.
    std::vector<std::uint8_t> bytes(16, 0);
    // Stores the low byte first: put(2, 1, v) fills bytes 12 and 13, since 1 * 8 + 2 * 2 = 12.
    auto put = [&](int x, int rowInMemory, unsigned v) {
        bytes[static_cast<std::size_t>(rowInMemory * 8 + 2 * x)] = v & 0xFF;
        bytes[static_cast<std::size_t>(rowInMemory * 8 + 2 * x + 1)] = v >> 8;
    };
    put(0, 1, 0x001F); // top-left: full red
    put(1, 1, 0x03E0); // green
    put(2, 1, 0x7C00); // blue
    put(0, 0, 0x7FFF); // bottom-left: white
    // Half of the range tells bit repetition from a plain shift: 16 must become 132, not 128.
    put(1, 0, 0x0010); // half red
    wxImage image = ToImage(DibOf(3, 2, 16, bytes));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(At(image, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(image, 1, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(image, 2, 0), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(image, 0, 1), (Rgb{255, 255, 255}));
    EXPECT_EQ(At(image, 1, 1), (Rgb{132, 0, 0}));
    // This pixel was not put, so it keeps the zero bytes of the vector and reads as black.
    EXPECT_EQ(At(image, 2, 1), (Rgb{0, 0, 0}));
}

TEST(BitmapConversionTest, TwentyFourAndThirtyTwoBitsAreBlueGreenRed)
{
    // The last two bytes only pad the row from 6 to 8. Pixel 1 is 40, 50, 60 in memory and so has
    // red 60.
    std::vector<std::uint8_t> bgr = {10, 20, 30, 40, 50, 60, 0, 0}; // 2 x 1, stride 8
    wxImage image24 = ToImage(DibOf(2, 1, 24, bgr));
    EXPECT_EQ(At(image24, 1, 0), (Rgb{60, 50, 40}));
    // The 99s fill the fourth byte of each pixel, which must not reach the colour.
    std::vector<std::uint8_t> bgrx = {10, 20, 30, 99, 40, 50, 60, 99};
    wxImage image32 = ToImage(DibOf(2, 1, 32, bgrx));
    EXPECT_EQ(At(image32, 0, 0), (Rgb{30, 20, 10}));
}

TEST(BitmapConversionTest, APartIsClippedAndNothingOutsideGivesNothing)
{
    std::vector<std::uint8_t> bytes(4 * 4 * 4, 0);
    bytes[(3 * 4 + 2) * 4 + 2] = 200; // (2, 0) red: row 0 is the last in memory
    gdi::Dib view = DibOf(4, 4, 32, bytes);
    // Clipped to the 4 x 4 buffer this is {2, 0, 4, 2}, so the image is 2 x 2 and its first pixel
    // is the red one at (2, 0).
    wxImage part = ToImage(view, {2, -5, 10, 2});
    ASSERT_TRUE(part.IsOk());
    EXPECT_EQ(part.GetWidth(), 2);
    EXPECT_EQ(part.GetHeight(), 2);
    EXPECT_EQ(At(part, 0, 0), (Rgb{200, 0, 0}));
    EXPECT_FALSE(ToImage(view, {5, 5, 9, 9}).IsOk());
    EXPECT_FALSE(ToImage(gdi::Dib{}).IsOk());
}

// Tool bar pictures were once scaled by the toolkit; the drawing layer's stepped sampling must
// give the same pixels, or every scaled picture would shift.
TEST(BitmapConversionTest, SteppedStretchIsTheToolkitsNearestScaling)
{
    gdi::Dib source = *gdi::Dib::Create(7, 5, 24);
    // The values are all different, as x adds at most 216 and each row 9000, so a sample taken
    // from a wrong place cannot match by chance. The largest, 36216, fits in 24 bits.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            source.SetPixelValue(x, y, static_cast<std::uint32_t>(x * 36 + y * 9000));
    // The same size, an exact threefold enlargement, uneven ratios, shrinking, and a single wide
    // row.
    const gdi::Size sizes[] = {{7, 5}, {32, 32}, {21, 15}, {3, 2}, {16, 11}, {100, 1}};
    for (const gdi::Size& size : sizes) {
        gdi::Dib stretched = *gdi::Dib::Create(size.width, size.height, 24);
        gdi::Painter(stretched).StretchCopy({0, 0, size.width, size.height}, source, {0, 0, 7, 5},
                                            gdi::StretchMode::Stepped);
        wxImage ours = ToImage(stretched);
        wxImage toolkit = ToImage(source).Rescale(size.width, size.height, wxIMAGE_QUALITY_NEAREST);
        ASSERT_TRUE(ours.IsOk() && toolkit.IsOk());
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                ASSERT_EQ(At(ours, x, y), At(toolkit, x, y))
                    << size.width << "x" << size.height << " at " << x << "," << y;
    }
}

TEST(BitmapConversionTest, ThirtyTwoBitPixelsMatchTheImageAndLandAtTheirPlace)
{
    // 4 x 3 pixels at each depth, every one different; the part leaves out the outer column and row.
    const gdi::Rect part{1, 1, 4, 3};
    for (int depth : {16, 24, 32}) {
        SCOPED_TRACE(depth);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(gdi::Dib::StrideFor(4, depth)) *
                                        3);
        // 37 is odd, so the byte values do not repeat within 256 bytes, far more than these
        // buffers hold.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        const gdi::Dib view = DibOf(4, 3, depth, bytes);
        const wxImage image = ToImage(view);
        // Wider than the part's three columns, so each output row ends in two words that must keep
        // their filler.
        constexpr int kStride = 5;
        std::vector<std::uint32_t> out(kStride * 2, 0xDEADBEEF);
        ToRgb32(view, part, out.data(), kStride);
        for (int y = part.top; y < part.bottom; ++y) {
            for (int x = part.left; x < part.right; ++x) {
                const std::uint32_t v =
                    out[static_cast<std::size_t>((y - part.top) * kStride + (x - part.left))];
                EXPECT_EQ((Rgb{int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF)}), At(image, x, y))
                    << x << "," << y;
            }
        }
        EXPECT_EQ(out[3], 0xDEADBEEFu) << "nothing is written beyond the part's width";
    }
}

} // namespace
} // namespace ui
