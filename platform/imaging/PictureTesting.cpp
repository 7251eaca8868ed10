/*
 * Writes small BMP, GIF and JPEG-with-Exif files into byte vectors for the tests. The BMP writers
 * share BmpHeaders for the headers and then add palette and pixels; BmpRle codes indexes and
 * passes the result to BmpRleCoded, which also accepts hand-made data. GIFs go through giflib with
 * a callback that appends to a vector, while Exif blocks are put together byte by byte and spliced
 * into a finished JPEG.
 */
#include "platform/imaging/PictureTesting.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include <gif_lib.h>

namespace imaging::testing {

// With an odd side the middle line belongs to the right or bottom half: a width of 5 gives two
// columns on the left and three on the right.
gdi::Dib QuadrantPattern(int width, int height)
{
    gdi::Dib dib = *gdi::Dib::Create(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            const gdi::Colour c = !bottom
                                      ? (right ? gdi::Colour{0, 255, 0} : gdi::Colour{255, 0, 0})
                                      : (right ? gdi::White : gdi::Colour{0, 0, 255});
            dib.SetPixelValue(x, y, gdi::PixelFromColour(c, 24));
        }
    }
    return dib;
}

void PutLe(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    // Lowest byte first: 0x1234 in two bytes is 34, 12. A negative height cast to uint32_t is
    // written in two's complement, so -1 becomes four bytes of FF. A position past the end throws
    // through at() instead of growing the file.
    for (int i = 0; i < size; ++i) {
        bytes.at(at + size_t(i)) = uint8_t(value >> (8 * i));
    }
}

namespace {

std::vector<uint8_t> BmpHeaders(int width, int height, int depth, size_t paletteEntries,
                                size_t stride, size_t rows)
{
    // 14 bytes of file header, 40 of info header and 4 for each palette entry: four colours put
    // the pixels at 70. Everything not set below stays 0, including the compression at 30, which
    // means uncompressed.
    const size_t bitsOffset = 14 + 40 + paletteEntries * 4;
    std::vector<uint8_t> b(bitsOffset + stride * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutLe(b, 2, uint32_t(b.size()), 4);
    PutLe(b, 10, uint32_t(bitsOffset), 4);
    PutLe(b, 14, 40, 4);
    PutLe(b, 18, uint32_t(width), 4);
    PutLe(b, 22, uint32_t(height), 4);
    PutLe(b, 26, 1, 2);
    PutLe(b, 28, uint32_t(depth), 2);
    PutLe(b, 46, uint32_t(paletteEntries), 4);
    return b;
}

} // namespace

std::vector<uint8_t> Bmp24(const gdi::Dib& picture)
{
    const auto bgr = *picture.ConvertedTo(24);
    // The Dib's own stride is used for the file, so its whole buffer can be copied in one piece
    // behind the 54 header bytes; there is no palette at this depth.
    const size_t stride = size_t(bgr.Stride());
    std::vector<uint8_t> b =
        BmpHeaders(bgr.Width(), bgr.Height(), 24, 0, stride, size_t(bgr.Height()));
    // A Dib's rows are stored bottom-up, as a BMP's are.
    std::memcpy(b.data() + 54, bgr.Bits(), bgr.Bytes().size());
    return b;
}

std::vector<uint8_t> Bmp8(int width, int height, const std::vector<gdi::Colour>& palette,
                          const std::vector<uint8_t>& indexes, bool topDown)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 8, one of 200 takes 200.
    const size_t stride = (size_t(width) + 3) / 4 * 4;
    // A negative height marks the rows as stored top-down.
    std::vector<uint8_t> b =
        BmpHeaders(width, topDown ? -height : height, 8, palette.size(), stride, size_t(height));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + i * 4] = palette[i].blue;
        b[54 + i * 4 + 1] = palette[i].green;
        b[54 + i * 4 + 2] = palette[i].red;
    }
    const size_t bits = 54 + palette.size() * 4;
    for (int y = 0; y < height; ++y) {
        // The indexes come top row first, so in a bottom-up file of 100 rows row 0 goes to place
        // 99.
        const size_t row = size_t(topDown ? y : height - 1 - y);
        std::memcpy(b.data() + bits + row * stride, indexes.data() + size_t(y) * size_t(width),
                    size_t(width));
    }
    return b;
}

std::vector<uint8_t> BmpRleCoded(int width, int height, int depth,
                                 const std::vector<gdi::Colour>& palette,
                                 const std::vector<uint8_t>& coded)
{
    // No pixel rows are reserved: the coded data has no fixed length and is appended after the
    // palette.
    std::vector<uint8_t> b = BmpHeaders(width, height, depth, palette.size(), 0, 0);
    PutLe(b, 30, depth == 8 ? 1 : 2, 4);
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + i * 4] = palette[i].blue;
        b[54 + i * 4 + 1] = palette[i].green;
        b[54 + i * 4 + 2] = palette[i].red;
    }
    b.insert(b.end(), coded.begin(), coded.end());
    // BmpHeaders wrote the size before the coded bytes were added, so it is written again; the
    // field at 34 holds the length of the coded data alone.
    PutLe(b, 2, uint32_t(b.size()), 4);
    PutLe(b, 34, uint32_t(coded.size()), 4);
    return b;
}

std::vector<uint8_t> BmpRle(int width, int height, int depth,
                            const std::vector<gdi::Colour>& palette,
                            const std::vector<uint8_t>& indexes)
{
    std::vector<uint8_t> coded;
    auto pack = [&](const uint8_t* from, size_t n) {
        // Indexes as they stand, two to a byte at 4 bits, padded to 16 bits.
        const size_t start = coded.size();
        for (size_t i = 0; i < n; ++i) {
            if (depth == 8) {
                coded.push_back(from[i]);
            } else if (i % 2 == 0) {
                // The first of two indexes takes the high half and the next is or-ed into the low
                // half, so indexes must be below 16 at this depth.
                coded.push_back(uint8_t(from[i] << 4));
            } else {
                coded.back() |= from[i];
            }
        }
        // Five indexes at 4 bits take three bytes and so get one pad byte; the count written
        // before them stays 5.
        if ((coded.size() - start) % 2) {
            coded.push_back(0);
        }
    };
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* line = indexes.data() + size_t(y) * size_t(width);
        size_t x = 0;
        while (x < size_t(width)) {
            size_t run = 1;
            // A count is a single byte, so longer repeats are split at 255.
            while (x + run < size_t(width) && run < 255 && line[x + run] == line[x]) {
                ++run;
            }
            // With fewer than three pixels left, runs are used even for single indexes, because a
            // stretch as it stands needs at least three. Otherwise a row of 1, 2, 3, 1, 1, 1
            // becomes 0, 3, 1, 2, 3, 0 and then the run 3, 1.
            if (run >= 3 || size_t(width) - x < 3) {
                coded.push_back(uint8_t(run));
                coded.push_back(depth == 8 ? line[x] : uint8_t(line[x] << 4 | line[x]));
                x += run;
                continue;
            }
            // As they stand up to the next repeat of three.
            size_t n = 0;
            while (x + n < size_t(width) && n < 255 &&
                   !(x + n + 2 < size_t(width) && line[x + n] == line[x + n + 1] &&
                     line[x + n] == line[x + n + 2])) {
                ++n;
            }
            // After a 0, the counts 0, 1 and 2 mean end of row, end of picture and move, so a
            // stretch this short cannot be written as it stands. One pixel is written and the loop
            // looks again from the next.
            if (n < 3) {
                // Too short to stand as it is: a run of one.
                n = 1;
                coded.push_back(1);
                coded.push_back(depth == 8 ? line[x] : uint8_t(line[x] << 4 | line[x]));
            } else {
                coded.push_back(0);
                coded.push_back(uint8_t(n));
                pack(line + x, n);
            }
            x += n;
        }
        coded.push_back(0);
        // The last row written, y 0, closes with the end of the picture in place of an end of row.
        coded.push_back(y == 0 ? 1 : 0);
    }
    return BmpRleCoded(width, height, depth, palette, coded);
}

std::vector<uint8_t> ExifBlock(uint16_t orientation, bool bigEndian)
{
    std::vector<uint8_t> b{'E', 'x', 'i', 'f', 0, 0};
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            b.push_back(uint8_t(value >> (8 * (bigEndian ? size - 1 - i : i))));
        }
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    put(42, 2);
    put(8, 4); // the first directory right after this header
    put(1, 2); // one entry: the orientation, one short
    put(0x0112, 2);
    put(3, 2);
    put(1, 4);
    // A short sits in the first two bytes of the four-byte value field in either byte order, so
    // the padding is put separately; a single four-byte put would move a big-endian value to the
    // last two.
    put(orientation, 2);
    put(0, 2);
    put(0, 4); // no next directory
    return b;
}

std::vector<uint8_t> WithApp1(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& app1)
{
    // The segment length counts its own two bytes but not the marker: a 32-byte block gives 34,
    // written 00, 22 in hexadecimal. It must fit in 16 bits.
    const size_t length = app1.size() + 2;
    // Sized once and filled in place: GCC 12 takes the growth of a two-byte vector by an
    // initializer list for a write out of its bounds.
    std::vector<uint8_t> b(jpeg.size() + 4 + app1.size());
    auto at = std::copy(jpeg.begin(), jpeg.begin() + 2, b.begin());
    const uint8_t marker[] = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
    at = std::copy(std::begin(marker), std::end(marker), at);
    at = std::copy(app1.begin(), app1.end(), at);
    std::copy(jpeg.begin() + 2, jpeg.end(), at);
    return b;
}

namespace {

// Called by giflib with each piece of output; UserData is the vector given to EGifOpen. Returning
// the full length reports that all was written.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

} // namespace

std::vector<uint8_t> Gif(const GifFrame& f)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    if (!gif) {
        throw std::runtime_error("EGifOpen");
    }
    std::vector<GifColorType> colours;
    for (const auto& c : f.palette) {
        colours.push_back({c.red, c.green, c.blue});
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    // Transparency needs the 89a version, and the version is written with the screen descriptor,
    // so it has to be chosen first.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, f.screenWidth, f.screenHeight, 8, 0, map) == GIF_OK;
    // The control extension applies to the image that follows it, so it must precede the image
    // descriptor.
    if (ok && f.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.TransparentColor = f.transparentIndex;
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
    }
    ok = ok &&
         EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr) == GIF_OK;
    auto rowAt = [&](int y) {
        return const_cast<GifPixelType*>(f.indexes.data() + size_t(y) * size_t(f.width));
    };
    // The flag in the descriptor does not reorder anything, so the rows are sent in interlaced
    // order here. For a height of 10 the passes send 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    if (f.interlaced) {
        static constexpr int start[] = {0, 4, 2, 1};
        static constexpr int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4 && ok; ++pass) {
            for (int y = start[pass]; y < f.height && ok; y += step[pass]) {
                ok = EGifPutLine(gif, rowAt(y), f.width) == GIF_OK;
            }
        }
    } else {
        for (int y = 0; y < f.height && ok; ++y) {
            ok = EGifPutLine(gif, rowAt(y), f.width) == GIF_OK;
        }
    }
    // Closing writes the trailer and frees the handle, so it comes before out is returned and also
    // after a failed step; the error is thrown once the colour map is released too.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    if (!ok) {
        throw std::runtime_error("EGifPut");
    }
    return out;
}

} // namespace imaging::testing
