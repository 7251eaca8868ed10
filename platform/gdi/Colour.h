// A colour as 8-bit red, green and blue. Every drawing call takes colours in this form; the
// buffer a call draws into decides how the colour is stored (see Dib.h).
#pragma once

#include <cstdint>

namespace gdi {

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour White{255, 255, 255};

} // namespace gdi
