#pragma once
// What an installation package puts on a device, described as tables the installer is handed:
// each built program with its device path, the setup library, the registry values and keys, the
// Start-menu shortcuts, the folders and the alarm sounds, and the values the status shows. The
// tables are the package's own; the device tool only reads them.

#include "platform/device/Registry.h"
#include "platform/devicetool/WaveTone.h"

#include <cstdint>
#include <span>

namespace devicetool {

struct PackageFile {
    const char* built;          // the program's file name in the build's program folder
    const char16_t* devicePath; // where the package puts it
};

struct PackageValue {
    device::RegistryHive hive;
    const char16_t* key;
    const char16_t* name;
    const char16_t* text; // a string value, or nullptr for the number below
    uint32_t number = 0;
};

struct PackageKey {
    device::RegistryHive hive;
    const char16_t* path;
};

struct PackageShortcut {
    const char16_t* devicePath;
    const char16_t* target;
};

struct PackageSound {
    const char16_t* devicePath;
    std::span<const ToneSegment> tones;
};

// A registry value the system reads, for the device's status.
struct SystemValue {
    device::RegistryHive hive;
    const char16_t* key;
    const char16_t* name;
};

// REQUIRES: every table outlives the package description (they are constants of the program).
struct Package {
    std::span<const PackageFile> files;
    // The setup library the installer calls around its work: its built name, and its device path.
    const char* setupBuilt;
    const char16_t* setupLibrary;
    // The folder the installer names to the setup library.
    const char16_t* installFolder;
    // In-process servers registered after the files are copied and unregistered before removal.
    std::span<const char16_t* const> comServers;
    // Keys of the system that registrations leave behind; removed on uninstall when nothing is
    // left in them, deepest first.
    std::span<const PackageKey> registrationParents;
    std::span<const PackageValue> values;
    // Keys the package creates, so their writers find them; removed whole on uninstall.
    std::span<const PackageKey> keys;
    // Keys that belong to the package alone: uninstall removes them with everything in them.
    std::span<const PackageKey> ownedKeys;
    std::span<const PackageShortcut> shortcuts;
    // Folders the device's programs expect to exist.
    std::span<const char16_t* const> folders;
    std::span<const PackageSound> sounds;
    std::span<const SystemValue> systemValues;
};

} // namespace devicetool
