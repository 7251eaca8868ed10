/*
 * Moves the opened device's root and registry into a struct the caller owns, and joins program
 * arguments into one UTF-16 line.
 */
#include "companions/launch/LauncherServices.h"

#include "platform/device/DeviceAccess.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/device/TextEncoding.h"

LauncherServices OpenLauncherServices()
{
    device::DeviceAccess device = device::OpenDeviceFromEnvironment();
    LauncherServices services;
    services.root = std::move(device.root);
    services.registry = std::move(device.registry);
    services.messages = device::CreateProgramMessagePresenter();
    return services;
}

std::u16string CommandLineOf(int argc, char** argv)
{
    // A person typing several words in a shell means them as one line.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // No space goes before the first argument, so a single one keeps its text; "a" and "b c"
        // give "a b c", losing the boundary.
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return device::ToUtf16(line);
}
