#pragma once
// The shell's Start menu: the shortcuts in the device's Programs folder, one item each, named by
// the shortcut's file name without ".lnk" and sorted as a person looks for them, ignoring case.
// Choosing an item starts what its shortcut names (Shortcut.h).

#include "platform/device/DeviceRoot.h"

#include <string>
#include <vector>

namespace device {

inline constexpr char16_t kStartMenuProgramsFolder[] = u"\\Windows\\Start Menu\\Programs";

struct StartMenuItem {
    std::u16string name;     // "Tovik"
    std::u16string shortcut; // its device path, "\Windows\Start Menu\Programs\Tovik.lnk"
    friend bool operator==(const StartMenuItem&, const StartMenuItem&) = default;
};

// The items of the Programs folder; empty when the folder is missing. Folders and files other than
// shortcuts are not items.
std::vector<StartMenuItem> ListStartMenuPrograms(const DeviceRoot& root);

} // namespace device
