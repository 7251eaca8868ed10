#pragma once
// JextoSetup: the library the device's package installer calls around its own work. After an
// install it lists Tovik's Start-menu shortcut in the shell's task-switch list; before a removal it
// retires the Today item's library under another name, so the Today screen that still holds it
// does not keep the removal from deleting the package's files. Each step ends by telling every
// top-level window that the shell's settings changed. It shows nothing and never refuses a step.

#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"

#include <cstdint>
#include <string>

inline constexpr char16_t kTaskSwitchKey[] = u"Software\\Microsoft\\Shell\\TaskSwitch";
inline constexpr char16_t kTovikShortcut[] = u"\\Windows\\Start Menu\\Programs\\Tovik.lnk";
inline constexpr char16_t kTovikShortcutName[] = u"Tovik.lnk";
inline constexpr uint32_t kTaskSwitchValuesScanned = 12;
inline constexpr uint32_t kTaskSwitchNameLimit = 128; // characters, terminator included
inline constexpr uint32_t kTaskSwitchDataLimit = 128; // bytes
inline constexpr uint32_t kInstallDirByteLimit = 255;
inline constexpr char16_t kTodayLibraryFile[] = u"JextoToday.dll";
inline constexpr char16_t kRetiredLibraryFile[] = u"Null.dll";

// Puts the shortcut into the last empty string value among the first values of the list, unless
// a value already names it.
void AddScreenGrabToTaskSwitch(device::Registry& registry);

extern "C" {
int Install_Init(void* parentWindow, int firstCall, int previouslyInstalled,
                 const char16_t* installFolder);
int Install_Exit(void* parentWindow, const char16_t* installFolder, uint32_t failedFolders,
                 uint32_t failedFiles, uint32_t failedRegistryKeys, uint32_t failedRegistryValues,
                 uint32_t failedShortcuts);
int Uninstall_Init(void* parentWindow, const char16_t* installFolder);
int Uninstall_Exit(void* parentWindow);
}
