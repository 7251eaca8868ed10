/*
 * Runs a pop-up menu as a nested event loop and returns the command chosen, or 0. TrackPopupMenu
 * lets the owner adjust the menu, opens the first Panel and runs a Session, which keeps the open
 * levels as a stack with the outermost first. The innermost panel holds the pen and the focus, so
 * its handlers turn each point into screen coordinates and ask the session which level was hit. A
 * choice or a dismissal ends in Session::Finish, which stops the loop; the panels are then hidden
 * and destroyed before the owner receives the command.
 */
#include "platform/ui/PopupMenu.h"

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

constexpr gdi::Colour kWhite{255, 255, 255};
constexpr gdi::Colour kBlack{0, 0, 0};
constexpr gdi::Colour kGrey{128, 128, 128};
constexpr gdi::Colour kHighlight{0, 60, 140};

// Sizes in pixels for one screen density. itemHeight also serves as the height of each scroll
// strip, and arrowWidth is kept free on both sides of a label, for the tick and the sub-menu
// arrow.
struct Metrics {
    int font;
    int itemHeight;
    int separatorHeight;
    int margin;
    int arrowWidth;
    int minWidth;
};

Metrics MetricsFor(int dpi)
{
    return {gdi::ScaleToDpi(12, dpi), gdi::ScaleToDpi(18, dpi), gdi::ScaleToDpi(6, dpi),
            gdi::ScaleToDpi(6, dpi),  gdi::ScaleToDpi(10, dpi), gdi::ScaleToDpi(60, dpi)};
}

class Session;

// One open level of a pop-up: drawn and hit-tested in its own window on the owner's screen.
class Panel : public Window {
public:
    Panel(Session& session, Menu& menu, int level)
        : m_session(session), m_menu(menu), m_level(level)
    {
    }

    bool Open(wxWindow& screen, gdi::Point at, HorizontalAlign horizontal, VerticalAlign vertical,
              Window& owner);
    Menu& GetMenu() { return m_menu; }
    // Item index at a screen point; -1 for none (-2 and -3 for the scroll strips).
    int HitTest(gdi::Point screenPoint) const;
    // Empty for an item scrolled out of sight.
    gdi::Rect ItemScreenRect(int index) const;
    std::vector<gdi::Rect> ItemScreenRects() const;
    bool ContainsScreen(gdi::Point p) const { return ScreenRect().Contains(p); }
    void Highlight(int index);
    int Highlighted() const { return m_highlight; }
    // Moves the items in sight by a page, up (-1) or down (1).
    void ScrollItems(int direction);

    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    void OnPenMove(gdi::Point p) override;
    void OnPenUp(gdi::Point p) override;
    void OnPenCaptureLost() override;
    bool OnKeyDown(Key key, int code) override;

private:
    int ItemHeight(int index) const { return m_heights[static_cast<std::size_t>(index)]; }
    // Client rectangle of item index as laid out now (empty when scrolled out of sight).
    gdi::Rect ItemRect(int index) const;
    bool Scrolls() const { return m_contentHeight > m_visibleHeight; }
    int ItemsInSight() const;
    int LastFirstItem() const;

    Session& m_session;
    // A reference, not a copy: for a sub-menu it points into an item of the parent panel's menu,
    // so neither menu may gain or lose items while this level is open.
    Menu& m_menu;
    // Equals the panel's index in the session's stack, which holds because levels are added and
    // removed only at the end.
    int m_level;
    Metrics m_metrics{};
    // One height per item, appended by Open. Open also adds to m_contentHeight, so it may run only
    // once for a panel.
    std::vector<int> m_heights;
    int m_width = 0;
    // Height of all items plus the border; when it exceeds m_visibleHeight, the height of the
    // window, the panel shows scroll strips.
    int m_contentHeight = 0;
    int m_visibleHeight = 0;
    int m_firstItem = 0;
    // -1 while no item is highlighted.
    int m_highlight = -1;
    Window* m_owner = nullptr;
};

// One run of a pop-up: the stack of open levels, the loop that waits for the user, and the result.
// The first level is opened before Run; sub-menus are opened from event handlers while Run is
// waiting.
class Session {
public:
    explicit Session(Window& owner) : m_owner(owner) {}

    bool OpenLevel(Menu& menu, gdi::Point at, HorizontalAlign horizontal, VerticalAlign vertical)
    {
        wxWindow* screen = detail::ScreenOf(m_owner);
        if (!screen)
            return false;
        // The size before the push is the index the new panel will have.
        auto panel = std::make_unique<Panel>(*this, menu, static_cast<int>(m_panels.size()));
        if (!panel->Open(*screen, at, horizontal, vertical, m_owner))
            return false;
        m_panels.push_back(std::move(panel));
        // The capture moves only after the push, because a panel that loses it while innermost
        // ends the menu; by now the parent is no longer innermost.
        m_panels.back()->CapturePen();
        m_panels.back()->SetFocus();
        return true;
    }

    // Closes the levels deeper than level and gives the pen and focus to the one left on top. With
    // three panels open, 0 leaves the first and -1 closes all of them.
    void CloseAbove(int level)
    {
        // Closed levels are only hidden: this may run inside one of their own event handlers.
        while (static_cast<int>(m_panels.size()) > level + 1) {
            m_panels.back()->ReleasePen();
            m_panels.back()->Show(false);
            m_closed.push_back(std::move(m_panels.back()));
            m_panels.pop_back();
        }
        if (!m_panels.empty()) {
            m_panels.back()->CapturePen();
            m_panels.back()->SetFocus();
        }
    }

    // An item of the panel at level was chosen by the user.
    void Activate(int level, int index)
    {
        // Stays valid while levels come and go: the stack holds pointers to panels, and
        // CloseAbove(level) keeps this one.
        Panel& panel = *m_panels[static_cast<std::size_t>(level)];
        MenuItem& item = panel.GetMenu().Item(index);
        // A disabled item or a separator leaves the menu open and chooses nothing.
        if (!item.enabled || item.kind == MenuItem::Kind::Separator)
            return;
        if (item.kind == MenuItem::Kind::Popup) {
            // Closes a sub-menu already open from this panel, so the new one takes the next level.
            CloseAbove(level);
            panel.Highlight(index);
            // Called before OpenLevel measures the sub-menu, so changes the owner makes to it are
            // counted in its size.
            m_owner.OnMenuPopup(item.submenu, index);
            gdi::Rect row = panel.ItemScreenRect(index);
            gdi::Rect box = panel.ScreenRect();
            gdi::Rect screen = detail::FromWx(detail::ScreenOf(m_owner)->GetScreenRect());
            // The sub-menu's width is not known yet, so the parent's stands in for it. On a screen
            // ending at 480, a parent from 100 to 300 would need 500, so the sub-menu opens
            // leftwards with its right edge at 100.
            bool right = box.right + box.Width() <= screen.right;
            OpenLevel(item.submenu, {right ? box.right : box.left, row.top},
                      right ? HorizontalAlign::Left : HorizontalAlign::Right, VerticalAlign::Top);
            return;
        }
        Finish(item.command);
    }

    Panel* PanelAt(gdi::Point screenPoint)
    {
        // Innermost first, since a sub-menu may overlap its parent.
        for (auto it = m_panels.rbegin(); it != m_panels.rend(); ++it)
            if ((*it)->ContainsScreen(screenPoint))
                return it->get();
        return nullptr;
    }

    int LevelOf(const Panel& panel) const
    {
        for (std::size_t i = 0; i < m_panels.size(); ++i)
            if (m_panels[i].get() == &panel)
                return static_cast<int>(i);
        return -1;
    }

    // May be called before Run has a loop, for instance if the capture is lost while the first
    // level opens; m_done then makes Run skip the loop.
    void Finish(int command)
    {
        m_chosen = command;
        m_done = true;
        if (m_loop)
            m_loop->Exit(0);
    }

    int Run()
    {
        wxGUIEventLoop loop;
        m_loop = &loop;
        if (!m_done)
            loop.Run();
        // The loop is a local of this function, so a later Finish must not find its address.
        m_loop = nullptr;
        CloseAbove(-1);
        // The loop has returned, so no handler it dispatched to these panels is still running and
        // they can be destroyed.
        m_closed.clear();
        return m_chosen;
    }

    Panel* Innermost() { return m_panels.empty() ? nullptr : m_panels.back().get(); }

private:
    Window& m_owner;
    std::vector<std::unique_ptr<Panel>> m_panels;
    // Panels hidden by CloseAbove, kept alive until the loop has ended.
    std::vector<std::unique_ptr<Panel>> m_closed;
    wxGUIEventLoop* m_loop = nullptr;
    int m_chosen = 0;
    bool m_done = false;
};

// Sessions now running, the newest last. The pointers refer to locals of TrackPopupMenu, which
// adds and removes them right around Run.
std::vector<Session*>& Sessions()
{
    static std::vector<Session*> sessions;
    return sessions;
}

// Measures every item, settles the panel's size and place, and creates its toolkit window as a
// child of the screen window.
bool Panel::Open(wxWindow& screen, gdi::Point at, HorizontalAlign horizontal,
                 VerticalAlign vertical, Window& owner)
{
    m_owner = &owner;
    m_metrics = MetricsFor(CurrentScreenProfile().dpi);
    // The panel has no toolkit window yet, so text is measured with the screen's.
    wxClientDC measure(&screen);
    Painter measurer(measure, {});
    m_width = 0;
    for (int i = 0; i < m_menu.Count(); ++i) {
        const MenuItem& item = m_menu.Item(i);
        int height = m_metrics.itemHeight;
        int width = 0;
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            // A separator asks for no width; the other items decide how wide the panel is.
            height = m_metrics.separatorHeight;
            break;
        case MenuItem::Kind::Picture:
            // A size given by the owner is taken as it is; only the picture resource gets margins
            // and the usual item height as a minimum.
            if (auto size = owner.OnMeasureMenuItem(item)) {
                width = size->width;
                height = size->height;
            } else if (const gdi::Dib* picture =
                           Resources::FindPicture(static_cast<int>(item.data))) {
                width = picture->Width() + 2 * m_metrics.margin;
                height = std::max(height, picture->Height() + m_metrics.margin);
            }
            break;
        default:
            width = std::max(m_metrics.minWidth,
                             measurer.TextWidth(MenuLabel(item.text), m_metrics.font) +
                                 2 * m_metrics.margin + 2 * m_metrics.arrowWidth);
        }
        m_heights.push_back(height);
        // The 2 is a border pixel on each side.
        m_width = std::max(m_width, width + 2);
        m_contentHeight += height;
    }
    m_contentHeight += 2; // the border
    gdi::Rect screenRect = detail::FromWx(screen.GetScreenRect());
    int height = m_contentHeight;
    if (height > screenRect.GetSize().height) {
        // As many whole items as the screen holds between the two arrow strips.
        height = 2 + 2 * m_metrics.itemHeight;
        // On a screen 200 high with items of 30, ten items need 302. Counting starts at 62 for
        // border and strips, four items bring it to 182, and a fifth would reach 212, so the panel
        // is 182 high.
        for (int h : m_heights) {
            if (height + h > screenRect.GetSize().height)
                break;
            height += h;
        }
    }
    gdi::Rect placed = PlacePopup({m_width, height}, at, horizontal, vertical, screenRect);
    // Taken from the placed rectangle, which PlacePopup may have made lower than asked.
    m_visibleHeight = placed.Height();
    // Toolkit windows are placed in the screen window's client coordinates.
    wxPoint origin = screen.ScreenToClient(detail::ToWx(placed.TopLeft()));
    auto* native = new wxWindow(&screen, wxID_ANY, origin, detail::ToWx(placed.GetSize()),
                                wxBORDER_NONE | wxWANTS_CHARS);
    detail::Access::Attach(*this, native, true);
    // Above every other window of the screen, for drawing as well as for the pen.
    if (GtkWidget* widget = native->GetHandle()) {
        // A widget has no GdkWindow to raise until it is realized.
        gtk_widget_realize(widget);
        if (GdkWindow* window = gtk_widget_get_window(widget))
            gdk_window_raise(window);
    }
    return true;
}

// Lays items out from m_firstItem down, below the border and, when scrolling, the upper strip. In
// a panel 182 high with strips and items of 30, the first is at 31 to 61 and the fourth at 121 to
// 151; the fifth would pass 151, where the lower strip begins, and comes back empty. The index
// must be that of an existing item.
gdi::Rect Panel::ItemRect(int index) const
{
    int strip = Scrolls() ? m_metrics.itemHeight : 0;
    int y = 1 + strip;
    for (int i = m_firstItem; i < index; ++i)
        y += ItemHeight(i);
    if (index < m_firstItem)
        return {};
    gdi::Rect r{1, y, m_width - 1, y + ItemHeight(index)};
    if (r.bottom > m_visibleHeight - 1 - strip)
        return {};
    return r;
}

int Panel::HitTest(gdi::Point screenPoint) const
{
    gdi::Point p = ScreenToClient(screenPoint);
    if (!ClientRect().Contains(p))
        return -1;
    if (Scrolls()) {
        // The strips include the border pixel beside them, so with the same sizes y below 31
        // scrolls up and y from 151 scrolls down.
        if (p.y < 1 + m_metrics.itemHeight)
            return -2;
        if (p.y >= m_visibleHeight - 1 - m_metrics.itemHeight)
            return -3;
    }
    for (int i = m_firstItem; i < m_menu.Count(); ++i) {
        gdi::Rect r = ItemRect(i);
        // Items follow one another downwards, so after the first that does not fit none of the
        // rest can be hit.
        if (r.IsEmpty())
            break;
        if (r.Contains(p))
            return i;
    }
    return -1;
}

gdi::Rect Panel::ItemScreenRect(int index) const
{
    gdi::Rect r = ItemRect(index);
    if (r.IsEmpty())
        return r;
    return r.Offset(ClientToScreen({0, 0}));
}

std::vector<gdi::Rect> Panel::ItemScreenRects() const
{
    // Keeps an entry for hidden items too, so that a position here matches the same position in
    // the menu.
    std::vector<gdi::Rect> rects;
    for (int i = 0; i < m_menu.Count(); ++i)
        rects.push_back(ItemScreenRect(i));
    return rects;
}

void Panel::Highlight(int index)
{
    // Pen moves call this again and again over the same item; only a change repaints.
    if (m_highlight == index)
        return;
    m_highlight = index;
    Invalidate();
}

int Panel::ItemsInSight() const
{
    int count = 0;
    for (int i = m_firstItem; i < m_menu.Count() && !ItemRect(i).IsEmpty(); ++i)
        ++count;
    return count;
}

int Panel::LastFirstItem() const
{
    // The first item of the last page: the one from which the rest just fit between the strips.
    const int room = m_visibleHeight - 2 - 2 * m_metrics.itemHeight;
    int first = m_menu.Count();
    // Counts back from the last item while the rest still fit. With room for 120 and ten items of
    // 30, four fit and the result is 6.
    for (int used = 0; first > 0 && used + ItemHeight(first - 1) <= room; --first)
        used += ItemHeight(first - 1);
    // If even the last item is higher than the room, nothing was counted and first is still the
    // item count; the last item is used instead.
    return std::min(first, m_menu.Count() - 1);
}

void Panel::ScrollItems(int direction)
{
    // A page of the items in sight at a time; the last page ends with the last item.
    const int page = std::max(1, ItemsInSight());
    // With four items in sight and 6 as the last first item, scrolling down goes from 0 to 4 and
    // then to 6, not 8. A page is at least one item, so scrolling moves on even when none fits.
    m_firstItem = std::clamp(m_firstItem + direction * page, 0, std::max(0, LastFirstItem()));
    Invalidate();
}

void Panel::OnPaint(Painter& painter)
{
    gdi::Size size = ClientSize();
    painter.FillRect({0, 0, size.width, size.height}, kWhite);
    painter.FrameRect({0, 0, size.width, size.height}, kBlack);
    if (Scrolls()) {
        int strip = m_metrics.itemHeight;
        painter.DrawText("\u25B2", {1, 1, size.width - 1, 1 + strip}, TextAlign::Center, kBlack,
                         m_metrics.font);
        painter.DrawText("\u25BC", {1, size.height - 1 - strip, size.width - 1, size.height - 1},
                         TextAlign::Center, kBlack, m_metrics.font);
    }
    for (int i = m_firstItem; i < m_menu.Count(); ++i) {
        gdi::Rect r = ItemRect(i);
        if (r.IsEmpty())
            break;
        const MenuItem& item = m_menu.Item(i);
        bool selected = i == m_highlight;
        if (item.kind == MenuItem::Kind::Separator) {
            int mid = r.top + r.Height() / 2;
            painter.FillRect(
                {r.left + m_metrics.margin / 2, mid, r.right - m_metrics.margin / 2, mid + 1},
                kGrey);
            continue;
        }
        // The owner is asked first; when it returns false, the background and the picture resource
        // are drawn below.
        if (item.kind == MenuItem::Kind::Picture && m_owner &&
            m_owner->OnDrawMenuItem(painter, item, r, selected))
            continue;
        painter.FillRect(r, selected ? kHighlight : kWhite);
        if (item.kind == MenuItem::Kind::Picture) {
            // Not drawn by the owner: the picture resource named by the item's data, centred.
            if (const gdi::Dib* picture = Resources::FindPicture(static_cast<int>(item.data)))
                painter.DrawPixels(*picture, {0, 0, picture->Width(), picture->Height()},
                                   {r.left + (r.GetSize().width - picture->Width()) / 2,
                                    r.top + (r.GetSize().height - picture->Height()) / 2});
            continue;
        }
        // Disabled wins over selected: such an item keeps grey text even on the highlight.
        gdi::Colour text = !item.enabled ? kGrey : selected ? kWhite : kBlack;
        // The label starts after the column for the tick and ends before the one for the sub-menu
        // arrow, so texts line up whether or not an item has either.
        gdi::Rect label{r.left + m_metrics.margin + m_metrics.arrowWidth, r.top,
                        r.right - m_metrics.arrowWidth, r.bottom};
        if (item.checked)
            painter.DrawText("\u2713", {r.left + m_metrics.margin / 2, r.top, label.left, r.bottom},
                             TextAlign::Left, text, m_metrics.font);
        painter.DrawText(MenuLabel(item.text), label, TextAlign::Left, text, m_metrics.font);
        if (item.kind == MenuItem::Kind::Popup)
            painter.DrawText("\u25B8", {label.right, r.top, r.right, r.bottom}, TextAlign::Center,
                             text, m_metrics.font);
    }
}

// The panel holding the pen also gets presses outside itself, hence the search for the level under
// the point. A press outside all levels dismisses the menu. A sub-menu opens at once on the press,
// while other items are only highlighted and wait for the pen to lift.
void Panel::OnPenDown(gdi::Point p)
{
    gdi::Point screenPoint = ClientToScreen(p);
    Panel* target = m_session.PanelAt(screenPoint);
    if (!target) {
        m_session.Finish(0);
        return;
    }
    int index = target->HitTest(screenPoint);
    if (index == -2 || index == -3) {
        target->ScrollItems(index == -2 ? -1 : 1);
        return;
    }
    if (index < 0)
        return;
    // Pressing an item of an outer level first closes the levels opened from it.
    m_session.CloseAbove(m_session.LevelOf(*target));
    if (target->GetMenu().Item(index).kind == MenuItem::Kind::Popup) {
        m_session.Activate(m_session.LevelOf(*target), index);
        return;
    }
    target->Highlight(index);
}

void Panel::OnPenMove(gdi::Point p)
{
    gdi::Point screenPoint = ClientToScreen(p);
    Panel* target = m_session.PanelAt(screenPoint);
    // Only the innermost level follows the pen; sliding over a parent leaves its highlight on the
    // item whose sub-menu is open.
    if (target && target == m_session.Innermost()) {
        int index = target->HitTest(screenPoint);
        if (index >= 0 && target->GetMenu().Item(index).kind != MenuItem::Kind::Popup)
            target->Highlight(index);
    }
}

// Chooses an item only when the pen lifts on the one highlighted. Lifting outside the panels, on a
// strip or on a sub-menu item leaves the menu as it is.
void Panel::OnPenUp(gdi::Point p)
{
    gdi::Point screenPoint = ClientToScreen(p);
    Panel* target = m_session.PanelAt(screenPoint);
    if (!target)
        return;
    int index = target->HitTest(screenPoint);
    if (index >= 0 && index == target->Highlighted() &&
        target->GetMenu().Item(index).kind != MenuItem::Kind::Popup)
        m_session.Activate(m_session.LevelOf(*target), index);
}

void Panel::OnPenCaptureLost()
{
    // Capture moves between our own levels as sub-menus open and close; losing it to anyone else ends the menu.
    if (this == m_session.Innermost())
        m_session.Finish(0);
}

bool Panel::OnKeyDown(Key key, int)
{
    int count = m_menu.Count();
    // Moves the highlight past separators, wrapping at the ends: with five items, Down from 4
    // gives (4 + 1 + 5) % 5 = 0. The count limits the search, so a menu of separators alone cannot
    // loop forever. Disabled items can be highlighted, but Activate ignores them.
    auto step = [&](int direction) {
        int i = m_highlight;
        for (int n = 0; n < count; ++n) {
            i = (i + direction + count) % count;
            if (m_menu.Item(i).kind != MenuItem::Kind::Separator)
                break;
        }
        Highlight(i);
    };
    switch (key) {
    case Key::Up:
        step(-1);
        return true;
    case Key::Down:
        step(1);
        return true;
    case Key::Enter:
    case Key::Right:
        if (m_highlight >= 0)
            m_session.Activate(m_level, m_highlight);
        return true;
    case Key::Escape:
    case Key::Left:
        // On a sub-menu this closes the very panel whose handler is running, which works because
        // CloseAbove only hides it and keeps the object.
        if (m_level == 0)
            m_session.Finish(0);
        else
            m_session.CloseAbove(m_level - 1);
        return true;
    default:
        return false;
    }
}

} // namespace

gdi::Rect PlacePopup(gdi::Size menu, gdi::Point at, HorizontalAlign horizontal,
                     VerticalAlign vertical, const gdi::Rect& screen)
{
    // Cutting the size to the screen first keeps the upper bounds of the clamps below from falling
    // under the lower ones, which std::clamp does not allow.
    int width = std::min(menu.width, screen.GetSize().width);
    int height = std::min(menu.height, screen.GetSize().height);
    int x = at.x;
    if (horizontal == HorizontalAlign::Center)
        x = at.x - width / 2;
    if (horizontal == HorizontalAlign::Right)
        x = at.x - width;
    int y = at.y;
    if (vertical == VerticalAlign::Center)
        y = at.y - height / 2;
    if (vertical == VerticalAlign::Bottom)
        y = at.y - height;
    // Moves the pop-up back onto the screen: 200 wide at x 400 on a screen from 0 to 480 starts at
    // 280.
    x = std::clamp(x, screen.left, screen.right - width);
    y = std::clamp(y, screen.top, screen.bottom - height);
    return gdi::Rect::FromSize({x, y}, {width, height});
}

int TrackPopupMenu(Menu& menu, gdi::Point at, HorizontalAlign horizontal, VerticalAlign vertical,
                   Window& owner, int position)
{
    // An empty menu, an owner without a window or an ending program gives 0 at once, the same
    // result as a dismissal.
    if (menu.Count() == 0 || !owner.Exists() || ProgramIsEnding())
        return 0;
    // Lasts until the function returns, so the owner's OnCommand below still runs inside this
    // modal scope.
    ModalScope modal;
    // Comes before OpenLevel so that items the owner relabels or disables are measured and drawn
    // in their new state.
    owner.OnMenuPopup(menu, position);
    Session session(owner);
    if (!session.OpenLevel(menu, at, horizontal, vertical))
        return 0;
    Sessions().push_back(&session);
    int chosen = session.Run();
    Sessions().pop_back();
    // By now the panels are destroyed and the session is off the list, so the command may open
    // another menu. A dismissal, being 0, sends no command.
    if (chosen != 0)
        owner.OnCommand(chosen);
    return chosen;
}

std::vector<gdi::Rect> OpenPopupItemRects()
{
    if (Sessions().empty())
        return {};
    Panel* panel = Sessions().back()->Innermost();
    return panel ? panel->ItemScreenRects() : std::vector<gdi::Rect>{};
}

// Gives the texts of the innermost level as stored, access marks included, in the same order as
// OpenPopupItemRects.
std::vector<std::string> OpenPopupItemTexts()
{
    std::vector<std::string> texts;
    if (Sessions().empty())
        return texts;
    if (Panel* panel = Sessions().back()->Innermost()) {
        const Menu& menu = panel->GetMenu();
        for (int i = 0; i < menu.Count(); ++i)
            texts.push_back(menu.Item(i).text);
    }
    return texts;
}

void DismissOpenPopups()
{
    // Ends only the newest session, and only asks its loop to exit: the panels go once Run has
    // control again, after this call has returned.
    if (!Sessions().empty())
        Sessions().back()->Finish(0);
}

} // namespace ui
