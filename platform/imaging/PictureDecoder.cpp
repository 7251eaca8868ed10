/*
 * Turns the bytes of a JPEG, GIF or BMP picture into a Dib that fits a box at an asked depth, or
 * into a status that says why not. DecodePictureFile loads a file and passes it to DecodePicture,
 * which picks the reader by the first bytes and not by the file's name. Each reader checks the
 * claimed size before it creates its picture, decodes to DecodeDepth and hands the result to
 * Finish with the size FitInBox gave. Only the JPEG reader can shrink while it decodes, and it may
 * turn the picture before Finish. Nothing is kept between calls.
 */
#include "platform/imaging/PictureDecoder.h"

#include "platform/gdi/Painter.h"
#include "platform/imaging/ExifOrientation.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
#include <gif_lib.h>
// clang-format on

namespace imaging {
namespace {

using gdi::Dib;
using gdi::Size;

constexpr int DecodeDepth = 24; // the readers' own output: bytes blue, green, red

bool WithinLimits(int64_t width, int64_t height)
{
    // The sides are tested before the product, so the multiplication only runs on values already
    // within MaxPictureSide.
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= MaxPicturePixels;
}

DecodedPicture Fail(DecodeStatus status)
{
    return DecodedPicture{status, Dib{}};
}

// Brings a decoded picture to the asked size and depth.
DecodedPicture Finish(const Dib& natural, Size fit, int bitsPerPixel)
{
    // At the natural size only the depth changes and nothing is resampled.
    if (natural.Width() == fit.width && natural.Height() == fit.height) {
        auto converted = natural.ConvertedTo(bitsPerPixel);
        return converted ? DecodedPicture{DecodeStatus::Decoded, std::move(*converted)}
                         : Fail(DecodeStatus::TooLarge);
    }
    auto out = Dib::Create(fit.width, fit.height, bitsPerPixel);
    if (!out) {
        return Fail(DecodeStatus::TooLarge);
    }
    gdi::Painter painter(*out);
    painter.StretchCopy(gdi::Rect{0, 0, fit.width, fit.height}, natural,
                        gdi::Rect{0, 0, natural.Width(), natural.Height()},
                        gdi::StretchMode::Average);
    return DecodedPicture{DecodeStatus::Decoded, std::move(*out)};
}

// ---- JPEG through libjpeg-turbo ----

// libjpeg reports a fatal error by calling error_exit, which would end the process; ours jumps
// back to the decode call instead. Only this struct and the decompressor live across the jump.
struct JpegErrors {
    // Must stay the first member: info->err points at it, and the handlers cast that pointer back
    // to JpegErrors to reach the jump buffer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // What the decode call returns after a jump. It is set before setjmp and not changed
    // afterwards; a local changed between setjmp and longjmp would have no defined value.
    DecodeStatus status;
};

// libjpeg relies on error_exit not returning. The 1 is what setjmp returns the second time, which
// leads into the clean-up branch.
[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::longjmp(errors->jump, 1);
}

// A truncated file would otherwise decode as grey rows; it fails like any other damage. Other
// warnings (stray bytes between markers, as some cameras write) leave a picture worth showing.
void JpegEmitMessage(j_common_ptr info, int level)
{
    // Level -1 marks a warning; 0 and up are trace messages. The memory source gives this warning
    // when libjpeg asks for bytes past the end. As this handler replaces libjpeg's own,
    // num_warnings is not counted here.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::longjmp(errors->jump, 1);
    }
}

// The default would print to stderr.
void JpegOutputMessage(j_common_ptr)
{
}

// Owned by DecodeJpeg and filled by DecodeJpegInto, so its picture and row are released normally
// even when a libjpeg error jumps out of the decoding.
struct JpegResult {
    Dib picture;
    Orientation orientation = Orientation::Stored;
    Size fit; // of the picture as it is seen, turned
    // One row at four bytes a pixel; stays empty unless the file is CMYK or YCCK.
    std::vector<uint8_t> cmykRow;
};

// The first orientation other than as stored that an APP1 segment libjpeg kept gives (an XMP
// segment, also APP1, gives none).
Orientation JpegOrientation(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data) {
            const Orientation o = ExifOrientation({m->data, m->data_length});
            if (o != Orientation::Stored) {
                return o;
            }
        }
    }
    return Orientation::Stored;
}

// The picture turned and mirrored as its orientation says it is to be seen.
std::optional<Dib> Oriented(const Dib& stored, Orientation orientation)
{
    const int w = stored.Width();
    const int h = stored.Height();
    const bool swaps = SwapsSides(orientation);
    // A quarter turn or a diagonal mirroring exchanges the sides: a stored 4x3 picture becomes
    // 3x4.
    std::optional<Dib> created = Dib::Create(swaps ? h : w, swaps ? w : h, stored.BitsPerPixel());
    if (!created) {
        return std::nullopt;
    }
    Dib& out = *created;
    // The loops run over the result and look up the stored pixel for each place, so every pixel of
    // the result is set once and no gaps can arise.
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            int sx = x;
            int sy = y;
            switch (orientation) {
            case Orientation::Stored:
                break;
            case Orientation::Mirrored:
                sx = w - 1 - x;
                break;
            case Orientation::Turned180:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case Orientation::Flipped:
                sy = h - 1 - y;
                break;
            case Orientation::Transposed:
                sx = y, sy = x;
                break;
            // With a stored 4x3 picture, place (0, 0) takes stored (0, 2), the bottom left corner,
            // and place (2, 0) takes stored (0, 0): the top left corner ends at the top right.
            case Orientation::TurnedClockwise:
                sx = y, sy = h - 1 - x;
                break;
            case Orientation::Transversed:
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            // With a stored 4x3 picture, place (0, 0) takes stored (3, 0): the top right corner
            // ends at the top left.
            case Orientation::TurnedAnticlockwise:
                sx = w - 1 - y, sy = x;
                break;
            }
            out.SetPixelValue(x, y, stored.PixelValue(sx, sy));
        }
    }
    return created;
}

// A function of its own so that the optional is destroyed before libjpeg runs again; a jump over a
// live one would leave its destructor unrun.
bool CreateJpegPicture(int width, int height, bool cmyk, JpegResult* result)
{
    auto created = Dib::Create(width, height, DecodeDepth);
    if (!created) {
        return false;
    }
    result->picture = std::move(*created);
    if (cmyk) {
        result->cmykRow.resize(size_t(width) * 4);
    }
    return true;
}

// Kept free of C++ objects with destructors between setjmp and every libjpeg call, so the jump
// back skips nothing; the picture lives in the caller's frame.
DecodeStatus DecodeJpegInto(std::span<const uint8_t> bytes, Size box, JpegResult* result)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.emit_message = JpegEmitMessage;
    errors.manager.output_message = JpegOutputMessage;
    errors.status = DecodeStatus::Damaged;
    // Returns 0 when first called and 1 after a jump from one of the handlers. Destroying the
    // decompressor releases all the memory libjpeg took for it.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errors.status;
    }
    jpeg_create_decompress(&info);
    // Comes after jpeg_create_decompress, which makes info.mem. 512 << 20 is 536870912 bytes, the
    // ceiling libjpeg weighs when it lays out its large arrays, such as the coefficients of a
    // progressive picture.
    info.mem->max_memory_to_use = long{512} << 20;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // A phone keeps a portrait photo as it was taken, sideways, and says so in its Exif block.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    // Collects the APP1 segments on the way, so the markers to keep have to be named before this
    // call.
    jpeg_read_header(&info, TRUE);
    // The header alone gives the size, so an oversized picture is turned away before memory for
    // its pixels is taken.
    if (!WithinLimits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::TooLarge;
    }
    result->orientation = JpegOrientation(info);
    const bool swaps = SwapsSides(result->orientation);
    // The box applies to the picture as it is seen. A photo stored as 4000x3000 and turned
    // clockwise is seen as 3000x4000; in a 600x600 box it fits as 450x600, so storedFit, which is
    // compared with the decoder's output, is 600x450.
    const Size fit = FitInBox(swaps ? Size{int(info.image_height), int(info.image_width)}
                                    : Size{int(info.image_width), int(info.image_height)},
                              box);
    const Size storedFit = swaps ? Size{fit.height, fit.width} : fit;

    // The smallest DCT scale that still gives at least the fitted size; the rest is averaged.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so those files are converted by hand
    // below. JCS_EXT_BGR gives the byte order of a 24-bit Dib row.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    info.scale_denom = 8;
    // For 4000x3000 and a storedFit of 600x450, 1/8 gives 500x375, too small, and 2/8 gives
    // 1000x750, which is taken. At 8/8 the picture has its full size, and as FitInBox does not
    // enlarge, the loop ends at a scale that is large enough.
    for (unsigned num = 1; num <= 8; ++num) {
        info.scale_num = num;
        jpeg_calc_output_dimensions(&info);
        if (int(info.output_width) >= storedFit.width &&
            int(info.output_height) >= storedFit.height) {
            break;
        }
    }
    jpeg_start_decompress(&info);
    if (!CreateJpegPicture(int(info.output_width), int(info.output_height), cmyk, result)) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::TooLarge;
    }
    // The size as seen, not storedFit: Finish runs after the picture has been turned.
    result->fit = fit;
    std::vector<uint8_t>& cmykRow = result->cmykRow;
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = int(info.output_scanline);
        // Ordinary rows are decoded straight into the Dib; CMYK rows go through the side buffer,
        // as they have four bytes a pixel and the Dib three.
        JSAMPROW row = cmyk ? cmykRow.data() : result->picture.Row(y).data();
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            // Adobe writes CMYK inverted: each byte is 255 less the ink.
            auto out = result->picture.Row(y);
            for (size_t x = 0; x < info.output_width; ++x) {
                const unsigned k = cmykRow[x * 4 + 3];
                for (int c = 0; c < 3; ++c) {
                    // As the bytes are inverted, colour and black simply multiply: a cyan byte of
                    // 200 and a black byte of 128 give red 200 * 128 / 255 = 100. Index 2 - c puts
                    // cyan's result in the red byte, the last of the three.
                    out[x * 3 + size_t(2 - c)] = uint8_t(cmykRow[x * 4 + size_t(c)] * k / 255);
                }
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return DecodeStatus::Decoded;
}

DecodedPicture DecodeJpeg(std::span<const uint8_t> bytes, Size box, int bitsPerPixel)
{
    JpegResult result;
    const DecodeStatus status = DecodeJpegInto(bytes, box, &result);
    if (status != DecodeStatus::Decoded) {
        return Fail(status);
    }
    // Most of the work of Oriented would be a plain copy here, so it is left out.
    if (result.orientation == Orientation::Stored) {
        return Finish(result.picture, result.fit, bitsPerPixel);
    }
    // Turned after the DCT scaling, so fewer pixels are moved, and before Finish, which expects
    // the sides to match the fit as seen.
    const std::optional<Dib> oriented = Oriented(result.picture, result.orientation);
    return oriented ? Finish(*oriented, result.fit, bitsPerPixel) : Fail(DecodeStatus::TooLarge);
}

// ---- GIF through giflib: the first frame on the logical screen, transparency as white ----

struct MemoryReader {
    std::span<const uint8_t> bytes;
    // Stays at or below bytes.size(), which keeps the subtraction in ReadGifBytes from wrapping
    // round.
    size_t position = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    // Gives what is left when less remains than was asked, and 0 at the end; giflib takes a short
    // read as an error. A negative length counts as 0.
    const size_t n = std::min(size_t(std::max(length, 0)), reader->bytes.size() - reader->position);
    std::memcpy(buffer, reader->bytes.data() + reader->position, n);
    reader->position += n;
    return int(n);
}

// Lets the unique_ptr close the file on every return from DecodeGif, the failures included.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

DecodedPicture DecodeGif(std::span<const uint8_t> bytes, Size box, int bitsPerPixel)
{
    MemoryReader reader{bytes};
    int error = 0;
    // DGifOpen already reads the header through ReadGifBytes, so the reader must be ready before
    // it. Declared first, the reader also outlives the handle that points to it.
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadGifBytes, &error));
    if (!gif) {
        return Fail(DecodeStatus::Damaged);
    }
    // This is -1, which no pixel index equals, so without a graphics control block nothing is
    // transparent.
    int transparent = NO_TRANSPARENT_COLOR;
    // Walks the records up to the first image and stops there; later frames are not read. On the
    // way it picks up the transparent index, which a graphics control extension gives ahead of its
    // image.
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            return Fail(DecodeStatus::Damaged);
        }
        // The file ends without having held an image.
        if (type == TERMINATE_RECORD_TYPE) {
            return Fail(DecodeStatus::Damaged);
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
                return Fail(DecodeStatus::Damaged);
            }
            // giflib puts the block's length in its first byte; a graphics control block has 4
            // bytes, and the data begins one further on.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                    transparent = control.TransparentColor;
                }
            }
            // The rest of the extension has to be read until block becomes null, or the next
            // record type would be looked for in the middle of it.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    return Fail(DecodeStatus::Damaged);
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            return Fail(DecodeStatus::Damaged);
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            return Fail(DecodeStatus::Damaged);
        }
        break;
    }

    const GifImageDesc& frame = gif->Image;
    // The frame's own colours go before the ones shared by the whole file.
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
        return Fail(DecodeStatus::Damaged);
    }
    int64_t width = gif->SWidth;
    int64_t height = gif->SHeight;
    // Without a usable logical screen the canvas reaches just to the frame's far edges: a frame
    // 100 wide at left 10 gives a width of 110.
    if (width <= 0 || height <= 0) {
        width = int64_t{frame.Left} + frame.Width;
        height = int64_t{frame.Top} + frame.Height;
    }
    // The frame is checked as well as the canvas, because the line buffer takes its size from the
    // frame, which may be larger than the screen.
    if (!WithinLimits(width, height) || !WithinLimits(frame.Width, frame.Height)) {
        return Fail(DecodeStatus::TooLarge);
    }
    auto canvas = Dib::Create(int(width), int(height), DecodeDepth);
    if (!canvas) {
        return Fail(DecodeStatus::TooLarge);
    }
    const uint32_t white = gdi::PixelFromColour(gdi::White, DecodeDepth);
    for (int y = 0; y < canvas->Height(); ++y) {
        canvas->FillRowSpan(y, 0, canvas->Width(), white);
    }

    std::vector<GifPixelType> line(size_t(frame.Width));
    auto drawLine = [&](int frameY) {
        for (int x = 0; x < frame.Width; ++x) {
            const int index = line[size_t(x)];
            // A skipped pixel keeps the white laid down before. An index beyond the colour table
            // is skipped too, so the table is not read past its end.
            if (index == transparent || index >= colours->ColorCount) {
                continue;
            }
            const GifColorType c = colours->Colors[index];
            canvas->SetPixelValue(frame.Left + x, frame.Top + frameY,
                                  gdi::PixelFromColour({c.Red, c.Green, c.Blue}, DecodeDepth));
        }
    };
    // Interlaced lines come in four passes, and giflib hands them over in file order. With a
    // height of 10 the passes fill rows 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
    if (frame.Interlace) {
        static constexpr int start[] = {0, 4, 2, 1};
        static constexpr int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < frame.Height; y += step[pass]) {
                if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
                    return Fail(DecodeStatus::Damaged);
                }
                drawLine(y);
            }
        }
    } else {
        for (int y = 0; y < frame.Height; ++y) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
                return Fail(DecodeStatus::Damaged);
            }
            drawLine(y);
        }
    }
    return Finish(*canvas, FitInBox({canvas->Width(), canvas->Height()}, box), bitsPerPixel);
}

// ---- BMP: our own reader, every offset and length checked against the file ----

uint32_t Le(std::span<const uint8_t> b, size_t at, int bytes)
{
    // Built from the highest byte down: 0x28, 0x01 gives 1, then 0x128. Nothing is checked here,
    // so the caller must know that all the bytes lie inside b, and more than 4 would not fit the
    // result.
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b[at + size_t(i)];
    }
    return v;
}

// Where one colour lies in a 16- or 32-bit pixel: From works out the position from a mask, and Of
// takes the colour out and stretches it to 0-255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static Channel From(uint32_t mask)
    {
        Channel c{mask};
        // A zero mask has no set bit for the loop below to stop at. For 0x03E0 the loops give
        // shift 5 and bits 5.
        if (mask) {
            while (!((mask >> c.shift) & 1)) {
                ++c.shift;
            }
            // Only the first unbroken run of set bits counts. The test against 32 comes first, as
            // shifting a 32-bit value by 32 is undefined.
            while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1)) {
                ++c.bits;
            }
        }
        return c;
    }
    uint8_t Of(uint32_t pixel) const
    {
        // A colour with an empty mask reads as 0; going on would divide by a top of 0.
        if (!bits) {
            return 0;
        }
        const uint32_t v = (pixel & mask) >> shift;
        const uint32_t top = bits >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << bits) - 1;
        // Scales to 0-255, rounded to the nearest: with 5 bits top is 31, and 16 gives (16 * 255 +
        // 15) / 31 = 132. Masking with top drops bits of a broken mask above its first run, and 64
        // bits hold the product for wide masks.
        return uint8_t((uint64_t{v & top} * 255 + top / 2) / top);
    }
};

constexpr uint32_t BmpRgb = 0;
constexpr uint32_t BmpRle8 = 1;
constexpr uint32_t BmpRle4 = 2;
constexpr uint32_t BmpBitFields = 3;

// Run-length coded indexes (8 or 4 bits each), rows bottom-up: a pair of a count and an index (two
// alternating indexes at 4 bits) repeats it; a count of 0 escapes to the end of a row (0), the end
// of the picture (1), a move right and up (2, then the two steps) or a run of n indexes as they
// stand (n >= 3, padded to a 16-bit boundary). Pixels the data never reaches keep index 0; what
// falls beyond a row's end or above the top is dropped. Data that ends before the picture does is
// damage.
bool DecodeBmpRle(std::span<const uint8_t> data, int depth, const std::vector<gdi::Colour>& palette,
                  Dib& picture)
{
    const int64_t width = picture.Width();
    const int64_t height = picture.Height();
    auto colourOf = [&](unsigned index) {
        // An index beyond the palette is drawn black, as in the uncoded rows of DecodeBmp.
        return gdi::PixelFromColour(index < palette.size() ? palette[index] : gdi::Black,
                                    DecodeDepth);
    };
    const uint32_t background = colourOf(0);
    for (int y = 0; y < picture.Height(); ++y) {
        picture.FillRowSpan(y, 0, picture.Width(), background);
    }
    int64_t x = 0;
    int64_t row = 0; // from the bottom
    // x moves on even when nothing is drawn, so what falls past a row's end is dropped and does
    // not wrap into the next row.
    auto put = [&](unsigned index) {
        if (x < width && row < height) {
            picture.SetPixelValue(int(x), int(height - 1 - row), colourOf(index));
        }
        ++x;
    };
    size_t at = 0;
    while (row < height) {
        // at stays at or below data.size() because every step forward is checked first, so the
        // subtraction cannot wrap.
        if (data.size() - at < 2) {
            return false;
        }
        const unsigned count = data[at];
        const unsigned value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) {
                // At 4 bits the high half comes first: count 5 with value 0x3A draws 3, 10, 3, 10,
                // 3.
                put(depth == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
            }
            continue;
        }
        switch (value) {
        case 0: // end of the row
            // Ending the topmost row also ends the loop, so the data may stop there without an
            // end-of-picture code.
            x = 0;
            ++row;
            break;
        case 1: // end of the picture
            return true;
        case 2: // a move right and up
            if (data.size() - at < 2) {
                return false;
            }
            // The steps are relative to the current place and may lead past the right edge or the
            // top; put and the loop's condition deal with that.
            x += data[at];
            row += data[at + 1];
            at += 2;
            break;
        default: { // indexes as they stand
            // At 4 bits a run of 5 indexes takes (5 + 1) / 2 = 3 bytes, padded to 4. The padding
            // must be there too, or the data counts as cut.
            const size_t bytes = depth == 8 ? value : (value + 1) / 2;
            const size_t padded = bytes + bytes % 2;
            if (data.size() - at < padded) {
                return false;
            }
            for (unsigned i = 0; i < value; ++i) {
                put(depth == 8 ? data[at + i]
                               : (i % 2 == 0 ? data[at + i / 2] >> 4 : data[at + i / 2] & 0x0F));
            }
            at += padded;
            break;
        }
        }
    }
    // The rows ran out above the top: nothing more can be drawn.
    return true;
}

DecodedPicture DecodeBmp(std::span<const uint8_t> b, Size box, int bitsPerPixel)
{
    constexpr size_t FileHeader = 14;
    // 26 bytes hold the file header and the shortest picture header, so the fields of a 12-byte
    // header can be read without further checks.
    if (b.size() < FileHeader + 12) {
        return Fail(DecodeStatus::Damaged);
    }
    const uint32_t bitsOffset = Le(b, 10, 4);
    const uint32_t headerSize = Le(b, 14, 4);
    // Either the 12-byte header or one of at least 40 bytes that lies wholly in the file; the
    // fields read below end at byte 50, within the first 54.
    if (headerSize != 12 && (headerSize < 40 || headerSize > b.size() - FileHeader)) {
        return Fail(DecodeStatus::Damaged);
    }
    int64_t width = 0;
    int64_t height = 0;
    uint32_t depth = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    size_t paletteEntry = 4;
    // The short header has unsigned 16-bit sizes, so such a picture is bottom-up, and its palette
    // entries have 3 bytes instead of 4.
    if (headerSize == 12) {
        width = Le(b, 18, 2);
        height = Le(b, 20, 2);
        depth = Le(b, 24, 2);
        paletteEntry = 3;
    } else {
        // The cast brings back the sign: a negative height means that the rows run from the top
        // down.
        width = int32_t(Le(b, 18, 4));
        height = int32_t(Le(b, 22, 4));
        depth = Le(b, 28, 2);
        compression = Le(b, 30, 4);
        coloursUsed = Le(b, 46, 4);
    }
    const bool topDown = height < 0;
    // Negated in 64 bits, as the lowest 32-bit value has no positive counterpart in 32.
    height = height < 0 ? -height : height;
    if (!WithinLimits(width, height)) {
        // The height's sign is already gone, so a size of 0 or a negative width is damage and the
        // rest is too large.
        return Fail(width <= 0 || height <= 0 ? DecodeStatus::Damaged : DecodeStatus::TooLarge);
    }

    const bool runLengths =
        (depth == 8 && compression == BmpRle8) || (depth == 4 && compression == BmpRle4);
    uint32_t masks[3] = {0, 0, 0};
    if (runLengths) {
        // Coded rows are bottom-up by definition: a top-down height is damage.
        if (topDown) {
            return Fail(DecodeStatus::Damaged);
        }
    } else if (depth == 16 && compression == BmpRgb) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (depth == 32 && compression == BmpRgb) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    } else if ((depth == 16 || depth == 32) && compression == BmpBitFields) {
        // Masks follow a 40-byte header and lie inside every longer one.
        const size_t at = FileHeader + 40;
        // The three masks take bytes 54 to 65.
        if (b.size() < at + 12) {
            return Fail(DecodeStatus::Damaged);
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = Le(b, at + size_t(i) * 4, 4);
        }
    } else if (!((depth == 1 || depth == 4 || depth == 8 || depth == 24) &&
                 compression == BmpRgb)) {
        return Fail(DecodeStatus::Damaged);
    }

    std::vector<gdi::Colour> palette;
    if (depth <= 8) {
        // A count of 0 stands for the full palette, 16 colours at 4 bits. A larger claim is cut to
        // 256.
        const size_t wanted =
            std::min<size_t>(coloursUsed ? coloursUsed : (size_t{1} << depth), 256);
        const size_t at = FileHeader + headerSize;
        const size_t available = b.size() > at ? (b.size() - at) / paletteEntry : 0;
        // A palette cut short by the end of the file is not an error here; the indexes it lacks
        // are drawn black.
        palette.resize(std::min(wanted, available));
        for (size_t i = 0; i < palette.size(); ++i) {
            const size_t p = at + i * paletteEntry;
            // Entries are stored blue, green, red.
            palette[i] = gdi::Colour{b[p + 2], b[p + 1], b[p]};
        }
    }

    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes for 15 of data.
    const uint64_t stride = (uint64_t(width) * depth + 31) / 32 * 4;
    // The pixel loops below index b without checks and rely on this one: all the rows must lie in
    // the file, after the headers. The length of coded rows cannot be told in advance, so
    // DecodeBmpRle checks as it goes.
    if (bitsOffset < FileHeader + headerSize || bitsOffset > b.size() ||
        (!runLengths && stride * uint64_t(height) > b.size() - bitsOffset)) {
        return Fail(DecodeStatus::Damaged);
    }
    auto picture = Dib::Create(int(width), int(height), DecodeDepth);
    if (!picture) {
        return Fail(DecodeStatus::TooLarge);
    }
    if (runLengths) {
        if (!DecodeBmpRle(b.subspan(bitsOffset), int(depth), palette, *picture)) {
            return Fail(DecodeStatus::Damaged);
        }
        return Finish(*picture, FitInBox({int(width), int(height)}, box), bitsPerPixel);
    }
    const Channel channels[3] = {Channel::From(masks[0]), Channel::From(masks[1]),
                                 Channel::From(masks[2])};
    for (int64_t row = 0; row < height; ++row) {
        const size_t at = bitsOffset + size_t(row * int64_t(stride));
        // Unless the picture is top-down, the first row in the file is the lowest one.
        const int y = int(topDown ? row : height - 1 - row);
        for (int64_t x = 0; x < width; ++x) {
            gdi::Colour c;
            if (depth <= 8) {
                // The leftmost pixel sits in a byte's highest bits. At 4 bits, x = 3 starts at bit
                // 12: byte 1, shifted by 8 - 4 - 4 = 0, its low half.
                const size_t bit = size_t(x) * depth;
                const unsigned index =
                    (b[at + bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
                c = index < palette.size() ? palette[index] : gdi::Black;
            } else if (depth == 24) {
                const size_t p = at + size_t(x) * 3;
                c = gdi::Colour{b[p + 2], b[p + 1], b[p]};
            } else {
                const uint32_t v = Le(b, at + size_t(x) * (depth / 8), int(depth / 8));
                c = gdi::Colour{channels[0].Of(v), channels[1].Of(v), channels[2].Of(v)};
            }
            picture->SetPixelValue(int(x), y, gdi::PixelFromColour(c, DecodeDepth));
        }
    }
    return Finish(*picture, FitInBox({int(width), int(height)}, box), bitsPerPixel);
}

} // namespace

std::optional<PictureFormat> RecognisePicture(std::span<const uint8_t> head)
{
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        return PictureFormat::Jpeg;
    }
    if (head.size() >= 6 && std::memcmp(head.data(), "GIF8", 4) == 0 &&
        (head[4] == '7' || head[4] == '9') && head[5] == 'a') {
        return PictureFormat::Gif;
    }
    // Two letters are weak evidence, so other data that begins with BM gets through here and is
    // left to the header checks in DecodeBmp.
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') {
        return PictureFormat::Bmp;
    }
    return std::nullopt;
}

// Shrinks to the box with the proportions kept, and does not enlarge. The cross products, in 64
// bits, tell which side is the tighter one without a division. 1000x10 in a 50x50 box gives width
// 50 and height 10 * 50 / 1000 = 0, raised to 1 so that the picture does not vanish.
gdi::Size FitInBox(gdi::Size picture, gdi::Size box)
{
    if (picture.width <= box.width && picture.height <= box.height) {
        return picture;
    }
    const int64_t w = picture.width;
    const int64_t h = picture.height;
    if (w * box.height >= h * box.width) {
        return {box.width, int(std::max<int64_t>(1, h * box.width / w))};
    }
    return {int(std::max<int64_t>(1, w * box.height / h)), box.height};
}

DecodedPicture DecodePicture(std::span<const uint8_t> bytes, gdi::Size box, int bitsPerPixel)
{
    // Tested before the bytes, so a bad box or depth gives BadBox whatever the data is; the
    // readers and FitInBox count on a positive box.
    if (box.width <= 0 || box.height <= 0 || !Dib::IsSupportedDepth(bitsPerPixel)) {
        return Fail(DecodeStatus::BadBox);
    }
    const auto format = RecognisePicture(bytes);
    if (!format) {
        return Fail(DecodeStatus::NotAPicture);
    }
    switch (*format) {
    case PictureFormat::Jpeg:
        return DecodeJpeg(bytes, box, bitsPerPixel);
    case PictureFormat::Gif:
        return DecodeGif(bytes, box, bitsPerPixel);
    case PictureFormat::Bmp:
        return DecodeBmp(bytes, box, bitsPerPixel);
    }
    return Fail(DecodeStatus::NotAPicture);
}

DecodedPicture DecodePictureFile(const std::filesystem::path& path, gdi::Size box, int bitsPerPixel)
{
    // Only a regular file is opened: a FIFO or device would block or never end.
    std::error_code error;
    // The overloads that take an error code report failure through it instead of throwing; a
    // missing file gives false here and so CannotOpen.
    if (!std::filesystem::is_regular_file(path, error)) {
        return Fail(DecodeStatus::CannotOpen);
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return Fail(DecodeStatus::CannotOpen);
    }
    // Tested before the buffer is made, so the file's size cannot ask for more memory than the
    // limit.
    if (size > MaxPictureFileBytes) {
        return Fail(DecodeStatus::TooLarge);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(DecodeStatus::CannotOpen);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file that has become shorter since its size was taken fails here; one that has grown is
    // read only up to the earlier size. An empty file passes and gets NotAPicture from
    // DecodePicture, given a valid box and depth.
    if (in.gcount() != std::streamsize(bytes.size())) {
        return Fail(DecodeStatus::CannotOpen);
    }
    return DecodePicture(bytes, box, bitsPerPixel);
}

} // namespace imaging
