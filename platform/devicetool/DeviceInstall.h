#pragma once
// Lays out a device as the installation package does, and removes it again: programs copied to
// their device paths, the registry values and keys, the Start-menu shortcut, the alarm sounds and
// the folders the programs expect. Installing again brings a device back to the same state.

#include "platform/device/DeviceRoot.h"
#include "platform/devicetool/Package.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace devicetool {

// The install command's flag for a registry that cannot be opened.
inline constexpr const char* kNewRegistryFlag = "--new-registry";

// Copies the package's built programs from `builtFolder`; checks first that all are there, so a failed
// install changes nothing. Reports each step to `log`, each failure to `errors`. A registry that
// cannot be opened stops the install; with `replaceUnreadableRegistry`, while no program of the
// device runs, it is moved aside under a dated name and a new one is laid out.
bool InstallPackage(const device::DeviceRoot& root, const Package& package,
                    const std::filesystem::path& builtFolder, std::ostream& log,
                    std::ostream& errors, bool replaceUnreadableRegistry = false);

// Removes what InstallPackage made: files, shortcut, sounds, the package's registry keys and values
// and the timed starts of its programs; folders left empty go too.
bool UninstallPackage(const device::DeviceRoot& root, const Package& package, std::ostream& log,
                      std::ostream& errors);

} // namespace devicetool
