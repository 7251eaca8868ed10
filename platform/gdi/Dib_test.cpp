/*
 * Pins the buffer's byte layout, its size limits and its colour rounding. Most checks write pixels
 * through coordinates and then compare raw bytes, so a change in row order, channel order or
 * padding shows up directly. The conversion tests go to another form and back, or compare an
 * exported copy with bytes written out by hand.
 */
#include "platform/gdi/Dib.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gdi {
namespace {

TEST(Dib, RowsArePaddedToFourBytes)
{
    struct Case {
        int width, bitsPerPixel, stride;
    };
    // Widths that fill a multiple of four exactly gain nothing, such as 4 pixels at 24 bits (12
    // bytes), while 5 pixels need 15 bytes and get 16. A zero width and a refused one both give 0.
    const Case cases[] = {{0, 16, 0},  {1, 16, 4},  {2, 16, 4},  {3, 16, 8},     {1, 24, 4},
                          {4, 24, 12}, {5, 24, 16}, {3, 32, 12}, {480, 16, 960}, {-1, 16, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Dib::StrideFor(c.width, c.bitsPerPixel), c.stride)
            << c.width << "x" << c.bitsPerPixel;
    }
    std::optional<Dib> dib = Dib::Create(3, 5, 24);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->Stride(), 12);
    EXPECT_EQ(dib->Bytes().size(), 60u);
}

TEST(Dib, RefusesSizesAndDepthsItCannotHold)
{
    struct Case {
        int width, height, bitsPerPixel;
    };
    // In the last case each side is within MaxSide and the depth is supported, so only the total
    // byte limit can refuse it.
    const Case refused[] = {{-1, 4, 16},
                            {4, -1, 16},
                            {4, 4, 8},
                            {4, 4, 1},
                            {4, 4, 0},
                            {Dib::MaxSide + 1, 1, 16},
                            {Dib::MaxSide, Dib::MaxSide, 32}};
    for (const Case& c : refused) {
        EXPECT_FALSE(Dib::Create(c.width, c.height, c.bitsPerPixel)) << c.width << "x" << c.height;
    }
    std::optional<Dib> empty = Dib::Create(0, 0, 16);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Bytes().empty());
    // With a height of 0 even row 0 lies outside the buffer, so the view is empty.
    EXPECT_TRUE(empty->Row(0).empty());
}

TEST(Dib, TopRowIsStoredLast)
{
    std::optional<Dib> dib = Dib::Create(2, 3, 16);
    ASSERT_TRUE(dib);
    dib->SetPixelValue(1, 0, 0x1234);                           // top row, second pixel
    dib->SetPixelValue(0, 2, 0xABCD);                           // bottom row, first pixel
    const std::vector<uint8_t> expected = {0xCD, 0xAB, 0,    0, // bottom row first
                                           0,    0,    0,    0, //
                                           0,    0,    0x34, 0x12};
    EXPECT_EQ(std::vector<uint8_t>(dib->Bytes().begin(), dib->Bytes().end()), expected);
    // Each row takes 4 bytes, and the top row has two rows stored before it, hence offset 8.
    EXPECT_EQ(dib->Row(0).data(), dib->Bits() + 8);
    EXPECT_TRUE(dib->Row(3).empty());
    EXPECT_TRUE(dib->Row(-1).empty());
}

TEST(Dib, ColoursAreStoredInTheStoredBitmapLayout)
{
    struct Case {
        Colour colour;
        int bitsPerPixel;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {{255, 0, 0}, 16, {0x1F, 0x00}},       {{0, 255, 0}, 16, {0xE0, 0x03}},
        {{0, 0, 255}, 16, {0x00, 0x7C}},       {{255, 255, 255}, 16, {0xFF, 0x7F}},
        {{255, 0, 0}, 24, {0x00, 0x00, 0xFF}}, {{1, 2, 3}, 24, {3, 2, 1}},
        {{1, 2, 3}, 32, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        std::optional<Dib> dib = Dib::Create(1, 1, c.bitsPerPixel);
        ASSERT_TRUE(dib);
        dib->SetPixelValue(0, 0, PixelFromColour(c.colour, c.bitsPerPixel));
        std::vector<uint8_t> pixel(dib->Bits(), dib->Bits() + c.bytes.size());
        EXPECT_EQ(pixel, c.bytes) << c.bitsPerPixel << " bpp";
        // At 16 and 24 bits the last byte of this one-pixel row is padding; at 32 bits it is the
        // pixel's own fourth byte.
        EXPECT_EQ(dib->Bytes().back(), 0) << "spare or unused byte";
    }
}

TEST(Dib, SixteenBitColoursAreTheNearestFiveBitLevels)
{
    struct Case {
        Colour in, out;
    };
    // Traced for 100: it narrows to 3227 / 255 = 12, which widens to 3075 / 31 = 99. 206 narrows
    // to 25 and widens back to 206.
    const Case cases[] = {
        {{206, 206, 255}, {206, 206, 255}}, // table colours that survive 5 bits exactly
        {{156, 0, 100}, {156, 0, 99}},
        {{7, 4, 3}, {8, 0, 0}}, // rounded, not truncated
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColourFromPixel(PixelFromColour(c.in, 16), 16), c.out);
    }
    // Runs through all 32 levels in the three channels at once: widening and then narrowing must
    // give the same level back.
    for (uint32_t level = 0; level < 32; ++level) {
        const uint32_t value = level | (level << 5) | (level << 10);
        EXPECT_EQ(PixelFromColour(ColourFromPixel(value, 16), 16), value) << level;
    }
}

TEST(Dib, ConvertsBetweenDepthsWithoutLosingSixteenBitColours)
{
    std::optional<Dib> dib = Dib::Create(3, 2, 16);
    ASSERT_TRUE(dib);
    for (int i = 0; i < 6; ++i) {
        // Gives the six pixels the distinct values 0x1111 to 0x6666. Bit 15 must stay clear,
        // because it belongs to no channel and would be lost on the way through Colour.
        dib->SetPixelValue(i % 3, i / 3, 0x1111u * uint32_t(i + 1) & 0x7FFF);
    }
    for (int depth : {24, 32}) {
        std::optional<Dib> wide = dib->ConvertedTo(depth);
        ASSERT_TRUE(wide);
        std::optional<Dib> back = wide->ConvertedTo(16);
        ASSERT_TRUE(back);
        // Compares whole buffers, so the two padding bytes of each 6-byte row must also come back
        // as 0.
        EXPECT_EQ(std::vector<uint8_t>(back->Bytes().begin(), back->Bytes().end()),
                  std::vector<uint8_t>(dib->Bytes().begin(), dib->Bytes().end()))
            << depth;
    }
    EXPECT_FALSE(dib->ConvertedTo(8));
}

TEST(Dib, ExportCopyIsTopDownWithRedInTheHighBits)
{
    std::optional<Dib> dib = Dib::Create(1, 2, 16);
    ASSERT_TRUE(dib);
    dib->SetPixelValue(0, 0, PixelFromColour({255, 0, 0}, 16)); // top: red
    dib->SetPixelValue(0, 1, PixelFromColour({0, 0, 255}, 16)); // bottom: blue
    // The top pixel comes first: red, stored as 0x001F, is exported as 0x7C00 with its low byte
    // first. Two padding bytes follow each pixel.
    const std::vector<uint8_t> expected = {0x00, 0x7C, 0, 0, 0x1F, 0x00, 0, 0};
    EXPECT_EQ(TopDownStandardOrder(*dib), expected);
}

} // namespace
} // namespace gdi
