// The soft-key bar at the bottom of a top-level window: its menu's first item is the left key and
// its second the right key. A plain item issues its command to the bar's window; a pop-up item opens
// its menu above the key (the window hears OnMenuPopup first, so it can relabel items). The input
// panel's button sits between the keys when the bar shows it: a tap raises the device's input panel
// when it is down and lowers it when it is up, and the keyboard focus stays where it was.
#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

class wxWindow;

namespace ui {

class SoftKeyBar : public Window {
public:
    // The key number of the input panel's button (0 and 1 are the soft keys).
    static constexpr int kInputPanelKey = 2;

    explicit SoftKeyBar(Window& owner) : m_owner(owner) {}

    void SetMenu(Menu menu, bool showInputPanelButton);
    Menu& GetMenu() { return m_menu; }
    bool ShowsInputPanelButton() const { return m_inputPanelButton; }
    // The label shown on key 0 (left) or 1 (right): empty when the menu has no such item.
    std::string KeyLabel(int key) const;
    // Where key 0, 1 or kInputPanelKey lies in the bar; empty for a key the bar does not show.
    gdi::Rect KeyRect(int key) const;
    // What a tap on the key does.
    void Press(int key);

    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    void OnPenUp(gdi::Point p) override;

    // Made by its top-level window on the screen, at rect.
    bool CreateOn(wxWindow* screen, const gdi::Rect& rect);

private:
    int KeyAt(gdi::Point p) const;

    Window& m_owner;
    Menu m_menu;
    bool m_inputPanelButton = false;
    int m_pressed = -1;
};

} // namespace ui
