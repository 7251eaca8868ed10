#pragma once
// The one sound file format of the device's wave players and recorder: a RIFF/WAVE file of mono
// 16-bit PCM samples.

#include <cstdint>
#include <span>
#include <vector>

namespace device {

// The file's bytes: the 44-byte header for the rate, then the samples little-endian.
std::vector<uint8_t> MonoWaveBytes(std::span<const int16_t> samples, uint32_t sampleRate);

} // namespace device
