/*
 * Draws the two soft keys of the bar and turns pen taps on them into commands or menus. KeyRect is
 * the one source of the layout: painting, hit testing and menu placement all read it, so they
 * agree. A pen-down keeps the key in m_pressed and repaints; the pen-up clears it and, when still
 * over the same key, queues Press, which sends the item's command to the owner or opens its
 * submenu.
 */
#include "platform/ui/SoftKeyBar.h"

#include <wx/window.h>

#include "platform/ui/Painter.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"

namespace ui {
namespace {

constexpr gdi::Colour kBarColour{32, 40, 64};
constexpr gdi::Colour kPressedColour{70, 90, 140};
constexpr gdi::Colour kLabelColour{255, 255, 255};
constexpr gdi::Colour kDividerColour{90, 100, 130};

// The device's menu bar never takes the keyboard focus: a tap on a soft key leaves typing where it
// was, and the menu it opens gives the focus back there when it closes.
class KeyBarWindow : public wxWindow {
public:
    using wxWindow::wxWindow;
    bool AcceptsFocus() const override { return false; }
};

} // namespace

bool SoftKeyBar::CreateOn(wxWindow* screen, const gdi::Rect& rect)
{
    if (!screen || Exists())
        return false;
    // In wxWidgets a parent window deletes its children, so nothing here frees the new window.
    auto* native = new KeyBarWindow(screen, wxID_ANY, detail::ToWx(rect.TopLeft()),
                                    detail::ToWx(rect.GetSize()), wxBORDER_NONE);
    Attach(native, true);
    return true;
}

void SoftKeyBar::SetMenu(Menu menu, bool showInputPanelButton)
{
    m_menu = std::move(menu);
    m_inputPanelButton = showInputPanelButton;
    // A key held down belonged to the old menu; without this the coming pen-up would press an item
    // of the new one.
    m_pressed = -1;
    Invalidate();
}

std::string SoftKeyBar::KeyLabel(int key) const
{
    if (key < 0 || key >= m_menu.Count() || key > 1)
        return {};
    return MenuLabel(m_menu.Item(key).text);
}

// Both keys get the same width and the middle takes the rest, an odd pixel included. With the
// button shown, a bar 480 wide and 52 high has a middle of 78 and a half of 201, so the keys span
// 0 to 201 and 279 to 480.
gdi::Rect SoftKeyBar::KeyRect(int key) const
{
    gdi::Size size = ClientSize();
    // The input panel's button takes the middle when shown.
    int middle = m_inputPanelButton ? size.height * 3 / 2 : 0;
    int half = (size.width - middle) / 2;
    if (key == 0)
        return {0, 0, half, size.height};
    if (key == 1)
        return {size.width - half, 0, size.width, size.height};
    return {};
}

// A side without a menu item is no key: with a single item, a tap on the right half gives -1.
int SoftKeyBar::KeyAt(gdi::Point p) const
{
    for (int key = 0; key < 2; ++key)
        if (KeyRect(key).Contains(p) && key < m_menu.Count())
            return key;
    return -1;
}

void SoftKeyBar::Press(int key)
{
    // A queued press runs after its tap, when the menu may have been replaced, so the key is
    // checked again.
    if (key < 0 || key > 1 || key >= m_menu.Count())
        return;
    MenuItem& item = m_menu.Item(key);
    if (!item.enabled)
        return;
    if (item.kind == MenuItem::Kind::Popup) {
        // The menu is anchored in screen coordinates at the key's top outer corner: the left one
        // lines up with the key's left edge, the right one with its right edge.
        gdi::Rect keyOnScreen = KeyRect(key).Offset(ClientToScreen({0, 0}));
        if (key == 0)
            TrackPopupMenu(item.submenu, {keyOnScreen.left, keyOnScreen.top}, HorizontalAlign::Left,
                           VerticalAlign::Bottom, m_owner, key);
        else
            TrackPopupMenu(item.submenu, {keyOnScreen.right, keyOnScreen.top},
                           HorizontalAlign::Right, VerticalAlign::Bottom, m_owner, key);
        return;
    }
    if (item.kind == MenuItem::Kind::Command)
        m_owner.OnCommand(item.command);
}

void SoftKeyBar::OnPaint(Painter& painter)
{
    gdi::Size size = ClientSize();
    int dpi = CurrentScreenProfile().dpi;
    painter.FillRect({0, 0, size.width, size.height}, kBarColour);
    for (int key = 0; key < 2; ++key) {
        gdi::Rect r = KeyRect(key);
        if (key == m_pressed)
            painter.FillRect(r, kPressedColour);
        painter.DrawText(KeyLabel(key), r, TextAlign::Center, kLabelColour,
                         gdi::ScaleToDpi(13, dpi), true);
    }
    if (m_inputPanelButton) {
        gdi::Rect left = KeyRect(0), right = KeyRect(1);
        gdi::Rect button{left.right, 0, right.left, size.height};
        int inset = size.height / 4;
        painter.FrameRect({button.left + inset, inset, button.right - inset, size.height - inset},
                          kLabelColour);
    } else {
        painter.FillRect({size.width / 2, size.height / 4, size.width / 2 + 1, size.height * 3 / 4},
                         kDividerColour);
    }
}

void SoftKeyBar::OnPenDown(gdi::Point p)
{
    m_pressed = KeyAt(p);
    Invalidate();
}

void SoftKeyBar::OnPenUp(gdi::Point p)
{
    int key = m_pressed;
    m_pressed = -1;
    Invalidate();
    // Sliding off the key before lifting the pen cancels the tap. Press waits until the pen event
    // is done, as it may open a menu or run a command of the owner.
    if (key >= 0 && key == KeyAt(p))
        detail::RunLater(Handle(),
                         [key](Window& bar) { static_cast<SoftKeyBar&>(bar).Press(key); });
}

} // namespace ui
