// A copy of what the device's screen shows, read from the display server: the device's screen is
// the area of the display that starts at its top-left corner and has the screen profile's size.
// The copy is made whether or not any window of the calling program exists.
#pragma once

#include "platform/gdi/Dib.h"

#include <optional>

namespace ui {

// The device screen's pixels at bitsPerPixel (24 or 32): the profile's size, cut to the display
// when the display is smaller. None when there is no display to read, the depth is not one a
// Dib holds, or the display server refuses the read.
std::optional<gdi::Dib> CaptureScreen(int bitsPerPixel);

} // namespace ui
