#include "BitmapConversion.h"

namespace ui {
namespace {

// 5-bit channel to 8 bits, so that 31 becomes 255 and 0 stays 0.
inline unsigned char Expand5(unsigned v) { return static_cast<unsigned char>((v << 3) | (v >> 2)); }

}  // namespace

wxImage ToImage(const gdi::Dib& pixels, const Rect& part) {
  Rect r = part.Intersect({0, 0, pixels.Width(), pixels.Height()});
  if (r.IsEmpty()) return wxImage();
  wxImage image(r.GetSize().width, r.GetSize().height, false);
  unsigned char* out = image.GetData();
  int bytesPerPixel = pixels.BytesPerPixel();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint8_t* p = pixels.Row(y).data() + static_cast<std::size_t>(r.left) * bytesPerPixel;
    for (int x = r.left; x < r.right; ++x, p += bytesPerPixel) {
      if (bytesPerPixel == 2) {
        unsigned v = p[0] | (p[1] << 8);
        *out++ = Expand5(v & 0x1F);
        *out++ = Expand5((v >> 5) & 0x1F);
        *out++ = Expand5((v >> 10) & 0x1F);
      } else {
        *out++ = p[2];
        *out++ = p[1];
        *out++ = p[0];
      }
    }
  }
  return image;
}

}  // namespace ui
