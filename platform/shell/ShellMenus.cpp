/*
 * Builds the shell's pop-up menus from the device's present state and carries out what is chosen
 * in them. Each builder refills its own list (m_newItems, m_programs or m_tasks) and numbers the
 * entries from that menu's first command, so a command has meaning only against the list last
 * built. Carry turns it back into an index and hands the entry to a Choose method, which tells of
 * a failure in a message box.
 */
#include "platform/shell/ShellMenus.h"

#include "platform/device/ProcessIdentity.h"
#include "platform/device/Registry.h"
#include "platform/device/Shortcut.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SoftKeyBar.h"
#include "platform/ui/Window.h"

namespace shell {
namespace {

using device::ToUtf8;

constexpr char kNothingToMake[] = "Nothing to make";
constexpr char kNoProgramsRunning[] = "No programs running";

// A menu's items never reach the next menu's commands.
std::size_t Shown(std::size_t count)
{
    // The ranges lie 0x100 apart: entry 256 of the New menu would be 0xE200, the Start menu's
    // first command. Entries past the limit are neither shown nor accepted by Carry.
    return std::min<std::size_t>(count, kItemsPerMenu);
}

// A menu text shows '&' as itself.
std::string MenuText(std::u16string_view text)
{
    std::string shown;
    // Going byte by byte is right for UTF-8, where the byte of '&' never occurs inside a longer
    // character. "Pictures & Videos" becomes "Pictures && Videos".
    for (char c : ToUtf8(text)) {
        shown += c;
        if (c == '&')
            shown += '&';
    }
    return shown;
}

ui::Menu WithNoneSaid(ui::Menu menu, const char* none)
{
    if (menu.Count() == 0) {
        // Command 0 lies below all three ranges, so Carry would not take it for an entry.
        menu.AddCommand(0, none);
        menu.Item(0).enabled = false;
    }
    return menu;
}

void Tell(const std::string& caption, const std::string& text)
{
    device::MessageRequest request;
    request.caption = device::ToUtf16(caption);
    request.text = device::ToUtf16(text);
    request.buttons = device::MessageButtons::Ok;
    request.icon = device::MessageIcon::Warning;
    ui::ShowMessage(request);
}

} // namespace

// m_root copies `root` before m_host moves from it. Members are initialised in the order they are
// declared, so m_host must stay after m_root.
ShellMenus::ShellMenus(device::DeviceRoot root, ui::Window& owner)
    : m_root(root), m_owner(owner), m_host(std::move(root))
{
}

ui::Menu ShellMenus::NewMenu()
{
    // Cleared first, so that a registry that does not open leaves an empty list and not the last
    // one, whose commands Carry would still accept.
    m_newItems.clear();
    if (auto registry = device::Registry::Open(m_root.RegistryFile()))
        m_newItems = device::FindNewMenuServers(*registry, m_root).entries;
    ui::Menu menu;
    for (std::size_t i = 0; i < Shown(m_newItems.size()); ++i)
        menu.AddCommand(kFirstNewItemCommand + static_cast<int>(i), MenuText(m_newItems[i].text));
    return WithNoneSaid(std::move(menu), kNothingToMake);
}

ui::Menu ShellMenus::StartMenu()
{
    m_programs = device::ListStartMenuPrograms(m_root);
    ui::Menu menu;
    for (std::size_t i = 0; i < Shown(m_programs.size()); ++i)
        menu.AddCommand(kFirstStartItemCommand + static_cast<int>(i), MenuText(m_programs[i].name));
    return WithNoneSaid(std::move(menu), "No programs");
}

ui::Menu ShellMenus::TaskMenu()
{
    // Emptied for the same reason as in NewMenu; both the station and the registry are needed to
    // fill it.
    m_tasks.clear();
    auto station = device::WindowStation::Open(m_root);
    auto registry = device::Registry::Open(m_root.RegistryFile());
    if (station && registry)
        m_tasks = device::TaskSwitchList(m_root, *station, *registry, device::CurrentProcess());
    ui::Menu menu;
    for (std::size_t i = 0; i < Shown(m_tasks.size()); ++i) {
        // The running programs first, the listed shortcuts apart below them.
        if (i > 0 && m_tasks[i - 1].window && !m_tasks[i].window)
            menu.AddSeparator();
        // A separator takes a place in the menu but no command: after one running program and a
        // separator, the first shortcut is at position 2 with the id kFirstTaskItemCommand + 1.
        menu.AddCommand(kFirstTaskItemCommand + static_cast<int>(i), MenuText(m_tasks[i].label));
    }
    return WithNoneSaid(std::move(menu), kNoProgramsRunning);
}

ui::Menu ShellMenus::SoftKeys()
{
    // Each pop-up holds what it says when empty until it is filled as it opens.
    ui::Menu keys;
    // FillSoftKeyPopup knows the keys by this order, New at 0 and Programs at 1.
    keys.AddPopup("New", WithNoneSaid({}, kNothingToMake))
        .AddPopup("Programs", WithNoneSaid({}, kNoProgramsRunning));
    return keys;
}

void ShellMenus::FillSoftKeyPopup(ui::SoftKeyBar& bar, ui::Menu& popup, int position)
{
    // The window hears of every pop-up it owns, the Start menu too; only the keys' own are filled.
    ui::Menu& keys = bar.GetMenu();
    // A position alone could belong to another menu, so the pop-up is compared by address; the
    // caller must pass the bar's own object, not a copy. The range is checked before Item is
    // called.
    if (position < 0 || position >= keys.Count() || &keys.Item(position).submenu != &popup)
        return;
    if (position == 0)
        popup = NewMenu();
    else if (position == 1)
        popup = TaskMenu();
}

int ShellMenus::TrackStartMenu(gdi::Point at)
{
    ui::Menu menu = StartMenu();
    return ui::TrackPopupMenu(menu, at, ui::HorizontalAlign::Left, ui::VerticalAlign::Top, m_owner);
}

bool ShellMenus::Carry(int command)
{
    // With three programs 0xE201 gives index 1, while 0xE203 gives nothing. The sign is checked
    // before the cast, which would turn a negative number into a huge one.
    const auto index = [](int command, int first, std::size_t count) {
        const int i = command - first;
        return i >= 0 && static_cast<std::size_t>(i) < count ? std::optional<std::size_t>(i)
                                                             : std::nullopt;
    };
    if (const auto i = index(command, kFirstNewItemCommand, Shown(m_newItems.size()))) {
        ChooseNewItem(m_newItems[*i]);
        // True even when the item could not be made: the command was the menu's own, and the
        // failure has been told.
        return true;
    }
    if (const auto i = index(command, kFirstStartItemCommand, Shown(m_programs.size()))) {
        ChooseProgram(m_programs[*i].name, m_programs[*i].shortcut);
        return true;
    }
    if (const auto i = index(command, kFirstTaskItemCommand, Shown(m_tasks.size()))) {
        ChooseTask(m_tasks[*i]);
        return true;
    }
    return false;
}

void ShellMenus::ChooseNewItem(const device::NewMenuEntry& entry)
{
    const device::NewItemResult result = m_host.CreateNewItem(entry, &m_owner);
    if (!result.made) {
        Tell("New", ToUtf8(entry.text) + " could not be made: " + result.problem +
                        ". Installing its program again may mend it.");
    }
}

void ShellMenus::ChooseProgram(const std::u16string& name, const std::u16string& shortcut)
{
    const device::ProgramStart start = device::StartShortcut(m_root, shortcut);
    if (!start) {
        Tell("Start", ToUtf8(name) + " could not be started: " + start.error.text +
                          ". Installing it again may mend it.");
    }
}

void ShellMenus::ChooseTask(const device::TaskSwitchEntry& task)
{
    // An entry without a window is a listed shortcut and starts as from the Start menu, so its
    // failure is told under "Start".
    if (!task.window) {
        ChooseProgram(task.label, task.shortcut);
        return;
    }
    auto station = device::WindowStation::Open(m_root);
    // The entry dates from when the menu was built, and the program may have ended since. A dead
    // owner, a station that does not open and a window it cannot bring forward all get the same
    // message.
    if (!device::IsAlive(task.window->owner) || !station ||
        !station->BringToFront(task.window->id)) {
        Tell("Programs", ToUtf8(task.label) + " is not running any more.");
        return;
    }
    // A window without a channel (a launcher's message box) is raised from here.
    if (!task.window->channel.empty())
        ui::BringProcessToFront(task.window->channel);
    else
        ui::RaiseWindowsOfProcess(task.window->owner.pid);
}

} // namespace shell
