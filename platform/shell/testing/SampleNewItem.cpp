/*
 * Serves a class factory and one server object, both held in the static g_factory, so nothing is
 * allocated per request. DllGetClassObject checks the class id and asks the factory for the
 * interface; CreateInstance asks the server the same way, and CreateNewItem then writes its line
 * to the record file.
 */
#include "platform/shell/testing/SampleNewItem.h"

#include <cstdlib>
#include <fstream>

namespace {

using device::Guid;
using device::HResult;

// Both objects live as long as the library: their references are not counted.
template <typename Interface>
class Static : public Interface {
public:
    HResult QueryInterface(const Guid& iid, void** out) override
    {
        // Only the base interface and the one given to the constructor are answered; for others
        // the caller's pointer is set to null along with the error.
        if (!out)
            return device::kPointer;
        *out = iid == device::kIidUnknown || iid == m_iid ? static_cast<Interface*>(this) : nullptr;
        return *out ? device::kOk : device::kNoInterface;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

protected:
    explicit Static(const Guid& iid) : m_iid(iid) {}

private:
    Guid m_iid;
};

class Server final : public Static<device::INewMenuItemServer> {
public:
    Server() : Static(device::kIidNewMenuItemServer) {}
    HResult CreateNewItem(void* parentWindow) override
    {
        const char* record = std::getenv("JEXTO_STUB_RECORD");
        // Without a record file to write to, the call reports failure.
        if (!record)
            return device::kFail;
        std::ofstream(record, std::ios::app)
            << (parentWindow ? "CreateNewItem(parent)\n" : "CreateNewItem()\n");
        return device::kOk;
    }
};

class Factory final : public Static<device::IClassFactory> {
public:
    Factory() : Static(device::kIidClassFactory) {}
    HResult CreateInstance(device::IUnknown* outer, const Guid& iid, void** out) override
    {
        if (!out)
            return device::kPointer;
        *out = nullptr;
        // Aggregation is refused. Otherwise each call hands out the same server object, so
        // repeated creations share it.
        return outer ? device::kClassNoAggregation : m_server.QueryInterface(iid, out);
    }
    HResult LockServer(bool) override { return device::kOk; }

private:
    Server m_server;
};

Factory g_factory;

} // namespace

extern "C" {

HResult DllCanUnloadNow()
{
    return device::kOk;
}

HResult DllGetClassObject(const Guid& clsid, const Guid& iid, void** out)
{
    if (!out)
        return device::kPointer;
    *out = nullptr;
    return clsid == kSampleNewItemClassId ? g_factory.QueryInterface(iid, out)
                                          : device::kClassNotAvailable;
}

} // extern "C"
