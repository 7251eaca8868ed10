/*
 * Round-trips a synthetic picture through the JPEG encoder and this project's decoder and compares
 * the colours, then checks that an empty picture yields no bytes.
 */
#include "platform/imaging/JpegEncoder.h"

#include "platform/imaging/PictureDecoder.h"
#include "platform/imaging/PictureTesting.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

TEST(JpegEncoder, EncodedPixelsComeBackWithinJpegError)
{
    // A 16-bit stored picture, as notes keep them.
    const auto pattern = *testing::QuadrantPattern(96, 64).ConvertedTo(16);
    const auto bytes = EncodeJpeg(pattern, 90);
    ASSERT_TRUE(bytes);
    const auto decoded = DecodePicture(*bytes, {96, 64}, 16);
    ASSERT_TRUE(decoded.Ok());
    ASSERT_EQ(decoded.picture.Width(), 96);
    ASSERT_EQ(decoded.picture.Height(), 64);
    long total = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            const auto a = pattern.GetColour(x, y);
            const auto b = decoded.picture.GetColour(x, y);
            total +=
                std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
        }
    }
    // The mean difference per colour channel, not the worst pixel: 96 x 64 x 3 is 18432 values, so
    // the summed difference has to stay under 147456.
    EXPECT_LT(double(total) / (96 * 64 * 3), 8.0);
}

TEST(JpegEncoder, AnEmptyPictureGivesNoFile)
{
    EXPECT_FALSE(EncodeJpeg(gdi::Dib{}));
}

} // namespace
} // namespace imaging
