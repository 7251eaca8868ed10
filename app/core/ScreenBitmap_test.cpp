/*
 * Checks BuildScreenBitmapInfo and SizeInBytes together, over depths with bit fields, with a
 * colour table and with neither.
 */
#include "app/core/ScreenBitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenBitmapTest, DescriptionFollowsTheDisplayDepthAndTheOrderAsked)
{
    struct Case {
        int bitsPerPixel;
        bool standardOrder;
        uint32_t size, compression, redMask, blueMask;
    };
    // The order asked for matters at 16 bits, where it swaps the red and blue masks. Depths
    // without bit fields leave the masks at 0; at 24 bits there is no colour table either, so the
    // size is the header alone.
    const Case cases[] = {
        {16, false, 52, ScreenBitmapInfo::kCompressionBitFields, 0x001F, 0x7C00},
        {16, true, 52, ScreenBitmapInfo::kCompressionBitFields, 0x7C00, 0x001F},
        {32, false, 52, ScreenBitmapInfo::kCompressionBitFields, 0x001F, 0x7C00},
        {8, false, 40 + 4 * 216, ScreenBitmapInfo::kCompressionNone, 0, 0},
        {4, false, 40 + 4 * 16, ScreenBitmapInfo::kCompressionNone, 0, 0},
        {24, false, 40, ScreenBitmapInfo::kCompressionNone, 0, 0},
    };
    for (const Case& k : cases) {
        const ScreenBitmapInfo info =
            BuildScreenBitmapInfo({k.bitsPerPixel, 96}, -640, 480, k.standardOrder);
        EXPECT_EQ(info.SizeInBytes(), k.size) << k.bitsPerPixel;
        EXPECT_EQ(info.compression, k.compression) << k.bitsPerPixel;
        // Green has the same mask in both orders, so comparing red and blue is enough to tell them
        // apart.
        EXPECT_EQ(info.masks[0], k.redMask) << k.bitsPerPixel << k.standardOrder;
        EXPECT_EQ(info.masks[2], k.blueMask) << k.bitsPerPixel << k.standardOrder;
        EXPECT_EQ(info.height, -640);
        EXPECT_EQ(info.bitsPerPixel, k.bitsPerPixel);
    }
}

} // namespace
