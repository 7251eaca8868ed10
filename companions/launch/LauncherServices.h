#pragma once
// What a launcher takes from its device: the device root and registry named by the environment,
// and the message box of programs. A launcher whose device or registry cannot be opened still runs:
// it then finds no registry entries.

#include "platform/device/DeviceRoot.h"
#include "platform/device/MessageBox.h"
#include "platform/device/Registry.h"

#include <memory>
#include <optional>
#include <string>

struct LauncherServices {
    std::optional<device::DeviceRoot> root;
    std::unique_ptr<device::Registry> registry; // null when it cannot be opened
    std::unique_ptr<device::MessagePresenter> messages;
};

LauncherServices OpenLauncherServices();

// The whole command line the program was started with: its one argument (the device passes the
// line whole), or empty.
std::u16string CommandLineOf(int argc, char** argv);
