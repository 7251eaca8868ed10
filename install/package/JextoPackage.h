#pragma once
// What Jexto's installation package puts on a device, as the tables the device tool is handed:
// each built program with its device path, the setup library, the registry values, the keys it
// creates, the Start-menu shortcut, and the alarm sounds. A new deliverable is one more line in
// the table of files.

#include "platform/devicetool/Package.h"

// The device shell's settings, where the package says the machine has a keyboard.
inline constexpr char16_t kShellKey[] = u"Software\\Microsoft\\Shell";
// The Today screen's registration of the package's item.
inline constexpr char16_t kTodayItemKey[] = u"Software\\Microsoft\\Today\\Items\\Jexto";

const devicetool::Package& JextoPackage();
