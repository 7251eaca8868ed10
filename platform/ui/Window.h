// The base of every window of the user-interface layer: geometry, painting, pen and key input,
// timers by id, registered messages (send, post, broadcast) and command routing. A Window object owns
// its on-screen window; destroying the object takes the window, its timers and its queued messages
// with it, so nothing is ever delivered to a window that has gone. A window is never destroyed from
// inside one of its own input handlers: post a message, and destroy it when that message is handled
// (taps on tool buttons and soft keys already reach their commands that way).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollCode.h"

class wxWindow;

namespace ui {

class Menu;
struct MenuItem;
class Painter;
class ScrollBarControl;

namespace detail {
class WindowBridge;
struct Access;
} // namespace detail

// Something that carries out commands (soft keys, tool buttons, menu items) by id.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Carries out command id; true when a handler took it.
    virtual bool OnCommand(int id);

protected:
    void MapCommand(int id, std::function<void()> handler);
    void MapCommandRange(int first, int last, std::function<void(int id)> handler);

private:
    struct Range {
        int first;
        int last;
        std::function<void(int)> handler;
    };
    std::map<int, std::function<void()>> m_commands;
    std::vector<Range> m_ranges;
};

enum class Key { Other, Up, Down, Left, Right, PageUp, PageDown, Enter, Escape, Back, Tab };

// What a child control tells its parent.
enum class Notification {
    Clicked,
    DoubleClicked,
    SelectionChanged,
    TextChanged,
    FocusGained,
    FocusLost,
    ValueChanged,
    CloseUp // a drop list's open list closed
};

class Window : public CommandTarget {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The on-screen window exists (it is made by the derived class's Create).
    bool Exists() const { return m_native != nullptr; }
    WindowHandle Handle() const { return m_handle; }
    static Window* FromHandle(WindowHandle handle);

    // Geometry: client coordinates unless said otherwise.
    gdi::Size ClientSize() const;
    gdi::Rect ClientRect() const { return gdi::Rect::FromSize({}, ClientSize()); }
    gdi::Rect ScreenRect() const;   // the whole window, in screen coordinates
    gdi::Rect RectInParent() const; // the whole window, in its parent's client coordinates
    virtual void Move(const gdi::Rect& inParent);
    gdi::Point ClientToScreen(gdi::Point p) const;
    gdi::Point ScreenToClient(gdi::Point p) const;
    virtual void Show(bool visible);
    bool IsVisible() const;
    void Enable(bool enabled);
    bool IsEnabled() const;
    void SetFocus();
    bool HasFocus() const;
    void Invalidate();
    void Invalidate(const gdi::Rect& part);
    // Paints what is invalid now instead of at the next pass of the event loop.
    void UpdateNow();
    // Paints that part at once, outside the toolkit's paint cycle, as a paint of it would: for ink
    // that must be on the screen before the next pen move. Exposes and scrolls still repaint.
    void PaintNow(const gdi::Rect& part);
    void CapturePen();
    void ReleasePen();
    bool HasPenCapture() const;
    // Destroys the on-screen window now; the object stays and may be created again.
    void DestroyWindow();

    // Timers by id: a timer repeats until stopped; starting an id that runs restarts it.
    // False when the window does not exist or the interval is not positive.
    bool StartTimer(int id, int intervalMs);
    bool StopTimer(int id);
    bool IsTimerRunning(int id) const;

    // Registered messages. Send calls the handler now and returns its result (0 when none);
    // Post queues the message for this window, to run after the current handler.
    std::int64_t Send(Message& message);
    void Post(Message message);

    // Input and events, for derived classes. Key handlers return true when they used the key.
    virtual void OnPaint(Painter& painter);
    virtual void OnPenDown(gdi::Point) {}
    // A second tap in quick succession; by default the same as any pen-down.
    virtual void OnPenDoubleTap(gdi::Point p) { OnPenDown(p); }
    virtual void OnPenMove(gdi::Point) {}
    virtual void OnPenUp(gdi::Point) {}
    virtual void OnPenCaptureLost() {}
    virtual bool OnKeyDown(Key, int /*code*/) { return false; }
    virtual bool OnKeyUp(Key, int /*code*/) { return false; }
    virtual void OnSize(gdi::Size) {}
    virtual void OnTimer(int /*id*/) {}
    virtual void OnFocusChange(bool /*gained*/) {}

    // From child controls. The default runs the notification's handler from MapNotification; a click
    // without one becomes the command of the control's id.
    virtual void OnNotify(int controlId, Notification what);
    virtual void OnScroll(ScrollCode, int /*position*/, ScrollBarControl&) {}

    // Pop-up menus owned by this window: pictures are measured and drawn by the owner; a menu (or
    // sub-menu, at position in its parent) is shown to the owner before it opens.
    virtual std::optional<gdi::Size> OnMeasureMenuItem(const MenuItem&) { return std::nullopt; }
    virtual bool OnDrawMenuItem(Painter&, const MenuItem&, const gdi::Rect&, bool /*selected*/)
    {
        return false;
    }
    virtual void OnMenuPopup(Menu&, int /*position*/) {}

protected:
    void MapMessage(MessageId id, std::function<std::int64_t(Message&)> handler);
    // Takes every message that has no handler of its own (a window run by a window procedure).
    void MapOtherMessages(std::function<std::int64_t(Message&)> handler);
    void MapNotification(int controlId, Notification what, std::function<void()> handler);

    // Makes a plain child window in parent's client area, drawn by OnPaint; false when parent has none.
    bool CreateChild(Window& parent, const gdi::Rect& rect, bool visible);
    // Ties a toolkit window made by a derived class to this object. With `canvas`, painting, pen and
    // key input come to the virtual handlers; a toolkit control keeps its own.
    void Attach(wxWindow* native, bool canvas);
    wxWindow* Native() const { return m_native; }
    // The toolkit window that holds children (the content area of a top-level window).
    virtual wxWindow* ChildParent() const { return m_native; }

private:
    friend class detail::WindowBridge;
    friend struct detail::Access;
    void NativeGone();

    WindowHandle m_handle;
    wxWindow* m_native = nullptr;
    std::unique_ptr<detail::WindowBridge> m_bridge;
    std::map<MessageId, std::function<std::int64_t(Message&)>> m_messageHandlers;
    std::function<std::int64_t(Message&)> m_otherMessages;
    std::map<std::pair<int, Notification>, std::function<void()>> m_notifications;
};

// The process's queue of posted messages (delivered by the event loop, also inside modal loops).
MessageQueue& PostedMessages();
void PostTo(WindowHandle target, Message message);
// The same from any thread of the process (a sound player's, for one), without an object: the
// message joins the queue on the user-interface thread.
void PostFromAnyThread(WindowHandle target, MessageId id, std::int64_t wParam, std::int64_t lParam);
// Sends message directly to every top-level window of this process; never reaches another process.
void Broadcast(Message& message);

// Held for the length of a modal loop: requests from other processes wait until the outermost ends.
// The window that had the keyboard focus when the loop began has it again when the loop ends, as
// long as it is still shown and no other window the loop left open holds the focus: typing goes on
// where it was before a menu, dialog or message box came up over it.
class ModalScope {
public:
    ModalScope() : m_focus(FocusedWindow()) { PostedMessages().EnterModal(); }
    ~ModalScope()
    {
        PostedMessages().LeaveModal();
        GiveFocusBack(m_focus);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    // The window of this layer holding the keyboard focus (a toolkit part of a control counts as the
    // control); 0 when none does.
    static WindowHandle FocusedWindow();
    static void GiveFocusBack(WindowHandle window);

    WindowHandle m_focus;
};

} // namespace ui
