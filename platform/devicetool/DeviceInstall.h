#pragma once
// Lays out a device as the installation package does, and removes it again: programs copied to
// their device paths, the registry values and keys, the Start-menu shortcut, the alarm sounds and
// the folders the programs expect. Installing again brings a device back to the same state.

#include "platform/device/DeviceRoot.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace devicetool {

// Copies the built programs from `builtFolder`; checks first that all are there, so a failed
// install changes nothing. Reports each step to `log`, each failure to `errors`.
bool InstallPackage(const device::DeviceRoot& root, const std::filesystem::path& builtFolder,
                    std::ostream& log, std::ostream& errors);

// Removes what InstallPackage made: files, shortcut, sounds, the package's registry keys and values
// and the timed starts of its programs; folders left empty go too.
bool UninstallPackage(const device::DeviceRoot& root, std::ostream& log, std::ostream& errors);

} // namespace devicetool
