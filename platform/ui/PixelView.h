// A read-only look at a pixel buffer in the device's bitmap layouts: rows bottom-up, each padded to
// four bytes; 16 bits per pixel little-endian with red 0x001F, green 0x03E0 and blue 0x7C00, 24 bits
// as blue, green, red and 32 bits as blue, green, red, unused. Whoever owns the bytes keeps them alive.
// The drawing layer's buffers (gdi::Dib) have exactly this layout and are shown through a view of
// their Width(), Height(), BitsPerPixel(), Stride() and Bytes().
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace ui {

struct PixelView {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int stride = 0;  // bytes per row
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;  // bytes available from `bytes`

  // The layout is one of the three and every row lies inside the bytes given.
  bool IsValid() const {
    if (width <= 0 || height <= 0 || !bytes) return false;
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    long long rowBytes = static_cast<long long>(width) * (bitsPerPixel / 8);
    return stride >= rowBytes && stride % 4 == 0 && static_cast<long long>(stride) * height <= static_cast<long long>(size);
  }
};

// Bytes per row for a width and depth in these layouts.
constexpr int PaddedStride(int width, int bitsPerPixel) { return (width * bitsPerPixel / 8 + 3) / 4 * 4; }

// A picture that owns its pixels, in one of the layouts above.
struct Picture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 24;
  std::vector<std::uint8_t> bytes;

  PixelView View() const {
    return {width, height, bitsPerPixel, PaddedStride(width, bitsPerPixel), bytes.data(), bytes.size()};
  }
  // A copy of the rows of a valid view (empty picture otherwise), repacked to the padded stride.
  static Picture CopyOf(const PixelView& view) {
    Picture picture;
    if (!view.IsValid()) return picture;
    picture.width = view.width;
    picture.height = view.height;
    picture.bitsPerPixel = view.bitsPerPixel;
    int stride = PaddedStride(view.width, view.bitsPerPixel);
    picture.bytes.resize(static_cast<std::size_t>(stride) * view.height);
    for (int y = 0; y < view.height; ++y) {
      const std::uint8_t* from = view.bytes + static_cast<std::size_t>(y) * view.stride;
      std::copy(from, from + stride, picture.bytes.begin() + static_cast<std::ptrdiff_t>(y) * stride);
    }
    return picture;
  }
};

}  // namespace ui
