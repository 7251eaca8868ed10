#include "platform/ui/Window.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <set>
#include <unordered_map>

#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TopLevelWindow.h"
#include "platform/ui/Stylus.h"
#include "platform/ui/Toolkit.h"

namespace ui {
namespace {

// Made on first use, so it is ready for a Window constructed during static initialisation. The
// Window constructor adds the entry and the destructor erases it.
std::unordered_map<WindowHandle, Window*>& LiveWindows()
{
    static std::unordered_map<WindowHandle, Window*> windows;
    return windows;
}

// Ordered by handle, so a walk goes from the oldest window to the newest; BringTopLevelsToFront
// relies on this.
std::set<WindowHandle>& TopLevels()
{
    static std::set<WindowHandle> handles;
    return handles;
}

// Counts up and takes no number back, so a stale handle finds nothing instead of a newer window.
WindowHandle NextHandle()
{
    static WindowHandle next = 0;
    return ++next;
}

void DeliverPosted()
{
    while (auto entry = PostedMessages().TakeNext()) {
        // Looked up for each entry, since an earlier message in the same run may have destroyed
        // the target.
        if (Window* target = Window::FromHandle(entry->target))
            target->Send(entry->message);
    }
}

// Motion hints and motion compression would each merge the positions a fast stroke passes through
// into one. The window must exist on the display (it does from the first pen-down on).
void KeepEveryMotion(wxWindow& native)
{
    auto keep = [](GdkWindow* window) {
        if (!window)
            return;
        gdk_window_set_event_compression(window, FALSE);
        // The mask is read and written back with just the hint bit cleared, so the other events
        // the toolkit selected keep coming.
        gdk_window_set_events(window, static_cast<GdkEventMask>(gdk_window_get_events(window) &
                                                                ~GDK_POINTER_MOTION_HINT_MASK));
    };
    // The drawing window and the widget's own window may differ, so both are set. Either can be
    // null while the widget is not yet realised.
    keep(native.GTKGetDrawingWindow());
    if (GtkWidget* widget = native.GetHandle())
        keep(gtk_widget_get_window(widget));
}

} // namespace

// ---- commands ----

bool CommandTarget::OnCommand(int id)
{
    // A handler for the single id wins over ranges, and of overlapping ranges the one mapped first
    // wins. With 150 mapped alone and a range from 100 to 199, id 150 takes the single handler and
    // 151 the range.
    if (auto it = m_commands.find(id); it != m_commands.end()) {
        it->second();
        return true;
    }
    for (const Range& range : m_ranges) {
        if (id >= range.first && id <= range.last) {
            range.handler(id);
            return true;
        }
    }
    return false;
}

void CommandTarget::MapCommand(int id, std::function<void()> handler)
{
    // Mapping an id again replaces its handler, whereas ranges add up.
    m_commands[id] = std::move(handler);
}

void CommandTarget::MapCommandRange(int first, int last, std::function<void(int)> handler)
{
    m_ranges.push_back({first, last, std::move(handler)});
}

// ---- the focus across modal loops ----

WindowHandle ModalScope::FocusedWindow()
{
    for (wxWindow* native = wxWindow::FindFocus(); native; native = native->GetParent()) {
        for (const auto& [handle, window] : LiveWindows())
            if (detail::Access::Native(*window) == native)
                return handle;
        if (native->IsTopLevel())
            break;
    }
    return 0;
}

void ModalScope::GiveFocusBack(WindowHandle handle)
{
    auto giveBack = [](Window& window) {
        if (!window.IsVisible() || !window.IsEnabled() || window.HasFocus())
            return;
        // A window the loop opened (a recorder, another dialog) keeps the focus it has.
        if (wxWindow* focus = wxWindow::FindFocus()) {
            wxWindow* holder = wxGetTopLevelParent(focus);
            if (holder && holder->IsShown() && holder != detail::ScreenOf(window))
                return;
        }
        window.SetFocus();
    };
    Window* window = Window::FromHandle(handle);
    if (!window)
        return;
    giveBack(*window);
    // A closing top-level window hands the focus on once the display server has taken it away.
    detail::RunLater(handle, giveBack);
}

// ---- the queue ----

MessageQueue& PostedMessages()
{
    // The function given to the queue schedules DeliverPosted on the event loop; without an
    // application object it schedules nothing.
    static MessageQueue queue([] {
        if (wxTheApp)
            wxTheApp->CallAfter(&DeliverPosted);
    });
    return queue;
}

void PostTo(WindowHandle target, Message message)
{
    PostedMessages().Post(target, std::move(message));
}

void PostFromAnyThread(WindowHandle target, MessageId id, std::int64_t wParam, std::int64_t lParam)
{
    // The toolkit's queue of calls is the one part of it that other threads may use.
    if (wxTheApp)
        wxTheApp->CallAfter([target, id, wParam, lParam] {
            // Runs in the event loop's thread. Just the id and the two numbers cross over, and the
            // last member stays null.
            PostTo(target, {id, wParam, lParam, nullptr});
        });
}

void Broadcast(Message& message)
{
    // A copy, because a handler may open or close top-level windows.
    std::vector<WindowHandle> targets(TopLevels().begin(), TopLevels().end());
    // A window closed by an earlier handler is passed over, and one opened meanwhile is not in the
    // copy. The targets share one Message object, so what one handler changes in it the next one
    // sees.
    for (WindowHandle handle : targets) {
        if (Window* window = Window::FromHandle(handle))
            window->Send(message);
    }
}

namespace detail {

void RunLater(WindowHandle handle, std::function<void(Window&)> action)
{
    // Without an application object there is no event loop to run the action, and it is dropped.
    if (!wxTheApp)
        return;
    wxTheApp->CallAfter([handle, action = std::move(action)] {
        if (Window* window = Window::FromHandle(handle))
            action(*window);
    });
}

void AddTopLevel(WindowHandle handle)
{
    TopLevels().insert(handle);
}
void RemoveTopLevel(WindowHandle handle)
{
    // Erasing an absent handle does nothing, so DestroyScreen and the Window destructor can both
    // call this.
    TopLevels().erase(handle);
}

void BringTopLevelsToFront()
{
    // Handles grow with each window made: a dialog comes after the frame it was opened over. The
    // toolkit's raise also hands the window the focus, at the display server's present time.
    for (WindowHandle handle : TopLevels()) {
        Window* window = Window::FromHandle(handle);
        auto* screen = window ? dynamic_cast<wxTopLevelWindow*>(ScreenOf(*window)) : nullptr;
        if (screen && screen->IsShown())
            screen->Raise();
    }
}

void FitTopLevelsToScreen()
{
    // A copy, because resizing runs window code that may open or close top-level windows during
    // the walk.
    std::vector<WindowHandle> targets(TopLevels().begin(), TopLevels().end());
    for (WindowHandle handle : targets) {
        if (auto* window = dynamic_cast<TopLevelWindow*>(Window::FromHandle(handle)))
            window->FitScreen();
    }
}

void PostToTopLevels(const Message& message)
{
    for (WindowHandle handle : TopLevels())
        PostedMessages().PostFromOtherProcess(
            handle, Message{message.id, message.wParam, message.lParam, nullptr});
}

namespace {

// The toolkit gives the focus to a window that is pressed unless it refuses the focus.
class BarWindow : public wxWindow {
public:
    BarWindow(wxWindow* screen, const gdi::Rect& rect)
        : wxWindow(screen, wxID_ANY, ToWx(rect.TopLeft()), ToWx(rect.GetSize()), wxBORDER_NONE)
    {
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

} // namespace

wxWindow* NewBarWindow(wxWindow* screen, const gdi::Rect& rect)
{
    return new BarWindow(screen, rect);
}

wxWindow* ScreenOf(const Window& window)
{
    wxWindow* native = Access::Native(window);
    return native ? wxGetTopLevelParent(native) : nullptr;
}

void UseSolidScrollBars(wxWindow& scrolling)
{
    GtkWidget* widget = scrolling.GetHandle();
    if (!widget || !GTK_IS_SCROLLED_WINDOW(widget))
        return;
    auto* scrolled = GTK_SCROLLED_WINDOW(widget);
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
    // A list of one and a half rows still has a trough to tap beside a short thumb.
    static GtkCssProvider* shortThumb = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider,
                                        "scrollbar slider { min-width: 6px; min-height: 6px; }"
                                        "scrollbar.vertical slider { min-height: 12px; }"
                                        "scrollbar.horizontal slider { min-width: 12px; }",
                                        -1, nullptr);
        return provider;
    }();
    for (GtkWidget* bar : {gtk_scrolled_window_get_vscrollbar(scrolled),
                           gtk_scrolled_window_get_hscrollbar(scrolled)})
        if (bar)
            gtk_style_context_add_provider(gtk_widget_get_style_context(bar),
                                           GTK_STYLE_PROVIDER(shortThumb),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

int PointsToPixels(int points, int dpi)
{
    // Adding half of 72 rounds to the nearest pixel: 8 points at 96 dpi are 768 / 72 = 10.67, and
    // (768 + 36) / 72 gives 11.
    return (points * dpi + 36) / 72;
}

wxFont DeviceFont(int pixelHeight, bool bold, bool condensed)
{
    wxFontInfo info(wxSize(0, pixelHeight));
    info.FaceName(condensed ? "DejaVu Sans Condensed" : "DejaVu Sans").Family(wxFONTFAMILY_SWISS);
    if (bold)
        info.Bold();
    return wxFont(info);
}

Key KeyFromToolkit(int code)
{
    // Keypad keys give the same value as their main counterparts. The rest become Key::Other, and
    // the key handlers tell them apart by the raw code passed alongside.
    switch (code) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return Key::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return Key::Down;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return Key::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return Key::Right;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return Key::PageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return Key::PageDown;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return Key::Enter;
    case WXK_ESCAPE:
        return Key::Escape;
    case WXK_BACK:
        return Key::Back;
    case WXK_TAB:
        return Key::Tab;
    default:
        return Key::Other;
    }
}

// ---- the bridge ----

WindowBridge::WindowBridge(Window& owner, wxWindow& native, bool canvas)
    : m_owner(&owner), m_native(&native)
{
    native.Bind(wxEVT_DESTROY, &WindowBridge::OnDestroyEvent, this);
    native.Bind(wxEVT_SIZE, &WindowBridge::OnSizeEvent, this);
    native.Bind(wxEVT_SET_FOCUS, &WindowBridge::OnFocus, this);
    native.Bind(wxEVT_KILL_FOCUS, &WindowBridge::OnLostFocus, this);
    // Bound on the bridge itself, because StartTimer makes the timers with the bridge as their
    // owner.
    Bind(wxEVT_TIMER, &WindowBridge::OnTimerEvent, this);
    if (!canvas)
        return;
    native.Bind(wxEVT_PAINT, &WindowBridge::OnPaintEvent, this);
    native.Bind(wxEVT_LEFT_DOWN, &WindowBridge::OnLeftDown, this);
    native.Bind(wxEVT_LEFT_DCLICK, &WindowBridge::OnLeftDouble, this);
    native.Bind(wxEVT_LEFT_UP, &WindowBridge::OnLeftUp, this);
    native.Bind(wxEVT_MOTION, &WindowBridge::OnMotion, this);
    native.Bind(wxEVT_MOUSE_CAPTURE_LOST, &WindowBridge::OnCaptureLost, this);
    native.Bind(wxEVT_KEY_DOWN, &WindowBridge::OnKey, this);
    native.Bind(wxEVT_KEY_UP, &WindowBridge::OnKeyRelease, this);
}

WindowBridge::~WindowBridge()
{
    PenWentUp();
    if (m_moveSource != 0)
        g_source_remove(m_moveSource);
}

void WindowBridge::Detach()
{
    PenWentUp();
    m_owner = nullptr;
    // Stopped, not deleted: a timer may be detached from inside its own notification.
    for (auto& [id, timer] : m_timers)
        timer->Stop();
}

void WindowBridge::OnPaintEvent(wxPaintEvent&)
{
    // The toolkit wants a paint DC made in every paint handler, so this comes before the test of
    // the owner.
    wxPaintDC dc(m_native);
    if (!m_owner)
        return;
    // A press grabs the pen with the event mask the window has at that moment, so the mask must be
    // right before the first press: a window painted is on the display and can be pressed.
    KeepEveryMotion(*m_native);
    Painter painter(dc, FromWx(m_native->GetUpdateRegion().GetBox()));
    m_owner->OnPaint(painter);
}

void WindowBridge::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (!m_owner)
        return;
    KeepEveryMotion(*m_native);
    PenWentDown();
    Stylus().Clear();
    m_owner->OnPenDown(FromWx(event.GetPosition()));
}

void WindowBridge::OnLeftDouble(wxMouseEvent& event)
{
    event.Skip();
    if (!m_owner)
        return;
    // The second press of a double click comes only as this event: the pen is down as for any press.
    KeepEveryMotion(*m_native);
    PenWentDown();
    Stylus().Clear();
    m_owner->OnPenDoubleTap(FromWx(event.GetPosition()));
}

void WindowBridge::PenWentDown()
{
    m_penDown = true;
    m_penOrigin = FromWx(m_native->ClientToScreen(wxPoint(0, 0)));
    SetPenWindow(this);
}

void WindowBridge::PenWentUp()
{
    if (!m_penDown)
        return;
    m_penDown = false;
    SetPenWindow(nullptr);
}

void WindowBridge::TakeMotion(gdi::Point screen, bool moreWaiting)
{
    if (!m_owner)
        return;
    Stylus().Record({screen.x * 4, screen.y * 4});
    m_lastMoveClient = {screen.x - m_penOrigin.x, screen.y - m_penOrigin.y};
    if (!moreWaiting || Stylus().BatchFull())
        DeliverPendingMove();
    else
        DeliverMoveSoon();
}

void WindowBridge::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    PenWentUp();
    if (!m_owner)
        return;
    DeliverPendingMove();
    if (!m_owner)
        return;
    m_owner->OnPenUp(FromWx(event.GetPosition()));
    m_penCaptured = false;
    Stylus().Clear();
}

void WindowBridge::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (!m_owner || !(m_penDown || m_native->HasCapture()))
        return;
    wxPoint screen = m_native->ClientToScreen(event.GetPosition());
    Stylus().Record({screen.x * 4, screen.y * 4});
    m_lastMoveClient = FromWx(event.GetPosition());
    if (Stylus().BatchFull()) {
        DeliverPendingMove();
    } else {
        DeliverMoveSoon();
    }
}

void WindowBridge::DeliverMoveSoon()
{
    if (m_moveSource != 0)
        return;
    // Once the events waiting now are handled, and before the toolkit redraws: the toolkit holds a
    // motion back until its next frame and redraws that frame straight after it (on a scrolled view
    // the whole window, for the scroll bars), so the ink would otherwise wait behind that redraw.
    m_moveSource = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer bridge) -> gboolean {
            auto* self = static_cast<WindowBridge*>(bridge);
            self->m_moveSource = 0;
            self->DeliverPendingMove();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void WindowBridge::DeliverPendingMove()
{
    // On a direct call the waiting pass is cancelled, as its moves are handed over now.
    if (m_moveSource != 0) {
        g_source_remove(m_moveSource);
        m_moveSource = 0;
    }
    // The point TakeMove fills in is not used; the owner gets the latest client position noted by
    // OnMotion, one call for the whole batch.
    gdi::Point ignored;
    if (!m_owner || !Stylus().TakeMove(ignored))
        return;
    m_owner->OnPenMove(m_lastMoveClient);
}

void WindowBridge::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    PenWentUp();
    m_penCaptured = false;
    if (!m_owner)
        return;
    Stylus().Clear();
    m_owner->OnPenCaptureLost();
}

void WindowBridge::OnKey(wxKeyEvent& event)
{
    // A key the owner handles stops here; an unhandled one goes on to the toolkit, which may turn
    // it into a character event.
    if (!m_owner || !m_owner->OnKeyDown(KeyFromToolkit(event.GetKeyCode()), event.GetKeyCode()))
        event.Skip();
}

void WindowBridge::OnKeyRelease(wxKeyEvent& event)
{
    if (!m_owner || !m_owner->OnKeyUp(KeyFromToolkit(event.GetKeyCode()), event.GetKeyCode()))
        event.Skip();
}

void WindowBridge::OnSizeEvent(wxSizeEvent& event)
{
    event.Skip();
    // The client size is asked for anew, because the event carries the size of the whole window,
    // scroll bars included.
    if (m_owner)
        m_owner->OnSize(m_owner->ClientSize());
}

void WindowBridge::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_owner)
        m_owner->OnFocusChange(true);
}

void WindowBridge::OnLostFocus(wxFocusEvent& event)
{
    event.Skip();
    if (m_owner)
        m_owner->OnFocusChange(false);
}

void WindowBridge::OnDestroyEvent(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events of child windows travel up to their parents, so a child's end must not be
    // taken for this window's.
    if (event.GetEventObject() != m_native || !m_owner)
        return;
    m_owner->NativeGone();
}

void WindowBridge::OnTimerEvent(wxTimerEvent& event)
{
    if (m_owner)
        m_owner->OnTimer(event.GetId());
}

} // namespace detail

// ---- windows ----

Window::Window() : m_handle(NextHandle())
{
    LiveWindows()[m_handle] = this;
}

Window::~Window()
{
    // Out of the registry first, so a lookup during the rest of the teardown does not reach a
    // half-destroyed object.
    LiveWindows().erase(m_handle);
    detail::RemoveTopLevel(m_handle);
    PostedMessages().DropFor(m_handle);
    Window::DestroyWindow();
}

Window* Window::FromHandle(WindowHandle handle)
{
    auto it = LiveWindows().find(handle);
    return it == LiveWindows().end() ? nullptr : it->second;
}

void Window::Attach(wxWindow* native, bool canvas)
{
    m_native = native;
    if (!native)
        return;
    m_bridge = std::make_unique<detail::WindowBridge>(*this, *native, canvas);
    if (canvas) {
        // Tells the toolkit that the paint handler covers the background itself, which avoids an
        // erase, and so a flicker, before each paint.
        native->SetBackgroundStyle(wxBG_STYLE_PAINT);
        KeepEveryMotion(*native);
    }
}

// The toolkit destroyed the native window, for instance along with its parent. The object lives on
// without one, and calls such as Show then do nothing.
void Window::NativeGone()
{
    m_native = nullptr;
    if (!m_bridge)
        return;
    m_bridge->Detach();
    // The bridge is inside one of its own handlers now; it goes once the event is done.
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(m_bridge.release());
}

void Window::DestroyWindow()
{
    if (m_bridge) {
        // Detached before the native window goes, so its destroy event finds no owner and does not
        // lead to NativeGone. Deletion waits for the event loop, since a handler of this bridge
        // may be running; with no application object it happens now.
        m_bridge->Detach();
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(m_bridge.release());
        else
            m_bridge.reset();
    }
    wxWindow* native = m_native;
    m_native = nullptr;
    if (native)
        native->Destroy();
}

bool Window::CreateChild(Window& parent, const gdi::Rect& rect, bool visible)
{
    // The parent names the window that holds its children, which for a top-level window is the
    // content area and not the screen.
    wxWindow* host = parent.ChildParent();
    if (!host || Exists())
        return false;
    // wxWANTS_CHARS brings keys such as Tab and Enter to the window instead of leaving them to
    // dialog navigation.
    auto* native =
        new wxWindow(host, wxID_ANY, detail::ToWx(rect.TopLeft()), detail::ToWx(rect.GetSize()),
                     wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    if (!visible)
        native->Hide();
    Attach(native, true);
    return true;
}

gdi::Size Window::ClientSize() const
{
    // Without a native window the size and rectangle queries return default values, and the two
    // point conversions return the point unchanged.
    return m_native ? detail::FromWx(m_native->GetClientSize()) : gdi::Size{};
}

gdi::Rect Window::ScreenRect() const
{
    return m_native ? detail::FromWx(m_native->GetScreenRect()) : gdi::Rect{};
}

gdi::Rect Window::RectInParent() const
{
    return m_native ? detail::FromWx(m_native->GetRect()) : gdi::Rect{};
}

void Window::Move(const gdi::Rect& inParent)
{
    if (m_native)
        m_native->SetSize(detail::ToWx(inParent));
}

gdi::Point Window::ClientToScreen(gdi::Point p) const
{
    if (m_bridge && m_bridge->PenIsDown())
        return {p.x + m_bridge->PenOrigin().x, p.y + m_bridge->PenOrigin().y};
    return m_native ? detail::FromWx(m_native->ClientToScreen(detail::ToWx(p))) : p;
}

gdi::Point Window::ScreenToClient(gdi::Point p) const
{
    return m_native ? detail::FromWx(m_native->ScreenToClient(detail::ToWx(p))) : p;
}

void Window::Show(bool visible)
{
    if (m_native)
        m_native->Show(visible);
}

bool Window::IsVisible() const
{
    return m_native && m_native->IsShown();
}

void Window::Enable(bool enabled)
{
    if (m_native)
        m_native->Enable(enabled);
}

bool Window::IsEnabled() const
{
    return m_native && m_native->IsEnabled();
}

void Window::SetFocus()
{
    if (m_native)
        m_native->SetFocus();
}

bool Window::HasFocus() const
{
    return m_native && m_native->HasFocus();
}

void Window::Invalidate()
{
    // Marks the area for a later paint event; UpdateNow makes a pending paint happen at once.
    if (m_native)
        m_native->Refresh(false);
}

void Window::Invalidate(const gdi::Rect& part)
{
    if (m_native && !part.IsEmpty())
        m_native->RefreshRect(detail::ToWx(part), false);
}

void Window::UpdateNow()
{
    if (m_native)
        m_native->Update();
}

void Window::PaintNow(const gdi::Rect& part)
{
    if (!m_native || !m_native->IsShownOnScreen())
        return;
    const gdi::Rect clip = part.Intersect(ClientRect());
    if (clip.IsEmpty())
        return;
    {
        wxClientDC dc(m_native);
        dc.SetClippingRegion(detail::ToWx(clip));
        Painter painter(dc, clip);
        OnPaint(painter);
    }
    gdk_display_flush(gdk_display_get_default());
}

void Window::CapturePen()
{
    if (!m_native || !m_bridge)
        return;
    // While the pen is down the display server already sends this window every move; the toolkit's
    // own capture would turn them into hints and lose the positions in between.
    if (m_bridge->PenIsDown()) {
        m_bridge->m_penCaptured = true;
        return;
    }
    // The toolkit stacks captures and each needs its own release, so a second one is not taken.
    if (!m_native->HasCapture())
        m_native->CaptureMouse();
}

void Window::ReleasePen()
{
    if (m_bridge)
        m_bridge->m_penCaptured = false;
    // Releasing a capture that is not held is an error to the toolkit, hence the test.
    if (m_native && m_native->HasCapture())
        m_native->ReleaseMouse();
}

bool Window::HasPenCapture() const
{
    return m_native && ((m_bridge && m_bridge->m_penCaptured) || m_native->HasCapture());
}

bool Window::StartTimer(int id, int intervalMs)
{
    if (!m_bridge || intervalMs <= 0)
        return false;
    auto& timers = m_bridge->Timers();
    // A new id yields an empty entry that is filled below; a known id reuses its timer, so
    // starting it again just applies the new interval.
    auto& timer = timers[id];
    if (!timer)
        timer = std::make_unique<wxTimer>(m_bridge.get(), id);
    return timer->Start(intervalMs, wxTIMER_CONTINUOUS);
}

bool Window::StopTimer(int id)
{
    if (!m_bridge)
        return false;
    auto& timers = m_bridge->Timers();
    auto it = timers.find(id);
    if (it == timers.end() || !it->second->IsRunning())
        return false;
    // Kept for a later start: the timer may be stopped from inside its own notification.
    it->second->Stop();
    return true;
}

bool Window::IsTimerRunning(int id) const
{
    if (!m_bridge)
        return false;
    auto& timers = m_bridge->Timers();
    auto it = timers.find(id);
    return it != timers.end() && it->second->IsRunning();
}

std::int64_t Window::Send(Message& message)
{
    auto it = m_messageHandlers.find(message.id);
    if (it != m_messageHandlers.end())
        return it->second(message);
    return m_otherMessages ? m_otherMessages(message) : 0;
}

void Window::Post(Message message)
{
    PostTo(m_handle, std::move(message));
}

void Window::MapMessage(MessageId id, std::function<std::int64_t(Message&)> handler)
{
    m_messageHandlers[id] = std::move(handler);
}

void Window::MapOtherMessages(std::function<std::int64_t(Message&)> handler)
{
    m_otherMessages = std::move(handler);
}

void Window::MapNotification(int controlId, Notification what, std::function<void()> handler)
{
    m_notifications[{controlId, what}] = std::move(handler);
}

void Window::OnNotify(int controlId, Notification what)
{
    // A handler for this exact control and notification wins. Otherwise a click becomes the
    // command with the control's id, so control 5 runs OnCommand(5), and other notifications are
    // dropped.
    if (auto it = m_notifications.find({controlId, what}); it != m_notifications.end()) {
        it->second();
        return;
    }
    if (what == Notification::Clicked)
        OnCommand(controlId);
}

void Window::OnPaint(Painter& painter)
{
    // Clears the part being repainted to white; a class that draws over this background calls it
    // first, as the views do.
    painter.FillRect(painter.ClipBox(), gdi::Colour{255, 255, 255});
}

} // namespace ui
