#pragma once
// The device's shell window on this machine: the screen-sized home window of the device. It is
// made of parts laid out in its own area; for now the Today screen, which takes what the other
// parts leave. Each part is a member made in OnCreate and placed by LayOutParts. Its soft keys open
// the New menu and the task-switch list, a tap on its caption the Start menu. The shell's settings
// changing (an installer added or retired a shell item) reaches every part that follows them.

#include "platform/device/DeviceRoot.h"
#include "platform/shell/ShellMenus.h"
#include "platform/shell/TodayScreen.h"
#include "platform/ui/FrameWindow.h"

#include <functional>

namespace shell {

inline constexpr char kShellCaption[] = "Today";

class ShellWindow : public ui::FrameWindow {
public:
    explicit ShellWindow(device::DeviceRoot root);
    ~ShellWindow() override;

    // Makes the window on the screen with its parts (not shown yet).
    bool Create();

    const device::DeviceRoot& Root() const { return m_root; }
    TodayScreen& Today() { return m_today; }
    ShellMenus& Menus() { return m_menus; }
    // Ends the program once `stop` answers true; asked a few times a second.
    void EndWhen(std::function<bool()> stop);

    bool OnCreate() override;
    void OnSize(gdi::Size client) override;
    void OnTimer(int id) override;
    void OnMenuPopup(ui::Menu& popup, int position) override;
    void OnCaptionTap(gdi::Point) override;
    bool OnCommand(int id) override;

private:
    // Places the parts in the window's own area.
    void LayOutParts();
    void OnShellSettingsChanged();

    device::DeviceRoot m_root;
    TodayScreen m_today;
    ShellMenus m_menus;
    std::function<bool()> m_stop;
};

} // namespace shell
