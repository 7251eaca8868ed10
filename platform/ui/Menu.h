// Menus as data: the items of a soft-key bar, a pop-up or a sub-menu, each a command with its text,
// a separator, a sub-menu, or a picture drawn by the menu's owner. A menu is a plain value: bars and
// pop-ups take their own copy, which the owner may relabel before it opens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct MenuItem;

class Menu {
public:
    Menu();
    Menu(const Menu&);
    Menu(Menu&&) noexcept;
    Menu& operator=(const Menu&);
    Menu& operator=(Menu&&) noexcept;
    ~Menu();

    Menu& AddCommand(int command, std::string text);
    Menu& AddSeparator();
    Menu& AddPopup(std::string text, Menu submenu);
    // An item the owner measures and draws; `data` tells it what to draw.
    Menu& AddPicture(int command, std::uint32_t data);

    int Count() const;
    MenuItem& Item(int position);
    const MenuItem& Item(int position) const;
    // Replaces the text and command of the item at position; false when there is none.
    bool SetItem(int position, std::string text, int command);
    // The first item, searched depth-first, that issues command.
    MenuItem* FindCommand(int command);

private:
    std::vector<MenuItem> m_items;
};

struct MenuItem {
    enum class Kind { Command, Separator, Popup, Picture };
    Kind kind = Kind::Command;
    int command = 0;
    std::string text; // "&" marks the access letter; "&&" stands for "&"
    std::uint32_t data = 0;
    bool checked = false;
    bool enabled = true;
    Menu submenu; // Popup only
};

// The text as shown: access marks removed.
std::string MenuLabel(std::string_view text);

} // namespace ui
