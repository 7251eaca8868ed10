/*
 * Changes one setting of a device that is already laid out: the input panel's position or the
 * screen's profile. Each setter checks its text first, then gets the state through OpenState,
 * writes the new value and prints what was set. A wrong word is therefore reported before the
 * device is touched.
 */
#include "platform/devicetool/DeviceSettings.h"

#include "platform/device/DeviceState.h"
#include "platform/device/ScreenProfile.h"

#include <memory>

namespace devicetool {
namespace {

// Gives the opened state, or nullptr once the reason has been written to `errors`, so callers just
// return false without a message of their own.
std::unique_ptr<device::DeviceState> OpenState(const device::DeviceRoot& root, std::ostream& errors)
{
    // Opening the state would lay out a device's files where there is none.
    if (!root.HoldsDevice()) {
        errors << "jexto-device: there is no device in " << root.HostFolder().string()
               << "; lay one out there with jexto-device install, or name the device's folder with "
                  "--root\n";
        return nullptr;
    }
    device::SystemError error;
    auto state = device::DeviceState::Open(root, &error);
    if (!state)
        errors << "jexto-device: cannot open the device's state: " << error.text << "\n";
    return state;
}

} // namespace

bool SetInputPanel(const device::DeviceRoot& root, const std::string& position, std::ostream& out,
                   std::ostream& errors)
{
    // The match is exact, so "Up" is refused. Past this point anything that is not "up" must be
    // "down", which the choice below relies on.
    if (position != "up" && position != "down") {
        errors << "jexto-device: the input panel goes 'up' or 'down', not '" << position << "'\n";
        return false;
    }
    auto state = OpenState(root, errors);
    if (!state)
        return false;
    if (!state->SetInputPanel(position == "up" ? device::InputPanel::Up
                                               : device::InputPanel::Down)) {
        errors << "jexto-device: the input panel could not be changed; the device's state is not "
                  "writable\n";
        return false;
    }
    out << "Input panel: " << position << "\n";
    return true;
}

bool SetScreen(const device::DeviceRoot& root, const std::string& profile, std::ostream& out,
               std::ostream& errors)
{
    const auto screen = device::ParseScreenProfile(profile);
    // An empty profile is refused here whatever the parser makes of it.
    if (!screen || profile.empty()) {
        errors << "jexto-device: '" << profile
               << "' is no screen; give vga, qvga or WIDTHxHEIGHT@DPI (64 to 4096 pixels, 48 to "
                  "480 dpi)\n";
        return false;
    }
    auto state = OpenState(root, errors);
    if (!state)
        return false;
    if (!state->SetScreenProfile(*screen)) {
        errors << "jexto-device: the screen could not be changed; the device's state is not "
                  "writable\n";
        return false;
    }
    // Prints the parsed profile, not the text given: "qvga" is answered with 240x320@96.
    out << "Screen: " << device::FormatScreenProfile(*screen) << "\n";
    return true;
}

} // namespace devicetool
