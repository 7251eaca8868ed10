#include "ui/BitmapConversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui {
namespace {

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb At(const wxImage& image, int x, int y) { return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}; }

TEST(BitmapConversionTest, SixteenBitsUseTheDevicesBitFieldsAndRowsBottomUp) {
  // 3 x 2 pixels: stride 8 (6 bytes padded). Bottom row first in memory.
  std::vector<std::uint8_t> bytes(16, 0);
  auto put = [&](int x, int rowInMemory, unsigned v) {
    bytes[static_cast<std::size_t>(rowInMemory * 8 + 2 * x)] = v & 0xFF;
    bytes[static_cast<std::size_t>(rowInMemory * 8 + 2 * x + 1)] = v >> 8;
  };
  put(0, 1, 0x001F);  // top-left: full red
  put(1, 1, 0x03E0);  // green
  put(2, 1, 0x7C00);  // blue
  put(0, 0, 0x7FFF);  // bottom-left: white
  put(1, 0, 0x0010);  // half red
  PixelView view{3, 2, 16, 8, bytes.data(), bytes.size()};
  wxImage image = ToImage(view);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(At(image, 0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(image, 1, 0), (Rgb{0, 255, 0}));
  EXPECT_EQ(At(image, 2, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(image, 0, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(image, 1, 1), (Rgb{132, 0, 0}));
  EXPECT_EQ(At(image, 2, 1), (Rgb{0, 0, 0}));
}

TEST(BitmapConversionTest, TwentyFourAndThirtyTwoBitsAreBlueGreenRed) {
  std::vector<std::uint8_t> bgr = {10, 20, 30, 40, 50, 60, 0, 0};  // 2 x 1, stride 8
  wxImage image24 = ToImage(PixelView{2, 1, 24, 8, bgr.data(), bgr.size()});
  EXPECT_EQ(At(image24, 1, 0), (Rgb{60, 50, 40}));
  std::vector<std::uint8_t> bgrx = {10, 20, 30, 99, 40, 50, 60, 99};
  wxImage image32 = ToImage(PixelView{2, 1, 32, 8, bgrx.data(), bgrx.size()});
  EXPECT_EQ(At(image32, 0, 0), (Rgb{30, 20, 10}));
}

TEST(BitmapConversionTest, APartIsClippedAndBadViewsGiveNothing) {
  std::vector<std::uint8_t> bytes(4 * 4 * 4, 0);
  bytes[(3 * 4 + 2) * 4 + 2] = 200;  // (2, 0) red: row 0 is the last in memory
  PixelView view{4, 4, 32, 16, bytes.data(), bytes.size()};
  wxImage part = ToImage(view, {2, -5, 10, 2});
  ASSERT_TRUE(part.IsOk());
  EXPECT_EQ(part.GetWidth(), 2);
  EXPECT_EQ(part.GetHeight(), 2);
  EXPECT_EQ(At(part, 0, 0), (Rgb{200, 0, 0}));
  EXPECT_FALSE(ToImage(view, {5, 5, 9, 9}).IsOk());
  PixelView shortBuffer = view;
  shortBuffer.size = 63;
  EXPECT_FALSE(ToImage(shortBuffer).IsOk());
  PixelView oddDepth = view;
  oddDepth.bitsPerPixel = 8;
  EXPECT_FALSE(ToImage(oddDepth).IsOk());
  PixelView unpadded{3, 1, 24, 9, bytes.data(), bytes.size()};
  EXPECT_FALSE(ToImage(unpadded).IsOk());
}

}  // namespace
}  // namespace ui
