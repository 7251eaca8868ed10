#pragma once
// The installer's calls into the package's own libraries: the setup library's four entry points
// around the installer's work, and each in-process server's registration. The libraries reach the
// device through the device root the installer names in the environment.

#include "platform/device/DeviceRoot.h"
#include "platform/devicetool/Package.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace device {
class PluginLibrary;
}

namespace devicetool {

// The setup library, loaded for one install or removal; without it the installer goes on.
class SetupHooks {
public:
    // `installFolder` is the device folder the library is told the package goes to.
    SetupHooks(const device::DeviceRoot& root, const std::filesystem::path& library,
               const char16_t* installFolder, std::ostream& log);
    ~SetupHooks();
    // False when the library asks the installer to stop.
    bool InstallInit();
    void InstallExit();
    bool UninstallInit();
    void UninstallExit();

private:
    std::unique_ptr<device::PluginLibrary> m_library;
    const char16_t* m_installFolder;
};

// Registers (or unregisters) every in-process server of the package on the device; reports each
// one that fails. Unregistering also removes the keys the registrations leave empty.
bool RegisterComServers(const device::DeviceRoot& root, const Package& package, bool doRegister,
                        std::ostream& log, std::ostream& errors);

} // namespace devicetool
