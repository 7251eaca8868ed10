#pragma once
// The shell's New menu: the in-process servers registered for it, and the call that makes a new
// item through one of them. A server is listed under the local machine's NewMenu extensions key
// by its class id, with its menu text as the default value and "Enabled" set; its library is the
// device path that its class's InProcServer32 key names. Choosing an entry loads that library,
// asks it for its class factory and server, calls CreateNewItem and releases both again.

#include "platform/device/Com.h"
#include "platform/device/DeviceRoot.h"
#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace device {

inline constexpr char16_t kNewMenuExtensionsKey[] =
    u"Software\\Microsoft\\Shell\\Extensions\\NewMenu";

struct NewMenuEntry {
    Guid classId;
    std::u16string text;               // the menu text
    std::u16string library;            // the server's device path
    std::filesystem::path libraryFile; // the same below the device root
};

// Why a registered server is not in the menu.
enum class NewMenuSkip {
    NotAClassId,   // its key is not named by a class id
    Disabled,      // "Enabled" is missing, 0 or not a number
    NoText,        // no menu text to show
    NoLibrary,     // its class names no InProcServer32 library
    OutsideDevice, // the library's path leaves the device
};

struct SkippedNewMenuServer {
    std::u16string key; // the name of its key under the NewMenu key
    NewMenuSkip reason;
};

struct NewMenuServers {
    std::vector<NewMenuEntry> entries; // in the order they were registered
    std::vector<SkippedNewMenuServer> skipped;
};

NewMenuServers FindNewMenuServers(Registry& registry, const DeviceRoot& root);

struct NewItemResult {
    bool made = false;
    std::string problem; // in plain words, when not made
};

// Makes new items through the servers of one device. Libraries that say they may not be unloaded
// yet (DllCanUnloadNow) stay loaded while the host lives. The servers reach the device through the
// device root named in the environment, which the host sets.
class NewMenuHost {
public:
    explicit NewMenuHost(DeviceRoot root);
    ~NewMenuHost();
    NewMenuHost(const NewMenuHost&) = delete;
    NewMenuHost& operator=(const NewMenuHost&) = delete;

    NewItemResult CreateNewItem(const NewMenuEntry& entry, void* parentWindow);

private:
    DeviceRoot m_root;
    std::vector<std::unique_ptr<PluginLibrary>> m_held;
};

} // namespace device
