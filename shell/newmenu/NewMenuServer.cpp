#include "shell/newmenu/NewMenuServer.h"

#include "platform/device/DeviceAccess.h"
#include "platform/device/Process.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"

#include "companions/launch/MainProgramPath.h"

#include <dlfcn.h>

#include <atomic>
#include <new>
#include <optional>

namespace {

using device::Guid;
using device::HResult;

void* g_instance = nullptr;
// Live server objects plus outstanding locks; the library may go when it is 0.
std::atomic<int32_t> g_moduleCount{0};

// Gives CLSID\{6D1F3A52-8C47-4E0B-9A3D-2F5B7C1E4A90} for this class; the braces come from
// GuidString. Register and unregister both build the key here, so they cannot drift apart.
std::u16string ClassKey()
{
    return u"CLSID\\" + device::GuidString(kJextoNewItemClassId);
}

std::u16string NewMenuKey()
{
    return kNewMenuKeyPrefix + device::GuidString(kJextoNewItemClassId);
}

void ShowStartFailure(const device::SystemError& error)
{
    device::MessageRequest request;
    request.caption = u"Error";
    request.text = device::ToUtf16(error.text);
    request.buttons = device::MessageButtons::Ok;
    request.icon = device::MessageIcon::Information;
    device::CreateProgramMessagePresenter()->Show(request);
}

class MyNewMenuItemServer final : public device::INewMenuItemServer {
public:
    HResult QueryInterface(const Guid& iid, void** out) override
    {
        if (!out)
            return device::kPointer;
        if (iid == device::kIidUnknown || iid == device::kIidNewMenuItemServer) {
            *out = static_cast<device::INewMenuItemServer*>(this);
            AddRef();
            return device::kOk;
        }
        *out = nullptr;
        return device::kNoInterface;
    }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override
    {
        // The new count is kept in a local because m_references no longer exists after delete
        // this.
        const uint32_t count = --m_references;
        if (count == 0) {
            // Gives back the count that CreateInstance took. The constructor does not count, so
            // other code that makes a server must raise g_moduleCount itself.
            --g_moduleCount;
            delete this;
        }
        return count;
    }

    HResult CreateNewItem(void*) override
    {
        device::DeviceAccess device = device::OpenDeviceFromEnvironment();
        if (!device.registry)
            return device::kOk;
        const auto path = GetMainProgramPath(*device.registry);
        if (!path)
            return device::kOk;
        if (const auto start = device::StartProgram(*device.root, *path, device::ToUtf16(kNewWord));
            !start) {
            ShowStartFailure(start.error);
        }
        return device::kOk;
    }

private:
    std::atomic<uint32_t> m_references{1};
};

// Factories are not part of g_moduleCount. A client that needs the library to stay loaded between
// creations has to call LockServer(true).
class MyClassFactory final : public device::IClassFactory {
public:
    HResult QueryInterface(const Guid& iid, void** out) override
    {
        if (!out)
            return device::kPointer;
        if (iid == device::kIidUnknown || iid == device::kIidClassFactory) {
            *out = static_cast<device::IClassFactory*>(this);
            AddRef();
            return device::kOk;
        }
        *out = nullptr;
        return device::kNoInterface;
    }
    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override
    {
        const uint32_t count = --m_references;
        if (count == 0)
            delete this;
        return count;
    }

    HResult CreateInstance(device::IUnknown* outer, const Guid& iid, void** out) override
    {
        if (!out)
            return device::kPointer;
        *out = nullptr;
        if (outer)
            return device::kClassNoAggregation;
        // These are the two ids that the server's own QueryInterface accepts. Testing them before
        // the allocation means a refused request creates no object; an interface added there must
        // be added here too.
        if (!(iid == device::kIidUnknown || iid == device::kIidNewMenuItemServer)) {
            return device::kNoInterface;
        }
        auto* server = new (std::nothrow) MyNewMenuItemServer;
        if (!server)
            return device::kOutOfMemory;
        ++g_moduleCount;
        // The object starts with one reference, QueryInterface makes it two, and Release drops the
        // creator's, leaving the caller with one. Were QueryInterface to fail, the same Release
        // would delete the object and lower g_moduleCount again.
        const HResult hr = server->QueryInterface(iid, out);
        server->Release();
        return hr;
    }

    // Locks are plain counts with no record of their holder, so each call with true needs exactly
    // one with false.
    HResult LockServer(bool lock) override
    {
        if (lock) {
            ++g_moduleCount;
        } else {
            --g_moduleCount;
        }
        return device::kOk;
    }

private:
    std::atomic<uint32_t> m_references{1};
};

// The library's own file as the device names it.
std::optional<std::u16string> OwnDevicePath(const device::DeviceRoot& root)
{
    Dl_info info{};
    // dladdr reports the loaded object that contains an address, so passing a function defined
    // here yields this library's file and not the host program's.
    if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname) {
        return std::nullopt;
    }
    return root.ToDevicePath(info.dli_fname);
}

bool SetDefault(device::RegistryKey& key, std::u16string_view text)
{
    return key.SetString(u"", text) == device::RegistryStatus::Ok;
}

} // namespace

extern "C" {

int DllMain(void* instance, uint32_t, void*)
{
    g_instance = instance;
    return 1;
}

HResult DllCanUnloadNow()
{
    return g_moduleCount == 0 ? device::kOk : device::kFalse;
}

HResult DllGetClassObject(const Guid& clsid, const Guid& iid, void** out)
{
    if (!out)
        return device::kPointer;
    *out = nullptr;
    if (!(clsid == kJextoNewItemClassId))
        return device::kClassNotAvailable;
    auto* factory = new (std::nothrow) MyClassFactory;
    if (!factory)
        return device::kOutOfMemory;
    // Same hand-over as in CreateInstance: one reference remains with the caller on success, and
    // on an unsupported iid the Release takes the count from 1 to 0 and frees the factory.
    const HResult hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

// Every key and value must be written: a registration that is only partly there would show an
// entry the shell cannot load, so any failure is reported.
HResult DllRegisterServer()
{
    device::DeviceAccess device = device::OpenDeviceFromEnvironment();
    if (!device.registry)
        return device::kFail;
    const auto ownPath = OwnDevicePath(*device.root);
    if (!ownPath)
        return device::kFail;

    auto classKey = device.registry->CreateKey(device::RegistryHive::ClassesRoot, ClassKey());
    if (!classKey || !SetDefault(*classKey, kClassDescription))
        return device::kFail;
    auto server = device.registry->CreateKey(device::RegistryHive::ClassesRoot,
                                             ClassKey() + u"\\InProcServer32");
    if (!server || !SetDefault(*server, *ownPath))
        return device::kFail;

    auto menuKey = device.registry->CreateKey(device::RegistryHive::LocalMachine, NewMenuKey());
    if (!menuKey || !SetDefault(*menuKey, kNewMenuText) ||
        menuKey->SetDword(u"Enabled", 1) != device::RegistryStatus::Ok) {
        return device::kFail;
    }
    return device::kOk;
}

HResult DllUnregisterServer()
{
    device::DeviceAccess device = device::OpenDeviceFromEnvironment();
    if (!device.registry)
        return device::kFail;
    if (device.registry->DeleteKey(device::RegistryHive::ClassesRoot, ClassKey()) !=
        device::RegistryStatus::Ok) {
        return device::kFail;
    }
    if (device.registry->DeleteKey(device::RegistryHive::LocalMachine, NewMenuKey()) !=
        device::RegistryStatus::Ok) {
        return device::kFail;
    }
    return device::kOk;
}

} // extern "C"
