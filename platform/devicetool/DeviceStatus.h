#pragma once
// The device's state as a person reads it: the root, whether its services run, the registry values
// the system uses, the timed starts, the display, input panel and volume, and the top-level
// windows front to back. A folder that holds no device is said to be none and left untouched.

#include "platform/device/DeviceRoot.h"
#include "platform/devicetool/Package.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace devicetool {

// "left 100%, right 50%": each channel of a wave volume as a rounded percent of full.
std::string FormatWaveVolume(uint32_t volume);

// "2024-05-01 08:05:00 UTC".
std::string FormatUtc(std::chrono::sys_seconds when);

// `systemValues` are the registry values shown, each with what the device holds.
bool PrintStatus(const device::DeviceRoot& root, std::span<const SystemValue> systemValues,
                 std::ostream& out, std::ostream& errors);

} // namespace devicetool
