// The device's screen as the framework lays its windows out on it: the device's screen profile
// (size and dots per inch), the colour depth, and where the title strip, the soft-key bar and the
// program's own area lie on it. Everything here is plain arithmetic.
#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/device/ScreenProfile.h"
#include "platform/gdi/ScreenScale.h"

namespace ui {

// The device's screen, as the device gives it.
using device::CurrentScreenProfile;
using device::ParseScreenProfile;
using device::ScreenProfile;
using device::SetScreenProfile;

// The display depth every program of the device is told about.
inline constexpr int kDisplayBitsPerPixel = 16;

// Pixels per logical inch of the screen, across and down (the dpi of the scaling rule).
inline int LogPixelsX()
{
    return CurrentScreenProfile().dpi;
}
inline int LogPixelsY()
{
    return CurrentScreenProfile().dpi;
}

// Where the parts of one full-screen top-level window lie, in its client coordinates.
struct ScreenLayout {
    gdi::Rect title;    // the caption strip at the top
    gdi::Rect content;  // the program's own area (frame or dialog)
    gdi::Rect softKeys; // the soft-key bar at the bottom
};
ScreenLayout LayOutScreen(const ScreenProfile& profile);

// Height of the caption strip and of the soft-key bar (26 design pixels each).
int BarHeight(int dpi);

} // namespace ui
