#pragma once
// The device's shell as a program: the shell window on the display at the device's screen,
// listed in the device's window station with a channel, so the device's announcements (the
// shell's settings, the screen, the input panel) reach it. It runs until the program is asked to
// end, the window is closed, or its owner says to stop.

#include "platform/device/DeviceRoot.h"
#include "platform/device/ScreenProfile.h"
#include "platform/gdi/Geometry.h"

#include <functional>
#include <ostream>
#include <string>

namespace shell {

// Whether the machine names a display the shell could show on.
bool DisplayNamed();

// What to tell a person whose display is smaller than the device's screen (the shell's soft keys
// would lie off it), with the command that fits the device to the display; empty when it fits.
std::string DisplayTooSmallNote(const device::ScreenProfile& screen, gdi::Size display);

// Starts the toolkit and shows the shell; runs until ended, or until `stop` answers true (asked a
// few times a second). 0 when it ended normally, 1 when it could not show.
int RunDeviceShell(const device::DeviceRoot& root, const std::function<bool()>& stop,
                   std::ostream& log, std::ostream& errors);

} // namespace shell
