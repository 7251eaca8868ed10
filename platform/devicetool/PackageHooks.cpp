/*
 * Runs library code that belongs to a package at fixed points of an install or removal. SetupHooks
 * keeps one setup library loaded for its own lifetime, while RegisterComServers loads each server
 * just for its turn in the loop. In both, the device root is put into the environment before a
 * library is loaded. A library or entry that cannot be found does not stop the installer.
 */
#include "platform/devicetool/PackageHooks.h"

#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"

namespace devicetool {
SetupHooks::SetupHooks(const device::DeviceRoot& root, const std::filesystem::path& library,
                       const char16_t* installFolder, std::ostream& log)
    : m_installFolder(installFolder)
{
    // Comes before the load because a library's static initialisers run while it loads and may
    // already look for the root.
    root.NameInEnvironment();
    device::SystemError error;
    m_library = device::PluginLibrary::Load(library, &error);
    if (!m_library)
        log << "no setup library (" << error.text << ")\n";
}

// Defaulted here, where PluginLibrary is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SetupHooks::~SetupHooks() = default;

bool SetupHooks::InstallInit()
{
    auto entry =
        m_library ? m_library->Find<device::InstallInitEntry>(device::kSetupInstallInit) : nullptr;
    // A missing library or entry means "go on"; so does a result of 0. Any other result makes this
    // false.
    return !entry || entry(nullptr, 1, 0, m_installFolder) == 0;
}

void SetupHooks::InstallExit()
{
    if (auto entry = m_library
                         ? m_library->Find<device::InstallExitEntry>(device::kSetupInstallExit)
                         : nullptr) {
        entry(nullptr, m_installFolder, 0, 0, 0, 0, 0);
    }
}

bool SetupHooks::UninstallInit()
{
    auto entry = m_library
                     ? m_library->Find<device::UninstallInitEntry>(device::kSetupUninstallInit)
                     : nullptr;
    return !entry || entry(nullptr, m_installFolder) == 0;
}

void SetupHooks::UninstallExit()
{
    if (auto entry = m_library
                         ? m_library->Find<device::UninstallExitEntry>(device::kSetupUninstallExit)
                         : nullptr) {
        entry(nullptr);
    }
}

// Every server gets its turn even after one fails. When registering, a server that loads but
// refuses makes the result false; one that cannot be loaded is only logged. When unregistering, a
// refusal is reported but the result stays true.
bool RegisterComServers(const device::DeviceRoot& root, const Package& package, bool doRegister,
                        std::ostream& log, std::ostream& errors)
{
    root.NameInEnvironment();
    bool ok = true;
    for (const char16_t* server : package.comServers) {
        const std::string name = device::ToUtf8(server);
        const auto host = root.ToHostPath(server);
        device::SystemError error;
        auto library = host ? device::PluginLibrary::Load(*host, &error) : nullptr;
        const auto entry =
            library ? library->Find<device::DllRegisterServerEntry>(
                          doRegister ? device::kComRegisterServer : device::kComUnregisterServer)
                    : nullptr;
        if (!entry) {
            // A file that is no loadable server (or none at all) has nothing to register or unregister.
            log << "not " << (doRegister ? "registered " : "unregistered ") << name
                << ": it cannot be loaded (" << (error ? error.text : "no registration entry")
                << ")\n";
            continue;
        }
        if (entry() != device::kOk) {
            errors << "jexto-device: " << name << " could not be "
                   << (doRegister ? "registered" : "unregistered") << "\n";
            ok = ok && !doRegister;
            continue;
        }
        log << (doRegister ? "registered " : "unregistered ") << name << "\n";
    }
    // Runs after the loop, since a key can only be found empty once the servers have removed their
    // own entries. If the registry does not open, this step is skipped and the result is
    // unchanged.
    if (!doRegister) {
        if (auto registry = device::Registry::Open(root.RegistryFile())) {
            for (const PackageKey& key : package.registrationParents)
                registry->DeleteKeyIfEmpty(key.hive, key.path);
        }
    }
    return ok;
}

} // namespace devicetool
