#pragma once
// The device's state as a person reads it: the root, the registry values the system uses, the
// timed starts, the display, input panel and volume, and the top-level windows front to back.

#include "DeviceRoot.h"

#include <chrono>
#include <ostream>
#include <string>

namespace devicetool {

// "2024-05-01 08:05:00 UTC".
std::string FormatUtc(std::chrono::sys_seconds when);

bool PrintStatus(const device::DeviceRoot& root, std::ostream& out, std::ostream& errors);

}  // namespace devicetool
