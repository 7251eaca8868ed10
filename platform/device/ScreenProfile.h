#pragma once
// The device's screen as every program of the device sees it: its size in pixels and its dots per
// inch. A device is a portrait VGA screen at 192 dpi unless its setting says otherwise. The
// framework lays its windows out on it, and the message boxes of programs without windows too.

#include <optional>
#include <string>
#include <string_view>

namespace device {

struct ScreenProfile {
    int width = 480;
    int height = 640;
    int dpi = 192;
    friend bool operator==(const ScreenProfile&, const ScreenProfile&) = default;
};

// "vga" (480x640 at 192), "qvga" (240x320 at 96) or "WIDTHxHEIGHT@DPI"; empty means the default.
// Sizes from 64 to 4096 pixels and 48 to 480 dpi are accepted; anything else is refused.
std::optional<ScreenProfile> ParseScreenProfile(std::string_view text);
// The profile as ParseScreenProfile reads it back ("480x640@192").
std::string FormatScreenProfile(const ScreenProfile& profile);

// The device setting: the environment variable JEXTO_SCREEN, else the default. A value that does
// not parse gives the default and a line on stderr, so a typo never leaves the device without a
// screen.
ScreenProfile CurrentScreenProfile();

// Makes every later CurrentScreenProfile() answer this profile (tests, and a device that knows
// better).
void SetScreenProfile(const ScreenProfile& profile);

} // namespace device
