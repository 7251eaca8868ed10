#include "platform/device/NewMenu.h"

#include "platform/device/TextEncoding.h"

#include <cstdio>
#include <system_error>

namespace device {
namespace {

// The device's longest path, 260 characters with the terminator.
constexpr uint32_t kLibraryPathLimit = 520;
constexpr uint32_t kMenuTextLimit = 512;

std::optional<std::u16string> StringValue(Registry& registry, RegistryHive hive,
                                          std::u16string_view key, std::u16string_view name,
                                          uint32_t limit)
{
    const auto open = registry.OpenKey(hive, key);
    if (!open)
        return std::nullopt;
    return open->QueryString(name, limit, true);
}

bool IsEnabled(Registry& registry, std::u16string_view key)
{
    const auto open = registry.OpenKey(RegistryHive::LocalMachine, key);
    if (!open)
        return false;
    return open->QueryDword(u"Enabled").value_or(0) != 0;
}

std::string Code(HResult hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// Releases an interface pointer the host was given, when it goes out of scope.
template <typename Interface>
struct Held {
    Interface* pointer = nullptr;
    ~Held()
    {
        if (pointer)
            pointer->Release();
    }
};

} // namespace

NewMenuServers FindNewMenuServers(Registry& registry, const DeviceRoot& root)
{
    NewMenuServers found;
    for (const std::u16string& name :
         registry.SubkeyNames(RegistryHive::LocalMachine, kNewMenuExtensionsKey)) {
        const std::u16string key = std::u16string(kNewMenuExtensionsKey) + u"\\" + name;
        const auto skip = [&](NewMenuSkip reason) { found.skipped.push_back({name, reason}); };
        const auto classId = ParseGuid(name);
        if (!classId) {
            skip(NewMenuSkip::NotAClassId);
            continue;
        }
        if (!IsEnabled(registry, key)) {
            skip(NewMenuSkip::Disabled);
            continue;
        }
        const auto text =
            StringValue(registry, RegistryHive::LocalMachine, key, u"", kMenuTextLimit);
        if (!text || text->empty()) {
            skip(NewMenuSkip::NoText);
            continue;
        }
        // The class key is looked up by the id's own form, whatever case the menu key was written in.
        const auto library = StringValue(registry, RegistryHive::ClassesRoot,
                                         u"CLSID\\" + GuidString(*classId) + u"\\InProcServer32",
                                         u"", kLibraryPathLimit);
        if (!library || library->empty()) {
            skip(NewMenuSkip::NoLibrary);
            continue;
        }
        const auto file = root.ToHostPath(*library);
        if (!file) {
            skip(NewMenuSkip::OutsideDevice);
            continue;
        }
        found.entries.push_back({*classId, *text, *library, *file});
    }
    return found;
}

NewMenuHost::NewMenuHost(DeviceRoot root) : m_root(std::move(root))
{
}

NewMenuHost::~NewMenuHost() = default;

NewItemResult NewMenuHost::CreateNewItem(const NewMenuEntry& entry, void* parentWindow)
{
    const std::string library = ToUtf8(entry.library);
    const auto fail = [&](const std::string& problem) {
        return NewItemResult{false, "its library " + library + " " + problem};
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(entry.libraryFile, ec))
        return fail("is missing");
    m_root.NameInEnvironment();
    SystemError error;
    std::unique_ptr<PluginLibrary> loaded = PluginLibrary::Load(entry.libraryFile, &error);
    if (!loaded)
        return fail("cannot be loaded (" + error.text + ")");
    const auto getClassObject = loaded->Find<DllGetClassObjectEntry>(kComGetClassObject);
    if (!getClassObject)
        return fail("is not an in-process server");

    NewItemResult result;
    {
        Held<IClassFactory> factory;
        void* out = nullptr;
        HResult hr = getClassObject(entry.classId, kIidClassFactory, &out);
        factory.pointer = hr == kOk ? static_cast<IClassFactory*>(out) : nullptr;
        if (hr == kClassNotAvailable)
            return fail("does not serve the class it is registered for");
        if (!factory.pointer)
            return fail("gave no class factory (error " + Code(hr) + ")");

        Held<INewMenuItemServer> server;
        out = nullptr;
        hr = factory.pointer->CreateInstance(nullptr, kIidNewMenuItemServer, &out);
        server.pointer = hr == kOk ? static_cast<INewMenuItemServer*>(out) : nullptr;
        if (!server.pointer)
            return fail("gave no New-menu server (error " + Code(hr) + ")");
        hr = server.pointer->CreateNewItem(parentWindow);
        result = hr == kOk ? NewItemResult{true, {}}
                           : fail("could not make the item (error " + Code(hr) + ")");
    }
    const auto canUnloadNow = loaded->Find<DllCanUnloadNowEntry>(kComCanUnloadNow);
    if (canUnloadNow && canUnloadNow() != kOk)
        m_held.push_back(std::move(loaded));
    return result;
}

} // namespace device
