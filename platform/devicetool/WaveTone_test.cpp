/*
 * Builds one wave from a tone and a silence, then reads the bytes back to check the header fields,
 * the length, the pitch, the loudness, the fades and the silence. The readers decode little-endian
 * bytes on their own, without the writer's helpers.
 */
#include "platform/devicetool/WaveTone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace devicetool {
namespace {

uint32_t Read32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened to unsigned first, since shifting it as an int could reach the sign
    // bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
int16_t Sample(const std::vector<uint8_t>& b, size_t index)
{
    return static_cast<int16_t>(Read16(b, 44 + 2 * index));
}

TEST(WaveToneTest, WritesAPlayablePcmWaveOfTheTonesAsked)
{
    const ToneSegment tones[] = {{1000, 200}, {0, 100}};
    const std::vector<uint8_t> wave = ToneWave(tones);
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(Read32(wave, 4), wave.size() - 8);
    EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Read32(wave, 16), 16u);
    EXPECT_EQ(Read16(wave, 20), 1) << "PCM";
    EXPECT_EQ(Read16(wave, 22), 1) << "mono";
    EXPECT_EQ(Read32(wave, 24), kToneSampleRate);
    EXPECT_EQ(Read32(wave, 28), kToneSampleRate * 2);
    EXPECT_EQ(Read16(wave, 32), 2);
    EXPECT_EQ(Read16(wave, 34), 16);
    EXPECT_EQ(std::string(wave.begin() + 36, wave.begin() + 40), "data");
    // 6615 samples. ToneWave rounds down per segment, and the total agrees because both parts are
    // whole: 4410 + 2205.
    const size_t samples = kToneSampleRate * 300 / 1000;
    ASSERT_EQ(Read32(wave, 40), samples * 2);
    ASSERT_EQ(wave.size(), 44 + samples * 2);

    const size_t toneSamples = kToneSampleRate * 200 / 1000;
    int crossings = 0;
    int peak = 0;
    for (size_t i = 1; i < toneSamples; ++i) {
        // A sine changes sign twice per cycle, so 200 cycles in 200 ms give about 400 changes. The
        // tolerance covers the ends of the tone and samples that land on zero.
        crossings += (Sample(wave, i - 1) < 0) != (Sample(wave, i) < 0);
        peak = std::max(peak, std::abs(static_cast<int>(Sample(wave, i))));
    }
    EXPECT_NEAR(crossings, 2 * 1000 * 0.2, 4) << "a 1000 Hz tone for 200 ms";
    // The full level is about 19660, so this bound shows the tone is clearly audible without
    // fixing its exact amplitude.
    EXPECT_GT(peak, 10000);
    EXPECT_LT(std::abs(Sample(wave, 0)), 100) << "fades in";
    EXPECT_LT(std::abs(Sample(wave, toneSamples - 1)), 100) << "fades out";
    for (size_t i = toneSamples; i < samples; ++i) {
        ASSERT_EQ(Sample(wave, i), 0) << "silence";
    }
}

} // namespace
} // namespace devicetool
