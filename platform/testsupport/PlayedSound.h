// Sound files for tests that send the device's sound to SDL's disk driver: what an output played
// (raw 16-bit little-endian stereo samples, left first) and what a microphone hears (raw 16-bit
// little-endian mono samples).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace testsupport {

// The loudest left and right samples in the file so far; zero for a missing or empty file.
std::pair<int, int> PlayedPeaks(const std::filesystem::path& played);

// The 16-bit little-endian samples of a file from byte `skip` on (44 passes a wave file's header);
// none for a missing file.
std::vector<int16_t> ReadSamples(const std::filesystem::path& file, size_t skip = 0);

// Whether the samples hold the run, its samples side by side in order.
bool HoldsRun(const std::vector<int16_t>& samples, const std::vector<int16_t>& run);

// A quarter second of a tone at the rate, every sample unlike its neighbours, written as a
// microphone's file; gives the samples.
std::vector<int16_t> WriteHeardTone(const std::filesystem::path& file, int rate);

} // namespace testsupport
