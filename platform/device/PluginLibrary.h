#pragma once
// Plug-in libraries of the device: the shell's Today items and New-menu servers and the package
// installer's setup library are shared libraries loaded by their host. Their entry points are found
// by name; the ordinals of the handheld's contracts stay beside the names in one table per kind.
// The host calls the library's DllMain after loading and before unloading, with the loaded
// library's handle as the library's instance.

#include "platform/device/Com.h"
#include "platform/device/SystemError.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace device {

struct PluginExport {
    const char* name;
    uint16_t ordinal;
};

inline constexpr PluginExport kTodayInitializeCustomItem{"InitializeCustomItem", 240};
inline constexpr PluginExport kTodayOptionsDialogProc{"CustomItemOptionsDlgProc", 241};

inline constexpr PluginExport kComCanUnloadNow{"DllCanUnloadNow", 1};
inline constexpr PluginExport kComGetClassObject{"DllGetClassObject", 2};
inline constexpr PluginExport kComRegisterServer{"DllRegisterServer", 3};
inline constexpr PluginExport kComUnregisterServer{"DllUnregisterServer", 4};

inline constexpr PluginExport kSetupInstallExit{"Install_Exit", 1};
inline constexpr PluginExport kSetupInstallInit{"Install_Init", 2};
inline constexpr PluginExport kSetupUninstallExit{"Uninstall_Exit", 3};
inline constexpr PluginExport kSetupUninstallInit{"Uninstall_Init", 4};

inline constexpr PluginExport kDllMain{"DllMain", 0};
inline constexpr uint32_t kDllProcessDetach = 0;
inline constexpr uint32_t kDllProcessAttach = 1;

using DllMainEntry = int (*)(void* instance, uint32_t reason, void* reserved);
using DllCanUnloadNowEntry = HResult (*)();
using DllGetClassObjectEntry = HResult (*)(const Guid& clsid, const Guid& iid, void** out);
using DllRegisterServerEntry = HResult (*)();

// The installer's setup-library contract; every entry answers 0 to go on.
using InstallInitEntry = int (*)(void* parentWindow, int firstCall, int previouslyInstalled,
                                 const char16_t* installFolder);
using InstallExitEntry = int (*)(void* parentWindow, const char16_t* installFolder,
                                 uint32_t failedFolders, uint32_t failedFiles,
                                 uint32_t failedRegistryKeys, uint32_t failedRegistryValues,
                                 uint32_t failedShortcuts);
using UninstallInitEntry = int (*)(void* parentWindow, const char16_t* installFolder);
using UninstallExitEntry = int (*)(void* parentWindow);

class PluginLibrary {
public:
    // Loads the library and calls its DllMain (when it has one) to attach; nullptr with the reason
    // when it cannot be loaded.
    static std::unique_ptr<PluginLibrary> Load(const std::filesystem::path& file,
                                               SystemError* error = nullptr);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    void* Instance() const { return m_handle; }

    // The entry point of that name, or nullptr when the library has none.
    template <typename Entry>
    Entry Find(const PluginExport& entry) const
    {
        return reinterpret_cast<Entry>(FindSymbol(entry.name));
    }

private:
    explicit PluginLibrary(void* handle) : m_handle(handle) {}
    void* FindSymbol(const char* name) const;
    void* m_handle;
};

} // namespace device
