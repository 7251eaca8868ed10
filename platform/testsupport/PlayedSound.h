// What a sound output played, for tests that send the device's sound to SDL's disk driver: the file
// holds raw 16-bit little-endian stereo samples, left first.
#pragma once

#include <filesystem>
#include <utility>

namespace testsupport {

// The loudest left and right samples in the file so far; zero for a missing or empty file.
std::pair<int, int> PlayedPeaks(const std::filesystem::path& played);

} // namespace testsupport
