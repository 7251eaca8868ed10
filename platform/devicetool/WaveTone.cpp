/*
 * Renders the segments one after another into a single sample buffer, then wraps it as a mono wave
 * file.
 */
#include "platform/devicetool/WaveTone.h"

#include "platform/device/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace devicetool {
namespace {

constexpr uint32_t kFadeMilliseconds = 5;
// The peak is 60% of full scale, about 19660, so a rounded sample fits int16_t.
constexpr double kAmplitude = 0.6 * 32767;

} // namespace

std::vector<uint8_t> ToneWave(std::span<const ToneSegment> segments, uint32_t sampleRate)
{
    std::vector<int16_t> samples;
    // 22050 * 5 / 1000 gives 110 samples; the minimum of 1 keeps the divisions below from dividing
    // by zero.
    const uint32_t fade = std::max<uint32_t>(1, sampleRate * kFadeMilliseconds / 1000);
    for (const ToneSegment& segment : segments) {
        const uint32_t count =
            static_cast<uint32_t>(uint64_t{sampleRate} * segment.milliseconds / 1000);
        for (uint32_t i = 0; i < count; ++i) {
            // The gain is 0 at the first and last sample; a segment shorter than two fades stays
            // below full level.
            const double edge = std::min(
                {1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
            const double phase = 2 * std::numbers::pi * segment.frequency * i / sampleRate;
            samples.push_back(
                static_cast<int16_t>(std::lround(kAmplitude * edge * std::sin(phase))));
        }
    }
    return device::MonoWaveBytes(samples, sampleRate);
}

} // namespace devicetool
