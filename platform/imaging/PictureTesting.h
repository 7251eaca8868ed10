// Picture files made in memory for the imaging tests and fuzz seeds: a pattern with one colour per
// quadrant, written as BMP (24- and 8-bit), GIF and JPEG, so a test can damage any byte it likes.
#pragma once

#include "platform/gdi/Dib.h"

#include <cstdint>
#include <vector>

namespace imaging::testing {

// Red top-left, green top-right, blue bottom-left, white bottom-right, at 24 bits per pixel.
gdi::Dib QuadrantPattern(int width, int height);

// The BMP file of a picture: 24 bits per pixel, rows bottom-up.
std::vector<uint8_t> Bmp24(const gdi::Dib& picture);
// An 8-bit palette BMP of the given indexes (width x height, top row first), bottom-up unless topDown.
std::vector<uint8_t> Bmp8(int width, int height, const std::vector<gdi::Colour>& palette,
                          const std::vector<uint8_t>& indexes, bool topDown);

// A run-length coded BMP (depth 8: BI_RLE8, depth 4: BI_RLE4) holding the coded bytes as given.
std::vector<uint8_t> BmpRleCoded(int width, int height, int depth,
                                 const std::vector<gdi::Colour>& palette,
                                 const std::vector<uint8_t>& coded);
// The same with the indexes (width x height, top row first) coded as a common tool codes them:
// repeats as runs, the rest as runs of indexes as they stand.
std::vector<uint8_t> BmpRle(int width, int height, int depth,
                            const std::vector<gdi::Colour>& palette,
                            const std::vector<uint8_t>& indexes);

struct GifFrame {
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<gdi::Colour> palette; // 2, 4, ... 256 entries
    std::vector<uint8_t> indexes;     // width x height, top row first
    int transparentIndex = -1;
    bool interlaced = false;
};
std::vector<uint8_t> Gif(const GifFrame& frame);

// The contents of a JPEG's APP1 segment (from "Exif" on) whose first directory holds one entry,
// the orientation tag with the value given, in either byte order.
std::vector<uint8_t> ExifBlock(uint16_t orientation, bool bigEndian = false);
// The JPEG with an APP1 segment of these contents right after its start marker.
std::vector<uint8_t> WithApp1(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& app1);

// Little-endian fields written into a file's bytes, for damaging headers.
void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size);

} // namespace imaging::testing
