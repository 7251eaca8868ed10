/*
 * Checks the signature and the TIFF header, follows the header's offset to the first directory and
 * scans its entries for the orientation tag. Tiff reads numbers in the block's byte order, and Has
 * must approve a range before Read touches it. Whatever fails a check ends as Orientation::Stored.
 */
#include "platform/imaging/ExifOrientation.h"

#include <cstring>

namespace imaging {
namespace {

constexpr uint8_t kSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t kEntrySize = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// The TIFF structure after the signature, in its own byte order.
struct Tiff {
    std::span<const uint8_t> bytes;
    bool bigEndian = false;

    // Subtracts only after the first test, so a huge offset cannot wrap around as at + length
    // could.
    bool Has(size_t at, size_t length) const
    {
        return at <= bytes.size() && length <= bytes.size() - at;
    }
    // Does no bounds check itself; length is at most 4. The bytes 01 12 give 0x0112 in big-endian
    // order, 0x1201 otherwise.
    uint32_t Read(size_t at, int length) const
    {
        uint32_t v = 0;
        for (int i = 0; i < length; ++i) {
            const uint8_t b = bytes[at + size_t(bigEndian ? i : length - 1 - i)];
            v = (v << 8) | b;
        }
        return v;
    }
};

} // namespace

Orientation ExifOrientation(std::span<const uint8_t> app1)
{
    if (app1.size() < sizeof kSignature ||
        std::memcmp(app1.data(), kSignature, sizeof kSignature)) {
        return Orientation::Stored;
    }
    // Offsets in the block count from here, not from the signature.
    Tiff tiff{app1.subspan(sizeof kSignature)};
    if (!tiff.Has(0, 8)) {
        return Orientation::Stored;
    }
    if (tiff.bytes[0] == 'M' && tiff.bytes[1] == 'M') {
        tiff.bigEndian = true;
    } else if (!(tiff.bytes[0] == 'I' && tiff.bytes[1] == 'I')) {
        return Orientation::Stored;
    }
    if (tiff.Read(2, 2) != 42) {
        return Orientation::Stored;
    }
    const size_t directory = tiff.Read(4, 4);
    if (!tiff.Has(directory, 2)) {
        return Orientation::Stored;
    }
    const size_t entries = tiff.Read(directory, 2);
    for (size_t i = 0; i < entries; ++i) {
        const size_t at = directory + 2 + i * kEntrySize;
        if (!tiff.Has(at, kEntrySize)) {
            // The entry count may promise more than the block holds.
            break;
        }
        if (tiff.Read(at, 2) != kOrientationTag) {
            continue;
        }
        // One short, held in the first two bytes of the entry's value field.
        if (tiff.Read(at + 2, 2) != kShortType || tiff.Read(at + 4, 4) != 1) {
            return Orientation::Stored;
        }
        const uint32_t value = tiff.Read(at + 8, 2);
        return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Stored;
    }
    return Orientation::Stored;
}

} // namespace imaging
