// A device-independent pixel buffer in the device's stored bitmap layout: rows bottom-up
// (the first row in memory is the bottom row of the picture), each row padded with spare bytes to
// a multiple of four. 16-bit pixels are little-endian words with red in bits 0-4 (mask 0x001F),
// green 0x03E0 and blue 0x7C00; 24-bit pixels are the bytes blue, green, red; 32-bit pixels blue,
// green, red and an unused byte. A Dib always holds Height() x Stride() bytes, spare bytes included.
#pragma once

#include "platform/gdi/Colour.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace gdi {

class Dib {
public:
    // Limits that keep every size and offset well inside 32 bits.
    static constexpr int MaxSide = 32767;
    static constexpr size_t MaxBytes = size_t{256} << 20;

    // 16, 24 and 32 bits per pixel are the depths a Dib holds.
    static bool IsSupportedDepth(int bitsPerPixel);
    // Bytes per row for a width at a depth, padded to four; 0 for an unsupported depth or a
    // negative width.
    static int StrideFor(int width, int bitsPerPixel);

    // A buffer of the given size, every byte 0 (black). None for a negative size, a side above
    // MaxSide, more than MaxBytes, or an unsupported depth. A 0 x 0 buffer is valid and empty.
    static std::optional<Dib> Create(int width, int height, int bitsPerPixel);

    // An empty 0 x 0 buffer at 16 bits per pixel.
    Dib() = default;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    int BytesPerPixel() const { return m_bitsPerPixel / 8; }
    int Stride() const { return m_stride; }

    // All rows as stored, bottom row first: what a stored bitmap keeps, byte for byte.
    uint8_t* Bits() { return m_bytes.data(); }
    const uint8_t* Bits() const { return m_bytes.data(); }
    std::span<uint8_t> Bytes() { return m_bytes; }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

    // The Stride() bytes of row y counted from the top of the picture; empty outside the buffer.
    std::span<uint8_t> Row(int y);
    std::span<const uint8_t> Row(int y) const;

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // The stored pixel value at (x, y) from the top-left corner: 0 outside the buffer; writes
    // outside the buffer are ignored.
    uint32_t PixelValue(int x, int y) const;
    void SetPixelValue(int x, int y, uint32_t value);
    // Sets pixels x0 <= x < x1 of row y to one value; the span is cut to the buffer.
    void FillRowSpan(int y, int x0, int x1, uint32_t value);

    Colour GetColour(int x, int y) const;

    // A copy at another depth, pixel by pixel through Colour (16-bit colours widen exactly, wider
    // ones are rounded to 5 bits). None for an unsupported depth.
    std::optional<Dib> ConvertedTo(int bitsPerPixel) const;

private:
    Dib(int width, int height, int bitsPerPixel, int stride);

    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 16;
    int m_stride = 0;
    std::vector<uint8_t> m_bytes;
};

// A colour as the pixel value stored at a depth (the nearest one at 16 bits), and back.
uint32_t PixelFromColour(Colour colour, int bitsPerPixel);
Colour ColourFromPixel(uint32_t value, int bitsPerPixel);

// The copy handed to picture encoders: rows top-down, each padded to four bytes as in the Dib;
// at 16 bits per pixel red moves to bits 10-14 and blue to bits 0-4 (the usual RGB 5-5-5 order);
// 24- and 32-bit pixels keep their bytes.
std::vector<uint8_t> TopDownStandardOrder(const Dib& dib);
// A 16-bit pixel with its red and blue fields swapped: the Dib's own order to the standard one,
// and back.
constexpr uint32_t SwapRedAndBlue16(uint32_t v)
{
    return ((v & 0x1F) << 10) | (v & 0x03E0) | ((v >> 10) & 0x1F);
}

} // namespace gdi
