// The screen scaling rule: a length designed in pixels for 96 dots per inch becomes
// (n x dpi + 48) / 96 pixels on a display of dpi dots per inch, with integer division. Every pen
// width, picture size and bar height that depends on the display goes through this one function.
#pragma once

#include <cstdint>

namespace gdi {

inline constexpr int DesignDpi = 96;

// For design lengths of 0 and more; the intermediate product cannot overflow.
constexpr int ScaleToDpi(int designLength, int dpi)
{
    return static_cast<int>((int64_t{designLength} * dpi + DesignDpi / 2) / DesignDpi);
}

} // namespace gdi
