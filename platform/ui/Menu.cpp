/*
 * Builds menus as nested values and looks items up in them. The Add methods append one item and
 * return the menu, so a whole tree can be written as one chained expression, with each sub-menu
 * moved into its parent's item.
 */
#include "platform/ui/Menu.h"

#include <utility>

namespace ui {

// Defined here because a MenuItem holds a Menu by value and is still incomplete in the header
// where Menu is declared.
Menu::Menu() = default;
Menu::Menu(const Menu&) = default;
Menu::Menu(Menu&&) noexcept = default;
Menu& Menu::operator=(const Menu&) = default;
Menu& Menu::operator=(Menu&&) noexcept = default;
Menu::~Menu() = default;

Menu& Menu::AddCommand(int command, std::string text)
{
    MenuItem item;
    item.command = command;
    item.text = std::move(text);
    m_items.push_back(std::move(item));
    return *this;
}

Menu& Menu::AddSeparator()
{
    MenuItem item;
    item.kind = MenuItem::Kind::Separator;
    m_items.push_back(std::move(item));
    return *this;
}

Menu& Menu::AddPopup(std::string text, Menu submenu)
{
    MenuItem item;
    item.kind = MenuItem::Kind::Popup;
    item.text = std::move(text);
    item.submenu = std::move(submenu);
    m_items.push_back(std::move(item));
    return *this;
}

Menu& Menu::AddPicture(int command, std::uint32_t data)
{
    MenuItem item;
    item.kind = MenuItem::Kind::Picture;
    item.command = command;
    item.data = data;
    m_items.push_back(std::move(item));
    return *this;
}

int Menu::Count() const
{
    return static_cast<int>(m_items.size());
}
MenuItem& Menu::Item(int position)
{
    // A position out of range throws; a negative one becomes a huge index and throws as well.
    return m_items.at(static_cast<std::size_t>(position));
}
const MenuItem& Menu::Item(int position) const
{
    return m_items.at(static_cast<std::size_t>(position));
}

bool Menu::SetItem(int position, std::string text, int command)
{
    if (position < 0 || position >= Count())
        return false;
    m_items[static_cast<std::size_t>(position)].text = std::move(text);
    m_items[static_cast<std::size_t>(position)].command = command;
    return true;
}

MenuItem* Menu::FindCommand(int command)
{
    // A pop-up is searched but its own command is not compared, and separators are skipped, so
    // their default 0 cannot match. The pointer holds only until items are added to that menu.
    for (MenuItem& item : m_items) {
        if (item.kind == MenuItem::Kind::Popup) {
            if (MenuItem* found = item.submenu.FindCommand(command))
                return found;
        } else if (item.kind != MenuItem::Kind::Separator && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

// "&Save && E&xit" becomes "Save & Exit". A lone mark at the very end is dropped.
std::string MenuLabel(std::string_view text)
{
    std::string label;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                label += '&';
                ++i;
            }
            continue;
        }
        label += text[i];
    }
    return label;
}

} // namespace ui
