// The run-length coding of stored note bitmaps. At 4 and 8 bits per pixel a unit is (count, byte);
// at 16 bits it is (count, low byte, high byte); counts run from 1 to 255. Other depths are never
// coded. The coder's output grows in fixed steps and gives up once it would outgrow the uncoded
// pixels, so a coded drawing is never much larger than the drawing itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace RunLength {
// The coder's first output buffer, and every later growth of it.
constexpr size_t kOutputStep = 15000;
} // namespace RunLength

// Codes height x bytesPerRow bytes of `pixels` into `output` (its size is the capacity, and it may
// grow); the coded length, or 0 when the depth is not coded or coding was abandoned.
size_t EncodeRle(std::vector<uint8_t>& output, std::span<const uint8_t> pixels, uint32_t height,
                 uint32_t bytesPerRow, uint16_t bitsPerPixel);
size_t EncodeRleBytes(std::vector<uint8_t>& output, std::span<const uint8_t> input);
size_t EncodeRleWords(std::vector<uint8_t>& output, std::span<const uint8_t> input);

// Expands coded units into `destination`, never past its end; bytes no unit reaches keep their values.
void DecodeRle(std::span<uint8_t> destination, std::span<const uint8_t> source,
               uint16_t bitsPerPixel);
