/*
 * Makes the shell's main window, whose client area m_today fills and whose soft keys, caption and
 * commands lead to ShellMenus. A timer asks the owner's stop function whether to end, and a change
 * of the shell's settings reloads the items of m_today.
 */
#include "platform/shell/ShellWindow.h"

#include "platform/device/SettingChange.h"
#include "platform/ui/Application.h"

namespace shell {
namespace {

constexpr int kStopWatchTimer = 1;

} // namespace

ShellWindow::ShellWindow(device::DeviceRoot root)
    : m_root(root), m_today(root), m_menus(root, *this)
{
    // Other kinds of setting change are let pass without any action.
    MapMessage(ui::kSettingChangeMessage, [this](ui::Message& message) -> std::int64_t {
        if (device::SettingChangeOfCode(message.wParam) == device::SettingChange::ShellSettings)
            OnShellSettingsChanged();
        return 0;
    });
}

ShellWindow::~ShellWindow() = default;

bool ShellWindow::Create()
{
    return ui::FrameWindow::Create(nullptr, kShellCaption);
}

bool ShellWindow::OnCreate()
{
    SetSoftKeys(ShellMenus::SoftKeys());
    ShowCaptionStartControl(true);
    return m_today.Create(*this, ClientRect());
}

void ShellWindow::OnMenuPopup(ui::Menu& popup, int position)
{
    m_menus.FillSoftKeyPopup(SoftKeys(), popup, position);
}

// The Start menu opens below the caption.
void ShellWindow::OnCaptionTap(gdi::Point)
{
    m_menus.TrackStartMenu(ClientToScreen({0, 0}));
}

bool ShellWindow::OnCommand(int id)
{
    // The menus are asked first; a command outside their lists goes on to the frame.
    return m_menus.Carry(id) || ui::FrameWindow::OnCommand(id);
}

void ShellWindow::OnSize(gdi::Size client)
{
    ui::FrameWindow::OnSize(client);
    LayOutParts();
}

void ShellWindow::LayOutParts()
{
    // Nothing is moved until OnCreate has made m_today.
    if (m_today.Exists())
        m_today.Move(ClientRect());
}

void ShellWindow::EndWhen(std::function<bool()> stop)
{
    m_stop = std::move(stop);
    StartTimer(kStopWatchTimer, 250);
}

void ShellWindow::OnTimer(int id)
{
    if (id != kStopWatchTimer || !m_stop || !m_stop())
        return;
    // Stopped first, so the stop function is not asked again while the application ends.
    StopTimer(kStopWatchTimer);
    if (ui::Application* app = ui::Application::Current())
        app->RequestEnd();
}

void ShellWindow::OnShellSettingsChanged()
{
    m_today.ReloadItems();
}

} // namespace shell
