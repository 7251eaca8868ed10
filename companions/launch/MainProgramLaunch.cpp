#include "companions/launch/MainProgramLaunch.h"

#include "platform/device/NamedEvent.h"
#include "platform/device/Process.h"

void ShowLauncherMessage(device::MessagePresenter& messages, std::u16string_view text)
{
    device::MessageRequest request;
    request.text = std::u16string(text);
    request.buttons = device::MessageButtons::Ok;
    messages.Show(request);
}

void LaunchMainProgram(const device::DeviceRoot& root, std::u16string_view path,
                       std::u16string_view word, device::MessagePresenter& messages)
{
    // Made before the start and held through the wait, so the event still exists when the program's
    // own handle has closed again.
    auto event = device::NamedEvent::CreateOrOpen(root, kStartupEventName,
                                                  device::EventReset::Manual, false);
    if (!device::StartProgram(root, path, word)) {
        ShowLauncherMessage(messages, kCouldNotStart);
        return;
    }
    if (!event || event->Wait(kStartupWait) == device::WaitResult::Failed) {
        ShowLauncherMessage(messages, kDidNotStartProperly);
    }
}
