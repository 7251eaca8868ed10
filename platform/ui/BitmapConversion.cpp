/*
 * Reads pixels of 16, 24 or 32 bits into one colour triple and writes them out as three-byte image
 * data or packed 32-bit words. Both loops ask the buffer for a row by its number from the top, so
 * the order of rows in memory stays the buffer's concern. ToImage clips its rectangle first;
 * ToRgb32 relies on the caller for that.
 */
#include "platform/ui/BitmapConversion.h"

namespace ui {
namespace {

// 5-bit channel to 8 bits, so that 31 becomes 255 and 0 stays 0.
inline unsigned Expand5(unsigned v)
{
    // The top three bits are repeated at the bottom: 16 gives 128 | 4 = 132.
    return (v << 3) | (v >> 2);
}

struct Rgb {
    unsigned red, green, blue;
};

// One pixel as stored: 16 bits with red in the low five, else blue, green, red.
inline Rgb ReadPixel(const std::uint8_t* p, int bytesPerPixel)
{
    if (bytesPerPixel == 2) {
        unsigned v = p[0] | (p[1] << 8);
        return {Expand5(v & 0x1F), Expand5((v >> 5) & 0x1F), Expand5((v >> 10) & 0x1F)};
    }
    return {p[2], p[1], p[0]};
}

} // namespace

wxImage ToImage(const gdi::Dib& pixels, const gdi::Rect& part)
{
    gdi::Rect r = part.Intersect({0, 0, pixels.Width(), pixels.Height()});
    if (r.IsEmpty())
        return wxImage();
    // The false skips clearing the new image, as the loops below fill all of its bytes.
    wxImage image(r.GetSize().width, r.GetSize().height, false);
    unsigned char* out = image.GetData();
    int bytesPerPixel = pixels.BytesPerPixel();
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* p =
            pixels.Row(y).data() + static_cast<std::size_t>(r.left) * bytesPerPixel;
        for (int x = r.left; x < r.right; ++x, p += bytesPerPixel) {
            const Rgb c = ReadPixel(p, bytesPerPixel);
            *out++ = static_cast<unsigned char>(c.red);
            *out++ = static_cast<unsigned char>(c.green);
            *out++ = static_cast<unsigned char>(c.blue);
        }
    }
    return image;
}

void ToRgb32(const gdi::Dib& pixels, const gdi::Rect& part, std::uint32_t* out, int outStride)
{
    int bytesPerPixel = pixels.BytesPerPixel();
    // outStride counts 32-bit pixels, not bytes.
    for (int y = part.top; y < part.bottom; ++y, out += outStride) {
        const std::uint8_t* p =
            pixels.Row(y).data() + static_cast<std::size_t>(part.left) * bytesPerPixel;
        std::uint32_t* q = out;
        for (int x = part.left; x < part.right; ++x, p += bytesPerPixel) {
            const Rgb c = ReadPixel(p, bytesPerPixel);
            *q++ = (c.red << 16) | (c.green << 8) | c.blue;
        }
    }
}

} // namespace ui
