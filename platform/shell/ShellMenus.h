#pragma once
// The device shell's three menus: New (the registered New-menu servers), Start (the shortcuts of
// the Programs folder) and the task-switch list (the other programs running, then the shortcuts
// installers listed). Each is read afresh when it opens, so it follows installs, removals and
// programs that start and end; a chosen item makes the new item, starts the program or brings its
// window to the front, and what could not be done is told in a message box.

#include "platform/device/DeviceRoot.h"
#include "platform/device/NewMenu.h"
#include "platform/device/StartMenu.h"
#include "platform/device/TaskSwitchList.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Menu.h"

#include <string>
#include <vector>

namespace ui {
class SoftKeyBar;
class Window;
} // namespace ui

namespace shell {

// Command ids of the items, one range per menu; the owner passes them on to Carry.
inline constexpr int kFirstNewItemCommand = 0xE100;
inline constexpr int kFirstStartItemCommand = 0xE200;
inline constexpr int kFirstTaskItemCommand = 0xE300;
inline constexpr int kItemsPerMenu = 0x100;

class ShellMenus {
public:
    // `owner` is the shell's window: it owns the pop-ups and hears the chosen commands.
    ShellMenus(device::DeviceRoot root, ui::Window& owner);

    ui::Menu NewMenu();
    ui::Menu StartMenu();
    ui::Menu TaskMenu();

    // The shell window's soft keys: "New" opens the New menu, "Programs" the task-switch list.
    // The window's OnMenuPopup passes each pop-up to FillSoftKeyPopup with its soft-key bar, its
    // caption tap opens the Start menu (TrackStartMenu) and its OnCommand passes commands to Carry.
    static ui::Menu SoftKeys();
    void FillSoftKeyPopup(ui::SoftKeyBar& bar, ui::Menu& popup, int position);

    // Opens the Start menu with its top left at `at` (screen coordinates) and carries out the
    // chosen item; the command, or 0.
    int TrackStartMenu(gdi::Point at);

    // Carries out a command of the menus last built; false for any other command.
    bool Carry(int command);

private:
    void ChooseNewItem(const device::NewMenuEntry& entry);
    void ChooseProgram(const std::u16string& name, const std::u16string& shortcut);
    void ChooseTask(const device::TaskSwitchEntry& task);

    device::DeviceRoot m_root;
    ui::Window& m_owner;
    device::NewMenuHost m_host;
    std::vector<device::NewMenuEntry> m_newItems;
    std::vector<device::StartMenuItem> m_programs;
    std::vector<device::TaskSwitchEntry> m_tasks;
};

} // namespace shell
