/*
 * Opens a shared library, owns its handle and pairs the attach call after loading with a detach
 * call before closing; a library without that entry gets neither call.
 */
#include "platform/device/PluginLibrary.h"

#include <dlfcn.h>

#include <cerrno>

namespace device {

std::unique_ptr<PluginLibrary> PluginLibrary::Load(const std::filesystem::path& file,
                                                   SystemError* error)
{
    // Each library keeps its own symbols, so two plug-ins never see each other's.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            // Reading the reason also clears it, so it is fetched once and kept for both uses.
            const char* reason = dlerror();
            *error = MakeError(ENOEXEC, reason ? reason : "the library could not be loaded");
        }
        return nullptr;
    }
    std::unique_ptr<PluginLibrary> library(new PluginLibrary(handle));
    if (auto dllMain = library->Find<DllMainEntry>(kDllMain)) {
        dllMain(handle, kDllProcessAttach, nullptr);
    }
    return library;
}

PluginLibrary::~PluginLibrary()
{
    // Detach has to run before dlclose, which may unmap the code being called.
    if (auto dllMain = Find<DllMainEntry>(kDllMain)) {
        dllMain(m_handle, kDllProcessDetach, nullptr);
    }
    dlclose(m_handle);
}

void* PluginLibrary::FindSymbol(const char* name) const
{
    return dlsym(m_handle, name);
}

} // namespace device
