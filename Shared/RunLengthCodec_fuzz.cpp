// The run-length decoder over arbitrary units into a buffer of arbitrary size, and the coder's
// round trip: whatever it codes must decode to the very pixels it was given.
#include "Shared/RunLengthCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    static const uint16_t kDepths[] = {1, 4, 8, 16, 24, 32};
    const uint16_t depth = kDepths[data[0] % 6];
    const size_t destinationSize = (static_cast<size_t>(data[1]) << 8 | data[2]) * 4;
    const uint32_t height = data[3] % 8 + 1;
    const std::span<const uint8_t> rest(data + 4, size - 4);

    std::vector<uint8_t> destination(destinationSize, 0xA5);
    DecodeRle(destination, rest, depth);

    const uint32_t bytesPerRow = static_cast<uint32_t>(rest.size() / height);
    std::vector<uint8_t> coded(RunLength::kOutputStep);
    const size_t codedLength = EncodeRle(coded, rest, height, bytesPerRow, depth);
    if (codedLength == 0)
        return 0;
    if (codedLength > coded.size())
        std::abort();
    std::vector<uint8_t> back(static_cast<size_t>(height) * bytesPerRow);
    DecodeRle(back, std::span(coded).first(codedLength), depth);
    if (!std::equal(back.begin(), back.end(), rest.begin()))
        std::abort();
    return 0;
}
