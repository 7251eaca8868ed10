/*
 * Stores pixels in one zero-filled byte vector and converts between Colour and the stored value at
 * each depth. Create checks the sizes before a sized buffer exists, so the other methods can rely
 * on the stride and vector size matching the dimensions. Pixel reads and writes go through Row,
 * which is where the bottom-up order is handled; callers count rows from the top.
 */
#include "platform/gdi/Dib.h"

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

void StoreValue(uint8_t* p, int bytesPerPixel, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    if (bytesPerPixel >= 3) {
        p[2] = static_cast<uint8_t>(value >> 16);
    }
    if (bytesPerPixel == 4) {
        p[3] = 0; // the unused byte is always written as 0
    }
}

// The fourth byte of a 32-bit pixel is not read, so a value stored with high bits set comes back
// without them.
uint32_t LoadValue(const uint8_t* p, int bytesPerPixel)
{
    uint32_t value = p[0] | (uint32_t{p[1]} << 8);
    if (bytesPerPixel >= 3) {
        value |= uint32_t{p[2]} << 16;
    }
    return value;
}

// The 8-bit level nearest to a 5-bit one, and the 5-bit level nearest to an 8-bit one.
uint8_t Widen5To8(uint32_t level5)
{
    // The added 15 rounds to nearest: level 16 gives (4080 + 15) / 31 = 132. Narrow8To5 takes 132
    // back to (4092 + 127) / 255 = 16, so a 5-bit level survives the round trip.
    return static_cast<uint8_t>(((level5 & 0x1F) * 255 + 15) / 31);
}

uint32_t Narrow8To5(uint8_t level8)
{
    return (uint32_t{level8} * 31 + 127) / 255;
}

} // namespace

uint32_t PixelFromColour(Colour colour, int bitsPerPixel)
{
    if (bitsPerPixel == 16) {
        return Narrow8To5(colour.red) | (Narrow8To5(colour.green) << 5) |
               (Narrow8To5(colour.blue) << 10);
    }
    // 24 and 32 bits share one value layout; they differ only in how many bytes StoreValue writes.
    return colour.blue | (uint32_t{colour.green} << 8) | (uint32_t{colour.red} << 16);
}

Colour ColourFromPixel(uint32_t value, int bitsPerPixel)
{
    if (bitsPerPixel == 16) {
        return {Widen5To8(value), Widen5To8(value >> 5), Widen5To8(value >> 10)};
    }
    return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

bool Dib::IsSupportedDepth(int bitsPerPixel)
{
    return bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

int Dib::StrideFor(int width, int bitsPerPixel)
{
    if (!IsSupportedDepth(bitsPerPixel) || width < 0 || width > MaxSide) {
        return 0;
    }
    // Rounds the row up to a multiple of four: 3 pixels at 16 bits take 6 bytes and give (6 + 3) /
    // 4 * 4 = 8.
    return (width * (bitsPerPixel / 8) + 3) / 4 * 4;
}

std::optional<Dib> Dib::Create(int width, int height, int bitsPerPixel)
{
    if (!IsSupportedDepth(bitsPerPixel) || width < 0 || height < 0 || width > MaxSide ||
        height > MaxSide) {
        return std::nullopt;
    }
    const int stride = StrideFor(width, bitsPerPixel);
    // The sides are already limited here, so neither the stride nor this product can overflow; the
    // product can still exceed MaxBytes.
    if (size_t(stride) * size_t(height) > MaxBytes) {
        return std::nullopt;
    }
    return Dib(width, height, bitsPerPixel, stride);
}

Dib::Dib(int width, int height, int bitsPerPixel, int stride)
    : m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel), m_stride(stride),
      m_bytes(size_t(stride) * size_t(height), 0)
{
}

std::span<uint8_t> Dib::Row(int y)
{
    if (y < 0 || y >= m_height) {
        return {};
    }
    // Row 0 is the last one in memory: with 10 rows it starts at 9 * stride.
    return std::span(m_bytes).subspan(size_t(m_height - 1 - y) * size_t(m_stride),
                                      size_t(m_stride));
}

std::span<const uint8_t> Dib::Row(int y) const
{
    // The non-const Row changes nothing itself, and its result is narrowed to a const span on
    // return.
    return const_cast<Dib*>(this)->Row(y);
}

uint32_t Dib::PixelValue(int x, int y) const
{
    // Has to come first, because Row gives an empty span outside the buffer and there would be no
    // pixel to address.
    if (!Contains(x, y)) {
        return 0;
    }
    return LoadValue(Row(y).data() + size_t(x) * size_t(BytesPerPixel()), BytesPerPixel());
}

void Dib::SetPixelValue(int x, int y, uint32_t value)
{
    if (Contains(x, y)) {
        StoreValue(Row(y).data() + size_t(x) * size_t(BytesPerPixel()), BytesPerPixel(), value);
    }
}

void Dib::FillRowSpan(int y, int x0, int x1, uint32_t value)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width);
    if (y < 0 || y >= m_height || x0 >= x1) {
        return;
    }
    const int bpp = BytesPerPixel();
    uint8_t* p = Row(y).data() + size_t(x0) * size_t(bpp);
    const size_t count = size_t(x1 - x0);
    // Two equal bytes, as in 0x2121, let memset fill the whole span. A value wider than 16 bits
    // fails this comparison and takes the general path.
    if (bpp == 2 && (value & 0xFF) == (value >> 8)) {
        std::memset(p, int(value & 0xFF), count * 2);
        return;
    }
    uint8_t pattern[4];
    StoreValue(pattern, bpp, value);
    for (size_t i = 0; i < count; ++i, p += bpp) {
        std::memcpy(p, pattern, size_t(bpp));
    }
}

Colour Dib::GetColour(int x, int y) const
{
    return ColourFromPixel(PixelValue(x, y), m_bitsPerPixel);
}

std::optional<Dib> Dib::ConvertedTo(int bitsPerPixel) const
{
    // A deeper copy needs more bytes per row, so this can also fail on MaxBytes. Spare bytes stay
    // 0, since only pixels are written below.
    std::optional<Dib> out = Create(m_width, m_height, bitsPerPixel);
    if (!out) {
        return std::nullopt;
    }
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            out->SetPixelValue(x, y, PixelFromColour(GetColour(x, y), bitsPerPixel));
        }
    }
    return out;
}

std::vector<uint8_t> TopDownStandardOrder(const Dib& dib)
{
    std::vector<uint8_t> out(dib.Bytes().size());
    const size_t stride = size_t(dib.Stride());
    // Row counts from the top, so copying row y to y * stride is what turns the picture over.
    for (int y = 0; y < dib.Height(); ++y) {
        std::span<const uint8_t> row = dib.Row(y);
        std::copy(row.begin(), row.end(), out.begin() + std::ptrdiff_t(size_t(y) * stride));
        if (dib.BitsPerPixel() != 16) {
            continue;
        }
        // Only the Width() pixels are swapped; spare bytes are copied as they are. The swap also
        // drops bit 15.
        for (int x = 0; x < dib.Width(); ++x) {
            uint8_t* p = out.data() + size_t(y) * stride + size_t(x) * 2;
            const uint32_t v = p[0] | (uint32_t{p[1]} << 8);
            const uint32_t swapped = SwapRedAndBlue16(v);
            p[0] = static_cast<uint8_t>(swapped);
            p[1] = static_cast<uint8_t>(swapped >> 8);
        }
    }
    return out;
}

} // namespace gdi
