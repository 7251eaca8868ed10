#pragma once
// The shell's task-switch list: the programs running now, one entry per top-level window front to
// back, then the shortcuts installers have listed under the shell's TaskSwitch key (string values
// holding a shortcut's device path; empty values are free places). A listed shortcut whose file is
// gone (its program was removed) is not offered. Choosing a window brings it to the front;
// choosing a listed shortcut starts what it names.

#include "platform/device/ProcessIdentity.h"
#include "platform/device/Registry.h"
#include "platform/device/WindowStation.h"

#include <optional>
#include <string>
#include <vector>

namespace device {

inline constexpr char16_t kTaskSwitchKey[] = u"Software\\Microsoft\\Shell\\TaskSwitch";
// The free places a device's list starts with, for installers to put their shortcuts in.
inline constexpr int kTaskSwitchFreePlaces = 8;

struct TaskSwitchEntry {
    std::u16string label;                 // the window's title, or the shortcut's name
    std::optional<TopLevelWindow> window; // a running program
    std::u16string shortcut;              // else the listed shortcut's device path
};

// Gives a device without a task-switch list its list of free places; a list that is there is
// left as it is. False when the registry could not be written.
bool EnsureTaskSwitchList(Registry& registry);

// The list as the shell shows it; the windows of `shell`, the process asking, are not in it, nor
// are windows without a title.
std::vector<TaskSwitchEntry> TaskSwitchList(const DeviceRoot& root, WindowStation& station,
                                            Registry& registry, const ProcessIdentity& shell);

} // namespace device
