/*
 * Checks the Exif orientation reader from both sides: the eight valid values must come back in
 * either byte order, and a damaged or unusual block must read as stored. Both tests get their
 * blocks from ExifBlock. The second patches or cuts copies of one good block, so a failing case
 * points at the check it is named after.
 */
#include "platform/imaging/ExifOrientation.h"

#include "platform/imaging/PictureTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace imaging {
namespace {

using imaging::testing::ExifBlock;

TEST(ExifOrientation, EveryValueIsReadInEitherByteOrder)
{
    for (bool bigEndian : {false, true}) {
        for (uint16_t value = 1; value <= 8; ++value) {
            EXPECT_EQ(ExifOrientation(ExifBlock(value, bigEndian)), Orientation(value))
                << value << (bigEndian ? " big-endian" : " little-endian");
        }
    }
    EXPECT_FALSE(SwapsSides(Orientation::Flipped));
    EXPECT_TRUE(SwapsSides(Orientation::TurnedClockwise));
}

// Damaged, cut or unusual blocks say nothing: the picture stays as stored.
TEST(ExifOrientation, ABlockThatIsDamagedOrSaysNothingGivesTheStoredOrientation)
{
    // The value 6 is not the stored orientation, so a reader that overlooks the damage gives a
    // different answer and the case fails.
    const std::vector<uint8_t> good = ExifBlock(6);
    // Patches a copy in place; at() throws past the end, so a patch cannot lengthen the block.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto b = good;
        for (size_t i = 0; i < bytes.size(); ++i) {
            b.at(at + i) = bytes[i];
        }
        return b;
    };
    auto cut = [&](size_t length) {
        return std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(length));
    };
    // Offsets in the block: the signature 0-5, byte order 6, 42 at 8, the directory's offset at
    // 10, its count at 14, the entry from 16: tag, type at 18, count at 20, value at 24.
    struct Case {
        const char* name;
        // Directory offsets count from the byte order mark, after the 6 signature bytes. So size -
        // 6 - 1 points at the block's last byte, where the two-byte count no longer fits.
        std::vector<uint8_t> block;
    } const cases[] = {
        {"empty", {}},
        {"another APP1 block", with(0, {'h', 't', 't', 'p'})},
        {"the signature only", cut(6)},
        {"cut in the header", cut(10)},
        {"cut in the entry", cut(24)},
        {"cut in the value", cut(25)},
        {"an unknown byte order", with(6, {'I', 'M'})},
        {"not 42", with(8, {43})},
        {"the directory past the end", with(10, {0xF0, 0xFF, 0xFF, 0xFF})},
        {"the directory at the last byte", with(10, {uint8_t(good.size() - 6 - 1), 0, 0, 0})},
        {"65535 entries claimed, none of them the orientation", with(14, {0xFF, 0xFF, 0x13})},
        {"another tag", with(16, {0x13})},
        {"a long instead of a short", with(18, {4})},
        {"two values", with(20, {2})},
        {"the value 0", with(24, {0})},
        {"the value 9", with(24, {9})},
        {"the value 0x0106", with(24, {6, 1})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExifOrientation(c.block), Orientation::Stored) << c.name;
    }
}

} // namespace
} // namespace imaging
