#pragma once
// The device's file system on this machine: one host folder stands for the device's root, and device
// paths ("\Windows\Temp\a.jpg") map to host paths below it. A device path that would leave the root
// (a "..", a drive, a host-absolute path) is refused, so no device program reaches outside its device.
// The device's own state (registry, events, timed starts, ...) lives in a system folder in the root.

#include "platform/device/SystemError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace device {

// The environment variable that names the device root; it overrides the default.
inline constexpr const char* kDeviceRootVariable = "JEXTO_DEVICE_ROOT";
// The folder in the root that holds the device's own state; no device program lists it.
inline constexpr const char* kSystemFolderName = ".device";

class DeviceRoot {
public:
    explicit DeviceRoot(std::filesystem::path hostFolder);

    // JEXTO_DEVICE_ROOT when set, else $XDG_DATA_HOME/jexto/device, else ~/.local/share/jexto/device.
    static std::optional<DeviceRoot> FromEnvironment(SystemError* error = nullptr);

    const std::filesystem::path& HostFolder() const { return m_hostFolder; }

    // Names this root in the process's environment, where the plug-ins a host loads and the
    // programs it starts look for their device.
    void NameInEnvironment() const;

    // The host path of a device path. Both '\' and '/' separate names; a relative path is taken from
    // the root, as the device has no current folder. Existing names match case-insensitively (the
    // device's file system ignores case); names not yet there are kept as written.
    std::optional<std::filesystem::path> ToHostPath(std::u16string_view devicePath) const;
    // The device path of a host file below the root ("\Program Files\Jexto\a.dll"); nullopt
    // for a file outside the device.
    std::optional<std::u16string> ToDevicePath(const std::filesystem::path& hostPath) const;

    // Whether the folder holds a device: its system folder is there. A device's programs and
    // services make it when they first keep state; a folder without it is no device.
    bool HoldsDevice() const;

    // Where a device service keeps its file (for example "events.db").
    std::filesystem::path SystemFile(std::string_view name) const;
    // The device's registry database.
    std::filesystem::path RegistryFile() const { return SystemFile("registry.db"); }

private:
    std::filesystem::path m_hostFolder;
};

} // namespace device
