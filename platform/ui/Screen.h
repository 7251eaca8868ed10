// The device's screen: its size in pixels, its dots per inch and its colour depth, and where the
// title strip, the soft-key bar and the program's own area lie on it. A device is a portrait VGA
// screen at 192 dpi unless its setting says otherwise; everything here is plain arithmetic.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Geometry.h"
#include "gdi/ScreenScale.h"

namespace ui {

struct ScreenProfile {
  int width = 480;
  int height = 640;
  int dpi = 192;
  friend bool operator==(const ScreenProfile&, const ScreenProfile&) = default;
};

// The display depth every program of the device is told about.
inline constexpr int kDisplayBitsPerPixel = 16;

// "vga" (480x640 at 192), "qvga" (240x320 at 96) or "WIDTHxHEIGHT@DPI"; empty means the default.
// Sizes from 64 to 4096 pixels and 48 to 480 dpi are accepted; anything else is refused.
std::optional<ScreenProfile> ParseScreenProfile(std::string_view text);

// The device setting: the environment variable JEXTO_SCREEN, else the default. A value that does not
// parse gives the default and a line on stderr, so a typo never leaves the device without a screen.
ScreenProfile CurrentScreenProfile();

// Pixels per logical inch of the screen, across and down (the dpi of the scaling rule).
inline int LogPixelsX() { return CurrentScreenProfile().dpi; }
inline int LogPixelsY() { return CurrentScreenProfile().dpi; }

// Makes every later CurrentScreenProfile() answer this profile (tests, and a device that knows better).
void SetScreenProfile(const ScreenProfile& profile);

// Where the parts of one full-screen top-level window lie, in its client coordinates.
struct ScreenLayout {
  Rect title;     // the caption strip at the top
  Rect content;   // the program's own area (frame or dialog)
  Rect softKeys;  // the soft-key bar at the bottom
};
ScreenLayout LayOutScreen(const ScreenProfile& profile);

// Height of the caption strip and of the soft-key bar (26 design pixels each).
int BarHeight(int dpi);

}  // namespace ui
