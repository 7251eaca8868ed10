#pragma once
// The device's always-on services on this machine: the timed starts, and the device's shell when
// a display is named. One instance runs per device root; a second is refused. Programs started
// here are reaped as they end.

#include "platform/device/DeviceRoot.h"
#include "platform/device/TimedStart.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

namespace devicetool {

// The name the services' instance lock goes by.
inline constexpr const char* kServicesName = "jexto-device";

// Starts the due programs once and reports each start; false when any could not start.
bool FireDueStarts(const device::DeviceRoot& root, std::ostream& log, std::ostream& errors);

// Runs until `stop` becomes true or the device's folder is removed. Returns 0 when stopped, 1 when
// the services could not run (also when another instance already runs them for this device root).
// `running` is called once the services hold their instance.
int RunDeviceServices(const device::DeviceRoot& root, const std::atomic<bool>& stop,
                      std::ostream& log, std::ostream& errors,
                      const std::function<void()>& running = {});

// Ends the services that run for this device (and its shell with them) as Ctrl-C would, and waits
// for them to end. True when none run any more.
bool StopDeviceServices(const device::DeviceRoot& root, std::ostream& log, std::ostream& errors);

// The services as above, with the device's shell on the display while they run: it ends when they
// do, and they end when it is ended. A shell that cannot show leaves the services running alone.
int RunDeviceWithShell(const device::DeviceRoot& root, const std::atomic<bool>& stop,
                       std::ostream& log, std::ostream& errors);

} // namespace devicetool
