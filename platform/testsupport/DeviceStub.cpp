// A stand-in for a program of the device in tests. It appends one line to the file named by
// JEXTO_STUB_RECORD: the number of arguments it got, ':', and its argument when it has one. Then,
// when JEXTO_STUB_EVENT names an event, it waits JEXTO_STUB_DELAY_MS milliseconds and sets that
// event on its device as a starting program does (create, set, close); without it, it sets nothing.
// When JEXTO_STUB_MESSAGE holds a text, it first shows it in a message box, as a launcher that
// failed does, and goes on once the box is answered.

#include "platform/device/NamedEvent.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/device/TextEncoding.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (const char* record = std::getenv("JEXTO_STUB_RECORD")) {
        std::ofstream(record, std::ios::app)
            << (argc - 1) << ':' << (argc > 1 ? argv[1] : "") << '\n';
    }
    if (const char* message = std::getenv("JEXTO_STUB_MESSAGE")) {
        device::MessageRequest request{u"", device::ToUtf16(message)};
        device::CreateProgramMessagePresenter()->Show(request);
    }
    const char* eventName = std::getenv("JEXTO_STUB_EVENT");
    if (!eventName) {
        return 0;
    }
    const char* delay = std::getenv("JEXTO_STUB_DELAY_MS");
    std::this_thread::sleep_for(std::chrono::milliseconds(delay ? std::atoi(delay) : 0));
    auto root = device::DeviceRoot::FromEnvironment();
    if (!root) {
        return 2;
    }
    auto event = device::NamedEvent::CreateOrOpen(*root, device::ToUtf16(eventName),
                                                  device::EventReset::Manual, false);
    return event && event->Set() ? 0 : 3;
}
