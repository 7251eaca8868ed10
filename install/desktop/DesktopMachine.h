#pragma once
// The desktop computer the device is connected to, as it stands on this machine: one host folder
// is its drive C:, and its registry (where App Paths lives) is a database of its own beside the
// device's. Desktop paths keep the desktop's form ("C:\Program Files\...\setup.ini"), as the
// desktop launcher builds them; this is the one place that maps them to host paths and back.

#include "platform/device/Registry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The environment variable that names the desktop's folder.
inline constexpr const char* kDesktopRootVariable = "JEXTO_DESKTOP_ROOT";

class DesktopMachine {
public:
    explicit DesktopMachine(std::filesystem::path hostFolder) : m_hostFolder(std::move(hostFolder))
    {
    }
    // The folder JEXTO_DESKTOP_ROOT names; nullopt when it is not set.
    static std::optional<DesktopMachine> FromEnvironment();

    const std::filesystem::path& HostFolder() const { return m_hostFolder; }
    std::filesystem::path RegistryFile() const { return m_hostFolder / "desktop-registry.db"; }
    std::unique_ptr<device::Registry> OpenRegistry() const
    {
        return device::Registry::Open(RegistryFile());
    }

    // The host file of a path on drive C: ("C:\a\b" or "c:/a/b"); nullopt for another drive, a
    // relative path or one that would leave the drive.
    std::optional<std::filesystem::path> ToHostPath(std::string_view desktopPath) const;
    // "C:\..." for a host path on the drive; nullopt for one outside it.
    std::optional<std::string> ToDesktopPath(const std::filesystem::path& hostPath) const;

private:
    std::filesystem::path m_hostFolder;
};
