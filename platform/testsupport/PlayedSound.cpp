/*
 * Decodes raw 16-bit sound files into samples and writes a test tone in the same byte order.
 * PlayedPeaks works on what ReadSamples returns, and the samples WriteHeardTone gives back can
 * serve as the run HoldsRun looks for.
 */
#include "platform/testsupport/PlayedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

std::pair<int, int> PlayedPeaks(const std::filesystem::path& played)
{
    const std::vector<int16_t> samples = ReadSamples(played);
    int peaks[2] = {0, 0};
    for (size_t i = 0; i < samples.size(); ++i) {
        int& peak = peaks[i % 2];
        // Widened to int first, so that -32768 gives 32768, which 16 bits cannot hold.
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return {peaks[0], peaks[1]};
}

std::vector<int16_t> ReadSamples(const std::filesystem::path& file, size_t skip)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    // An odd last byte is dropped, and a skip past the end gives no samples. Bytes 0x34 0x12
    // become 0x1234.
    for (size_t i = skip; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               static_cast<uint8_t>(bytes[i + 1]) << 8));
    return samples;
}

bool HoldsRun(const std::vector<int16_t>& samples, const std::vector<int16_t>& run)
{
    return std::search(samples.begin(), samples.end(), run.begin(), run.end()) != samples.end();
}

std::vector<int16_t> WriteHeardTone(const std::filesystem::path& file, int rate)
{
    std::vector<int16_t> samples;
    std::string bytes;
    for (int i = 0; i < rate / 4; ++i) {
        // The amplitude climbs from 8000 to 13280 over 89 samples, then starts again, so
        // neighbouring periods of the tone differ.
        const auto s = static_cast<int16_t>(
            std::lround((8000 + i % 89 * 60) * std::sin(i * 2 * M_PI * 440 / 22050.0)));
        samples.push_back(s);
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(s) & 0xFF));
        bytes.push_back(static_cast<char>(static_cast<uint16_t>(s) >> 8));
    }
    std::ofstream(file, std::ios::binary) << bytes;
    return samples;
}

} // namespace testsupport
