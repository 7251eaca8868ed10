/*
 * Checks the coder against hand-written units, its growth limit against exact sizes, and the
 * decoder against destinations that are too short. Most encoding cases go through Encoded, which
 * supplies the starting buffer and trims the result; the growth test calls EncodeRleBytes directly
 * because it has to see the buffer itself. The last test joins both directions on generated
 * drawings.
 */
#include "Shared/RunLengthCodec.h"

#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A return of 0 trims to an empty vector, so abandoned coding, an uncoded depth and empty input
// look alike to the tests.
Bytes Encoded(const Bytes& pixels, uint32_t height, uint32_t bytesPerRow, uint16_t depth)
{
    Bytes out(RunLength::kOutputStep);
    const size_t n = EncodeRle(out, pixels, height, bytesPerRow, depth);
    out.resize(n);
    return out;
}

TEST(RunLengthCodecTest, CodesRunsIntoUnits)
{
    struct Case {
        const char* what;
        Bytes pixels;
        uint32_t height, bytesPerRow;
        uint16_t depth;
        Bytes units;
    };
    const Case cases[] = {
        {"8 bpp rows", {0, 0, 0, 0, 0, 0, 5, 5}, 2, 4, 8, {6, 0, 2, 5}},
        {"4 bpp codes whole bytes", {0x12, 0x12, 0x34, 0x34}, 1, 4, 4, {2, 0x12, 2, 0x34}},
        {"runs longer than 255", Repeat(9, 300), 1, 300, 8, {255, 9, 45, 9}},
        {"16 bpp words",
         {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0xFF, 0xFF},
         1,
         8,
         16,
         {3, 0x34, 0x12, 1, 0xFF, 0xFF}},
        {"nothing to code", {}, 0, 4, 8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Encoded(c.pixels, c.height, c.bytesPerRow, c.depth), c.units);
    }
}

TEST(RunLengthCodecTest, OtherDepthsAreNeverCoded)
{
    for (uint16_t depth : {1, 2, 24, 32})
        EXPECT_TRUE(Encoded(Repeat(0, 64), 4, 16, depth).empty()) << depth;
}

TEST(RunLengthCodecTest, OutputGrowsOnlyWhileItStaysBelowTheUncodedSize)
{
    Bytes alternating(40000);
    for (size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = static_cast<uint8_t>(i & 1);
    struct Case {
        size_t raw;
        size_t coded; // 0: abandoned
    };
    // Alternating bytes code to twice their size.
    for (const Case& c : {Case{6000, 12000}, Case{20000, 0}, Case{40000, 0}}) {
        // 6000 bytes become 12000, which fits the first 15000. 20000 would need a buffer of 30000
        // and stops at once; 40000 grows to 30000, then stops because 45000 exceeds the input.
        Bytes input(alternating.begin(), alternating.begin() + static_cast<long>(c.raw));
        Bytes out(RunLength::kOutputStep);
        EXPECT_EQ(EncodeRleBytes(out, input), c.coded) << c.raw;
    }
    // A coded form that needs a second step, within the uncoded size.
    Bytes mostlyRuns(100000, 0);
    // The 8000 alternating bytes take 16000 coded bytes and the 92000 zeros take 361 units, or 722
    // bytes. The total of 16722 passes 15000 and needs exactly one growth.
    for (size_t i = 0; i < 8000; ++i)
        mostlyRuns[i] = static_cast<uint8_t>(i & 1);
    Bytes out(RunLength::kOutputStep);
    const size_t n = EncodeRleBytes(out, mostlyRuns);
    EXPECT_EQ(n, 16000u + 2 * ((100000 - 8000 + 254) / 255));
    EXPECT_EQ(out.size(), 2 * RunLength::kOutputStep);
}

TEST(RunLengthCodecTest, DecodeStopsAtTheDestinationEnd)
{
    Bytes destination(5, 0xAA);
    // The run of 200 is cut to the two bytes left, and the third unit is never read.
    DecodeRle(destination, Bytes{3, 1, 200, 2, 4, 3}, 8);
    EXPECT_EQ(destination, (Bytes{1, 1, 1, 2, 2}));

    Bytes words(5, 0xAA);
    // Two words fill four bytes, so the fifth receives just the low byte of the next word.
    DecodeRle(words, Bytes{2, 0x34, 0x12, 9, 0xFF, 0xEE}, 16);
    EXPECT_EQ(words, (Bytes{0x34, 0x12, 0x34, 0x12, 0xFF}));

    Bytes untouched(6, 0xAA);
    DecodeRle(untouched, Bytes{1, 7, 0, 9, 1},
              8); // a count of 0 writes nothing; half a unit is ignored
    EXPECT_EQ(untouched, (Bytes{7, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
}

TEST(RunLengthCodecTest, InkDrawingsRoundTrip)
{
    // The fixed seed gives the same drawings on each run.
    std::mt19937 random(7);
    for (uint16_t depth : {8, 16}) {
        SCOPED_TRACE(depth);
        const uint32_t bytesPerRow = 240 * depth / 8, height = 80;
        Bytes pixels(bytesPerRow * height, 0xFF);
        for (int stroke = 0; stroke < 40; ++stroke) {
            // Leaving 64 bytes free at the end keeps a stroke, at most 63 bytes long, inside the
            // pixels. At 16 bits it may start in the middle of a word.
            size_t at = random() % (pixels.size() - 64);
            std::fill_n(pixels.begin() + static_cast<long>(at), random() % 64,
                        static_cast<uint8_t>(random()));
        }
        Bytes coded = Encoded(pixels, height, bytesPerRow, depth);
        ASSERT_FALSE(coded.empty());
        // Zero differs from the 0xFF background, so background the decoder failed to reach would
        // show up.
        Bytes back(pixels.size(), 0);
        DecodeRle(back, coded, depth);
        EXPECT_EQ(back, pixels);
    }
}

} // namespace
