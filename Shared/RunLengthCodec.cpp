/*
 * Turns bitmap bytes into run-length units and back. EncodeRle picks the unit width from the
 * depth, and the Encode template gathers runs and hands each finished one to UnitWriter, which
 * treats the vector's size as capacity and counts the used bytes separately. Callers therefore
 * have to cut the vector to the returned length. DecodeRle needs the same depth as the encoder,
 * since the units carry no mark of their width.
 */
#include "Shared/RunLengthCodec.h"

#include "Shared/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <new>

using RunLength::kOutputStep;

namespace {

constexpr unsigned kMaxCount = 255;

// Writes units into the output, growing it by one step at a time while that stays within the
// uncoded size; Put fails once coding has to be abandoned.
class UnitWriter {
public:
    UnitWriter(std::vector<uint8_t>& output, size_t uncoded) : m_out(output), m_uncoded(uncoded) {}

    bool Put(const uint8_t* unit, size_t n)
    {
        // m_used never exceeds the size, so the subtraction cannot wrap. One step is enough
        // because a unit has at most three bytes.
        if (m_out.size() - m_used < n) {
            // The limit applies to the grown buffer, not to the bytes needed: with 20000 bytes of
            // input, a full 15000-byte buffer would become 30000, so coding stops. The buffer
            // passed in is not checked, so short input may come out longer than it was.
            if (m_out.size() + kOutputStep > m_uncoded)
                return false;
            try {
                m_out.resize(m_out.size() + kOutputStep);
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        std::memcpy(m_out.data() + m_used, unit, n);
        m_used += n;
        return true;
    }
    size_t Used() const { return m_used; }

private:
    std::vector<uint8_t>& m_out;
    size_t m_uncoded;
    size_t m_used = 0;
};

template <size_t ItemBytes>
size_t Encode(std::vector<uint8_t>& output, std::span<const uint8_t> input)
{
    const size_t items = input.size() / ItemBytes;
    if (items == 0)
        return 0;
    UnitWriter writer(output, input.size());
    auto item = [&](size_t i) {
        if constexpr (ItemBytes == 1)
            return static_cast<unsigned>(input[i]);
        else
            return static_cast<unsigned>(LoadU16(input.data() + 2 * i));
    };
    auto put = [&](unsigned count, unsigned value) {
        uint8_t unit[3] = {static_cast<uint8_t>(count), static_cast<uint8_t>(value),
                           static_cast<uint8_t>(value >> 8)};
        return writer.Put(unit, 1 + ItemBytes);
    };
    // Starting from the first item keeps the first pass from flushing an empty run, so every count
    // written is at least 1.
    unsigned value = item(0);
    unsigned count = 0;
    for (size_t i = 0; i < items; ++i) {
        const unsigned v = item(i);
        // 300 equal bytes flush (255, value) at index 255, then count restarts and ends at 45.
        if (count == kMaxCount || v != value) {
            if (!put(count, value))
                return 0;
            value = v;
            count = 0;
        }
        ++count;
    }
    // The loop flushes a run when the next one begins, so the last run is still pending here.
    if (!put(count, value))
        return 0;
    return writer.Used();
}

} // namespace

size_t EncodeRleBytes(std::vector<uint8_t>& output, std::span<const uint8_t> input)
{
    return Encode<1>(output, input);
}

size_t EncodeRleWords(std::vector<uint8_t>& output, std::span<const uint8_t> input)
{
    // Rows are padded to four bytes, so 16-bit pixels always come in whole words; anything else
    // could not be given back byte for byte.
    if (input.size() % 2 != 0)
        return 0;
    return Encode<2>(output, input);
}

size_t EncodeRle(std::vector<uint8_t>& output, std::span<const uint8_t> pixels, uint32_t height,
                 uint32_t bytesPerRow, uint16_t bitsPerPixel)
{
    // The 64-bit product of two 32-bit factors cannot wrap, so the size check holds.
    const uint64_t n = static_cast<uint64_t>(height) * bytesPerRow;
    if (n > pixels.size())
        return 0;
    auto input = pixels.first(static_cast<size_t>(n));
    switch (bitsPerPixel) {
    case 4:
    case 8:
        return EncodeRleBytes(output, input);
    case 16:
        return EncodeRleWords(output, input);
    default:
        return 0;
    }
}

void DecodeRle(std::span<uint8_t> destination, std::span<const uint8_t> source,
               uint16_t bitsPerPixel)
{
    const bool bytes = bitsPerPixel == 4 || bitsPerPixel == 8;
    const size_t unit = bytes ? 2 : 3;
    size_t out = 0;
    // An incomplete unit at the end is dropped, which keeps source[i + 2] in range.
    for (size_t i = 0; i + unit <= source.size() && out < destination.size(); i += unit) {
        const size_t count = source[i];
        if (bytes) {
            const size_t n = std::min(count, destination.size() - out);
            std::memset(destination.data() + out, source[i + 1], n);
            out += n;
            continue;
        }
        const uint8_t low = source[i + 1];
        const uint8_t high = source[i + 2];
        for (size_t c = 0; c < count && out < destination.size(); ++c) {
            destination[out++] = low;
            // A destination of odd size ends with the low byte of a word.
            if (out < destination.size())
                destination[out++] = high;
        }
    }
}
