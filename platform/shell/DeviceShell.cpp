/*
 * Runs the shell as a toolkit application and words the note for a display too small for the
 * device. RunDeviceShell hands a ShellApplication to ui::RunApplication; InitInstance then
 * installs the message presenter and screen profile, makes the window and lists it in the window
 * station. A window that cannot be made ends the start, while a failed listing is only reported
 * and the shell runs on without announcements.
 */
#include "platform/shell/DeviceShell.h"

#include "platform/device/DeviceState.h"
#include "platform/device/ProcessIdentity.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/shell/ShellWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace shell {
namespace {

class ShellApplication final : public ui::Application {
public:
    ShellApplication(const device::DeviceRoot& root, std::function<bool()> stop, std::ostream& log,
                     std::ostream& errors)
        : m_root(root), m_stop(std::move(stop)), m_log(log), m_errors(errors)
    {
    }
    ~ShellApplication() override
    {
        // The toolkit was given a raw pointer to m_presenter, so it is withdrawn here, before the
        // members are destroyed.
        ui::UseMessagePresenter(nullptr);
        if (m_station && m_listed)
            m_station->RemoveWindow(*m_listed);
    }

    bool InitInstance() override
    {
        // What the shell tells a person (a program that would not start, an entry whose library
        // is gone) is a device message box on the screen, not a line on a terminal.
        m_presenter = device::CreateProgramMessagePresenter();
        ui::UseMessagePresenter(m_presenter.get());
        // A device set to a screen of its own is the screen the shell shows on.
        if (auto state = device::DeviceState::Open(m_root)) {
            // Set before the size check below, which compares the display with
            // CurrentScreenProfile().
            if (const auto screen = state->GetScreenProfile())
                ui::SetScreenProfile(*screen);
        }
        if (const auto display = ui::DisplaySize()) {
            const std::string note = DisplayTooSmallNote(ui::CurrentScreenProfile(), *display);
            if (!note.empty())
                m_log << note << std::endl;
        }
        m_window = std::make_unique<ShellWindow>(m_root);
        if (!m_window->Create()) {
            m_errors << "jexto-device: the shell window cannot be made" << std::endl;
            return false;
        }
        SetMainFrame(m_window.get());
        // EndWhen starts a timer on the window, so it follows a successful Create.
        m_window->EndWhen(m_stop);
        ListInStation();
        m_window->Show(true);
        m_log << "jexto-device: the device's shell shows on the display" << std::endl;
        return true;
    }

    int ExitInstance() override
    {
        // The window goes before the base class ends the instance; its station entry stays until
        // the destructor.
        m_window.reset();
        return ui::Application::ExitInstance();
    }

private:
    // The device's announcements reach a top-level window through the channel the station lists.
    void ListInStation()
    {
        device::SystemError error;
        m_station = device::WindowStation::Open(m_root, &error);
        // The process id keeps channel names of running processes apart: process 1234 gets
        // "channel-1234".
        const std::string channel =
            m_root.SystemFile("channel-" + std::to_string(device::CurrentProcess().pid)).string();
        device::ChannelError channelError;
        if (!m_station || !OpenChannel(channel, channelError)) {
            // The reason is the station's own when it did not open, otherwise the channel's.
            m_errors << "jexto-device: the shell will not hear the device's setting changes: "
                     << (m_station ? channelError.text : error.text) << std::endl;
            return;
        }
        m_listed = m_station->AddWindow(device::ToUtf16(kShellCaption), channel);
    }

    device::DeviceRoot m_root;
    std::function<bool()> m_stop;
    std::ostream& m_log;
    std::ostream& m_errors;
    std::unique_ptr<device::MessagePresenter> m_presenter;
    std::unique_ptr<ShellWindow> m_window;
    std::unique_ptr<device::WindowStation> m_station;
    std::optional<device::WindowId> m_listed;
};

} // namespace

// Both sides must fit: 1024x600 is too low for a 480x640 screen, though wide enough. That display
// still holds the qvga profile, so the note names it; one of 200x300 does not, and gets
// "200x300@96".
std::string DisplayTooSmallNote(const device::ScreenProfile& screen, gdi::Size display)
{
    if (display.width >= screen.width && display.height >= screen.height)
        return {};
    // Dereferenced unchecked, so "qvga" must stay a name that ParseScreenProfile knows.
    const device::ScreenProfile small = *device::ParseScreenProfile("qvga");
    const std::string fits =
        display.width >= small.width && display.height >= small.height
            ? "qvga"
            : std::to_string(display.width) + "x" + std::to_string(display.height) + "@96";
    return "jexto-device: the display (" + std::to_string(display.width) + "x" +
           std::to_string(display.height) + ") is smaller than the device's screen (" +
           std::to_string(screen.width) + "x" + std::to_string(screen.height) +
           "), so the soft keys lie off it; 'jexto-device screen " + fits +
           "' fits the device to the display";
}

bool DisplayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        if (value && *value)
            return true;
    }
    return false;
}

int RunDeviceShell(const device::DeviceRoot& root, const std::function<bool()>& stop,
                   std::ostream& log, std::ostream& errors)
{
    // The toolkit gets an argument list holding just the program's name, in writable storage and
    // ended by null as main's is.
    char program[] = "jexto-device";
    char* argv[] = {program, nullptr};
    ShellApplication app(root, stop, log, errors);
    return ui::RunApplication(app, 1, argv);
}

} // namespace shell
