#pragma once
// The device's shortcut files (".lnk"): one line holding the length of the command, '#', and the
// command itself, the program's device path (quoted) followed by any arguments. The installer
// writes them; the shell's Start menu and task-switch list read them and start what they name.

#include "platform/device/DeviceRoot.h"
#include "platform/device/Process.h"

#include <optional>
#include <string>
#include <string_view>

namespace device {

struct ShortcutCommand {
    std::u16string program;   // a device path
    std::u16string arguments; // the program's whole command line; empty for none
    friend bool operator==(const ShortcutCommand&, const ShortcutCommand&) = default;
};

// A shortcut's file name: something before ".lnk", the ending in any case. The name shown for it is
// the part before the ending.
bool IsShortcutName(std::u16string_view fileName);
std::u16string_view ShortcutTitle(std::u16string_view fileName);

// The text of a shortcut to `program` without arguments.
std::string ShortcutText(std::u16string_view program);

// The command a shortcut's text holds; nullopt unless it has the form above and names a program.
std::optional<ShortcutCommand> ParseShortcut(std::string_view text);

// Starts what the shortcut file at `devicePath` names, as the device starts programs. A shortcut
// that is missing, too large or not of the form above fails like a start, with a reason.
ProgramStart StartShortcut(const DeviceRoot& root, std::u16string_view devicePath);

} // namespace device
