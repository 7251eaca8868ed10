// Encodes a Dib as a baseline JPEG through libjpeg-turbo, and reads the pixel rows a program hands
// to the encoder into a Dib. The encoder never ends the process: a failure gives no bytes.
#pragma once

#include "platform/gdi/Dib.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imaging {

// The JPEG file for the picture at quality 1-100 (clamped); none when it cannot be encoded or the
// picture is empty.
std::optional<std::vector<uint8_t>> EncodeJpeg(const gdi::Dib& picture, int quality = 90);

// Pixels as a program hands them to the encoder: rows top-down, stride bytes apart, 16-bit
// little-endian RGB 5-5-5 words (red 0x7C00, green 0x03E0, blue 0x001F).
struct Rgb555Rows {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::span<const uint8_t> bytes;
};

// The rows as a Dib at 24 bits per pixel; none when the sizes are not positive, a row is shorter
// than the width needs, or the bytes end before the last row.
std::optional<gdi::Dib> DibFromRgb555Rows(const Rgb555Rows& rows);

} // namespace imaging
