/*
 * Compresses a Dib to JPEG bytes in memory and unpacks 16-bit pixel rows into a 24-bit Dib.
 * EncodeJpeg brings the picture to 24 bits and owns the output, while EncodeInto makes the libjpeg
 * calls. A fatal libjpeg error jumps back into EncodeInto, which then returns false.
 */
#include "platform/imaging/JpegEncoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace imaging {
namespace {

struct EncodeErrors {
    // Must stay the first member: info->err points here, and EncodeErrorExit casts that pointer
    // back to EncodeErrors.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void EncodeErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<EncodeErrors*>(info->err)->jump, 1);
}

void EncodeOutputMessage(j_common_ptr)
{
}

struct EncodeOutput {
    // Null at the start, which tells jpeg_mem_dest to allocate the memory itself with malloc;
    // hence std::free in EncodeJpeg.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> row;
};

// No C++ object with a destructor is made between setjmp and the libjpeg calls; the buffers
// live in the caller's frame.
bool EncodeInto(const gdi::Dib& bgr, int quality, EncodeOutput* out)
{
    jpeg_compress_struct info;
    EncodeErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = EncodeErrorExit;
    errors.manager.output_message = EncodeOutputMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out->buffer, &out->size);
    info.image_width = JDIMENSION(bgr.Width());
    info.image_height = JDIMENSION(bgr.Height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bgr.Row(int(info.next_scanline)).data());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> EncodeJpeg(const gdi::Dib& picture, int quality)
{
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        return std::nullopt;
    }
    const auto bgr = picture.ConvertedTo(24);
    if (!bgr) {
        return std::nullopt;
    }
    EncodeOutput out;
    const bool ok = EncodeInto(*bgr, std::clamp(quality, 1, 100), &out);
    std::optional<std::vector<uint8_t>> bytes;
    if (ok && out.buffer) {
        bytes.emplace(out.buffer, out.buffer + out.size);
    }
    std::free(out.buffer);
    return bytes;
}

std::optional<gdi::Dib> DibFromRgb555Rows(const Rgb555Rows& rows)
{
    // A full stride is needed for the last row too: width 3, stride 8 and height 2 with 14 bytes
    // give 14 / 8 = 1 row, so none. The stride is at least 2 by the time it divides.
    if (rows.width <= 0 || rows.height <= 0 || rows.stride < rows.width * 2 ||
        rows.bytes.size() / size_t(rows.stride) < size_t(rows.height)) {
        return std::nullopt;
    }
    std::optional<gdi::Dib> dib = gdi::Dib::Create(rows.width, rows.height, 24);
    if (!dib) {
        return std::nullopt;
    }
    for (int y = 0; y < rows.height; ++y) {
        const uint8_t* in = rows.bytes.data() + size_t(y) * size_t(rows.stride);
        for (int x = 0; x < rows.width; ++x) {
            // Low byte first: 0x00, 0x7C give 0x7C00, full red.
            const uint32_t word = in[2 * x] | (uint32_t{in[2 * x + 1]} << 8);
            const uint32_t stored = gdi::SwapRedAndBlue16(word);
            dib->SetPixelValue(x, y, gdi::PixelFromColour(gdi::ColourFromPixel(stored, 16), 24));
        }
    }
    return dib;
}

} // namespace imaging
