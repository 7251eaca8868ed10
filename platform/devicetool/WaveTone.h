#pragma once
// Short alarm sounds made here instead of shipped: a sequence of sine tones written as a mono
// 16-bit PCM RIFF/WAVE file, the format every wave player of the device reads. Each tone fades in
// and out over a few milliseconds so it starts and stops without a click.

#include <cstdint>
#include <span>
#include <vector>

namespace devicetool {

struct ToneSegment {
    double frequency; // in hertz; 0 is silence
    uint32_t milliseconds;
};

inline constexpr uint32_t kToneSampleRate = 22050;

std::vector<uint8_t> ToneWave(std::span<const ToneSegment> segments,
                              uint32_t sampleRate = kToneSampleRate);

} // namespace devicetool
