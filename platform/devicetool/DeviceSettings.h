#pragma once
// Changing the device's settings from outside, as another program on the handheld would: raising
// or lowering the input panel and setting the screen's profile. The device announces each change
// to its top-level windows. A folder that holds no device is said to be none and left untouched.

#include "platform/device/DeviceRoot.h"

#include <ostream>
#include <string>

namespace devicetool {

// "up" or "down".
bool SetInputPanel(const device::DeviceRoot& root, const std::string& position, std::ostream& out,
                   std::ostream& errors);
// "vga", "qvga" or "WIDTHxHEIGHT@DPI".
bool SetScreen(const device::DeviceRoot& root, const std::string& profile, std::ostream& out,
               std::ostream& errors);

} // namespace devicetool
