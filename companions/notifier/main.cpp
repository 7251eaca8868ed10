// The notifier: the system starts it at the moment of the next alarm. It switches the display on,
// then wakes the main program with "Notified" and ends. Its command line is not read.

#include "platform/device/DeviceState.h"
#include "Shared/ProgramContract.h"
#include "platform/device/TextEncoding.h"
#include "companions/launch/LauncherServices.h"
#include "companions/launch/MainProgramLaunch.h"
#include "companions/launch/MainProgramPath.h"

namespace {

void TurnDisplayOn(const device::DeviceRoot& root)
{
    // A device whose display state cannot be reached is left as it is, as one whose display driver
    // offers no power switch.
    if (auto state = device::DeviceState::Open(root)) {
        state->SetDisplayPower(device::DisplayPower::On);
    }
}

} // namespace

int main()
{
    LauncherServices services = OpenLauncherServices();
    const auto path = services.registry ? GetMainProgramPath(*services.registry) : std::nullopt;
    if (!path) {
        ShowLauncherMessage(*services.messages, kRegistryEntriesMissing);
        return 0;
    }
    TurnDisplayOn(*services.root);
    LaunchMainProgram(*services.root, *path, device::ToUtf16(kNotifiedWord), *services.messages);
    return 0;
}
