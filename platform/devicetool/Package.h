#pragma once
// What the installation package puts on a device, as tables: each built program with its device
// path, the registry values, the keys it creates, the Start-menu shortcut, and the alarm sounds.
// A new deliverable is one more line in kPackageFiles.

#include "platform/device/Registry.h"
#include "platform/devicetool/WaveTone.h"

#include <cstdint>
#include <span>

namespace devicetool {

struct PackageFile {
    const char* built;          // the program's file name in the build's program folder
    const char16_t* devicePath; // where the package puts it
};

inline constexpr PackageFile kPackageFiles[] = {
    {"Tovik", u"\\Program Files\\Jexto\\Tovik.exe"},
    {"JextoNotifier", u"\\Program Files\\Jexto\\JextoNotifier.exe"},
    {"Jexto", u"\\Program Files\\Jexto\\Jexto.exe"},
    {"JextoNewItem.dll", u"\\Program Files\\Jexto\\JextoNewItem.dll"},
    {"JextoToday.dll", u"\\Program Files\\Jexto\\JextoToday.dll"},
    {"JextoSetup.dll", u"\\Program Files\\Jexto\\JextoSetup.dll"},
    // The platform's shared libraries, which the programs and plug-ins find beside themselves.
    {"libplatform_device.so", u"\\Program Files\\Jexto\\libplatform_device.so"},
    {"libplatform_gdi.so", u"\\Program Files\\Jexto\\libplatform_gdi.so"},
    {"libplatform_imaging.so", u"\\Program Files\\Jexto\\libplatform_imaging.so"},
    {"libplatform_messagebox_wx.so", u"\\Program Files\\Jexto\\libplatform_messagebox_wx.so"},
    {"libplatform_sound.so", u"\\Program Files\\Jexto\\libplatform_sound.so"},
    {"libplatform_ui.so", u"\\Program Files\\Jexto\\libplatform_ui.so"},
};

// The setup library the installer calls around its work, and the in-process servers it registers
// after copying the files and unregisters before removing them.
inline constexpr char kPackageSetupBuilt[] = "JextoSetup.dll";
inline constexpr char16_t kPackageSetupLibrary[] = u"\\Program Files\\Jexto\\JextoSetup.dll";
inline constexpr char16_t kPackageInstallFolder[] = u"\\Program Files\\Jexto";
inline constexpr const char16_t* kPackageComServers[] = {
    u"\\Program Files\\Jexto\\JextoNewItem.dll"};

// Keys of the system that registrations leave behind; removed on uninstall when nothing is left in
// them, deepest first.
inline constexpr struct {
    device::RegistryHive hive;
    const char16_t* path;
} kRegistrationParents[] = {
    {device::RegistryHive::LocalMachine, u"Software\\Microsoft\\Shell\\Extensions\\NewMenu"},
    {device::RegistryHive::LocalMachine, u"Software\\Microsoft\\Shell\\Extensions"},
    {device::RegistryHive::ClassesRoot, u"CLSID"},
};

struct PackageValue {
    device::RegistryHive hive;
    const char16_t* key;
    const char16_t* name;
    const char16_t* text; // a string value, or nullptr for the number below
    uint32_t number = 0;
};

inline constexpr char16_t kFilePathsKey[] = u"Software\\Quorvane\\Jexto\\FilePaths";
inline constexpr char16_t kInstallKey[] = u"SOFTWARE\\Apps\\Quorvane Jexto";
inline constexpr char16_t kTodayKey[] = u"Software\\Quorvane\\Jexto\\Today";
inline constexpr char16_t kShellKey[] = u"Software\\Microsoft\\Shell";
// The Today screen's registration of the package's item.
inline constexpr char16_t kTodayItemKey[] = u"Software\\Microsoft\\Today\\Items\\Jexto";

inline constexpr PackageValue kPackageValues[] = {
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"InstallDir", u"\\Program Files\\Jexto"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"AppName", u"Jexto.exe"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"NoteFileName", u"Notes.jxn"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"NotifierAppName", u"JextoNotifier.exe"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"TempNoteWavFileName", u"TempNote.wav"},
    {device::RegistryHive::LocalMachine, kInstallKey, u"InstallDir", u"\\Program Files"},
    {device::RegistryHive::LocalMachine, kTodayItemKey, u"DLL",
     u"\\Program Files\\Jexto\\JextoToday.dll"},
    {device::RegistryHive::LocalMachine, kTodayItemKey, u"Enabled", nullptr, 1},
    // This machine has a keyboard, so the input panel is not raised for typing.
    {device::RegistryHive::CurrentUser, kShellKey, u"HasKeyboard", nullptr, 1},
};

struct PackageKey {
    device::RegistryHive hive;
    const char16_t* path;
};

// Keys the package creates, so their writers find them; removed whole on uninstall.
inline constexpr PackageKey kPackageKeys[] = {
    {device::RegistryHive::CurrentUser, kTodayKey},
};

// Keys that belong to the package alone: uninstall removes them with everything in them.
inline constexpr PackageKey kOwnedKeys[] = {
    {device::RegistryHive::CurrentUser, u"Software\\Quorvane\\Jexto"},
    {device::RegistryHive::LocalMachine, kInstallKey},
    {device::RegistryHive::LocalMachine, kTodayItemKey},
};

struct PackageShortcut {
    const char16_t* devicePath;
    const char16_t* target;
};

inline constexpr PackageShortcut kPackageShortcuts[] = {
    {u"\\Windows\\Start Menu\\Programs\\Tovik.lnk", u"\\Program Files\\Jexto\\Tovik.exe"},
};

// Folders the device's programs expect to exist.
inline constexpr const char16_t* kPackageFolders[] = {u"\\Windows\\Temp"};

struct PackageSound {
    const char16_t* devicePath;
    std::span<const ToneSegment> tones;
};

std::span<const PackageSound> PackageSounds();

// The registry values the system reads, for the device's status.
struct SystemValue {
    device::RegistryHive hive;
    const char16_t* key;
    const char16_t* name;
};

std::span<const SystemValue> SystemValues();

} // namespace devicetool
