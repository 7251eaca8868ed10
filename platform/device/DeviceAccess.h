#pragma once
// A program's or plug-in's way to its device: the device root the environment names and that
// device's registry. A host names its device in the environment of the plug-ins it loads and the
// programs it starts; they have no other way to reach it.

#include "platform/device/DeviceRoot.h"
#include "platform/device/Registry.h"

#include <memory>
#include <optional>

namespace device {

struct DeviceAccess {
    std::optional<DeviceRoot> root;     // nullopt when the environment names no device
    std::unique_ptr<Registry> registry; // null when there is no root or its registry cannot open
};

DeviceAccess OpenDeviceFromEnvironment();

} // namespace device
