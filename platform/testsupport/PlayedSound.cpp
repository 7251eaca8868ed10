/*
 * Reads the whole file and keeps the largest absolute sample of each channel, taking samples in
 * turn for left and right.
 */
#include "platform/testsupport/PlayedSound.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

std::pair<int, int> PlayedPeaks(const std::filesystem::path& played)
{
    std::ifstream in(played, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peaks[2] = {0, 0};
    // A lone last byte, half a sample, is skipped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                 static_cast<uint8_t>(bytes[i + 1]) << 8);
        int& peak = peaks[(i / 2) % 2];
        // Taken as an int, -32768 counts as 32768, which int16_t could not hold.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return {peaks[0], peaks[1]};
}

} // namespace testsupport
