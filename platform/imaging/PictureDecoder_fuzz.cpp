// Hostile picture files of one format (chosen at build time by JEXTO_FUZZ_FORMAT): decoding ends
// with a picture within the box or a reason, never a crash, a leak or an end of the process.
#include "platform/imaging/PictureDecoder.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    if (imaging::RecognisePicture(bytes) != imaging::PictureFormat::JEXTO_FUZZ_FORMAT) {
        return -1;
    }
    const auto decoded = imaging::DecodePicture(bytes, {240, 294}, 16);
    if (decoded.Ok() && (decoded.picture.Width() > 240 || decoded.picture.Height() > 294)) {
        __builtin_trap();
    }
    return 0;
}
