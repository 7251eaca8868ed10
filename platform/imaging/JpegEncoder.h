// Encodes a Dib as a baseline JPEG through libjpeg-turbo. The encoder never ends the process: a
// failure gives no bytes.
#pragma once

#include "platform/gdi/Dib.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace imaging {

// The JPEG file for the picture at quality 1-100 (clamped); none when it cannot be encoded or the
// picture is empty.
std::optional<std::vector<uint8_t>> EncodeJpeg(const gdi::Dib& picture, int quality = 90);

} // namespace imaging
