#include "platform/device/WaveFile.h"

#include <string_view>

namespace device {
namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutTag(std::vector<uint8_t>& out, std::string_view tag)
{
    for (const char c : tag)
        out.push_back(static_cast<uint8_t>(c));
}

} // namespace

std::vector<uint8_t> MonoWaveBytes(std::span<const int16_t> samples, uint32_t sampleRate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    const uint16_t blockAlign = kChannels * kBitsPerSample / 8;
    std::vector<uint8_t> wave;
    wave.reserve(44 + dataBytes);
    PutTag(wave, "RIFF");
    Put32(wave, 36 + dataBytes);
    PutTag(wave, "WAVE");
    PutTag(wave, "fmt ");
    Put32(wave, 16);
    Put16(wave, kPcmFormat);
    Put16(wave, kChannels);
    Put32(wave, sampleRate);
    Put32(wave, sampleRate * blockAlign);
    Put16(wave, blockAlign);
    Put16(wave, kBitsPerSample);
    PutTag(wave, "data");
    Put32(wave, dataBytes);
    for (const int16_t sample : samples)
        Put16(wave, static_cast<uint16_t>(sample));
    return wave;
}

} // namespace device
