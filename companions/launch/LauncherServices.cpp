#include "companions/launch/LauncherServices.h"

#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/device/TextEncoding.h"

LauncherServices OpenLauncherServices()
{
    LauncherServices services;
    services.root = device::DeviceRoot::FromEnvironment();
    if (services.root) {
        services.registry = device::Registry::Open(services.root->RegistryFile());
    }
    services.messages = device::CreateProgramMessagePresenter();
    return services;
}

std::u16string CommandLineOf(int argc, char** argv)
{
    // A person typing several words in a shell means them as one line.
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return device::ToUtf16(line);
}
