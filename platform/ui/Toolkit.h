// What the user-interface layer's own files share about the toolkit underneath: the bridge that
// carries a toolkit window's events to its Window object, fonts at the device's resolution, and
// conversions of geometry. Never included by callers of the layer.
#pragma once

#include <wx/event.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Window.h"

namespace ui::detail {

inline wxPoint ToWx(gdi::Point p)
{
    return {p.x, p.y};
}
inline wxSize ToWx(gdi::Size s)
{
    return {s.width, s.height};
}
inline wxRect ToWx(const gdi::Rect& r)
{
    return {ToWx(r.TopLeft()), ToWx(r.GetSize())};
}
inline wxColour ToWx(gdi::Colour c)
{
    return {c.red, c.green, c.blue};
}
inline gdi::Point FromWx(wxPoint p)
{
    return {p.x, p.y};
}
inline gdi::Size FromWx(wxSize s)
{
    return {s.x, s.y};
}
inline gdi::Rect FromWx(const wxRect& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// The device's font (DejaVu Sans, standing in for the handheld's "Tahoma" and "System") at a size
// of the given number of pixels; condensed is the family's narrower face, for text that DejaVu Sans
// makes wider than its control.
wxFont DeviceFont(int pixelHeight, bool bold = false, bool condensed = false);
// Height in pixels of a font of `points` at the device's dpi.
int PointsToPixels(int points, int dpi);

// Carries one toolkit window's events to its Window; cut off (owner null) before either goes.
class WindowBridge : public wxEvtHandler {
public:
    WindowBridge(Window& owner, wxWindow& native, bool canvas);
    ~WindowBridge() override;
    void Detach();
    Window* Owner() const { return m_owner; }
    std::map<int, std::unique_ptr<wxTimer>>& Timers() { return m_timers; }
    // Hands a pending pen move to the owner now (before a pen-up, or when the batch is full).
    void DeliverPendingMove();
    // The pen went down on this window and has not come up: the display server sends every move to
    // it until then, wherever the pen goes.
    bool PenIsDown() const { return m_penDown; }
    // Where the window's client area lay on the screen when the pen went down: it does not move
    // while the pen is down, so a stroke asks the display server once.
    gdi::Point PenOrigin() const { return m_penOrigin; }
    // A pen move the display server reported, in screen pixels: handed to the owner at once when
    // no other event waits behind it, else kept with the moves that follow it for one batch.
    void TakeMotion(gdi::Point screen, bool moreWaiting);
    bool m_penCaptured = false;

private:
    void OnPaintEvent(wxPaintEvent&);
    void OnLeftDown(wxMouseEvent&);
    void OnLeftDouble(wxMouseEvent&);
    void OnLeftUp(wxMouseEvent&);
    void OnMotion(wxMouseEvent&);
    void OnCaptureLost(wxMouseCaptureLostEvent&);
    void OnKey(wxKeyEvent&);
    void OnKeyRelease(wxKeyEvent&);
    void OnSizeEvent(wxSizeEvent&);
    void OnFocus(wxFocusEvent&);
    void OnLostFocus(wxFocusEvent&);
    void OnDestroyEvent(wxWindowDestroyEvent&);
    void OnTimerEvent(wxTimerEvent&);
    void PenWentDown();
    void PenWentUp();
    // Hands the pending move over once the events waiting now are handled.
    void DeliverMoveSoon();

    Window* m_owner;
    wxWindow* m_native;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
    // The pass of the event loop that hands the pending move over (0: none waiting).
    unsigned m_moveSource = 0;
    bool m_penDown = false;
    gdi::Point m_penOrigin;
    gdi::Point m_lastMoveClient;
};

// The canvas the pen is down on (null: none). While one is, each pen motion is taken off the
// display connection as it is read and handed to it, without waiting for the toolkit's next frame,
// which holds motions back to merge them.
void SetPenWindow(WindowBridge* bridge);

// Handlers bound to toolkit windows through an object that unbinds them all when it goes, so no
// handler outlives the object it calls into.
class EventSink : public wxEvtHandler {
public:
    template <typename EventTag>
    void On(wxEvtHandler& source, const EventTag& type, std::function<void(wxEvent&)> handler)
    {
        m_handlers[type] = std::move(handler);
        source.Bind(type, &EventSink::Handle, this);
    }

private:
    void Handle(wxEvent& event)
    {
        auto it = m_handlers.find(event.GetEventType());
        if (it != m_handlers.end())
            it->second(event);
    }
    std::map<wxEventType, std::function<void(wxEvent&)>> m_handlers;
};

Key KeyFromToolkit(int keyCode);

// The layer's own files reach the toolkit windows behind any Window.
struct Access {
    static wxWindow* Native(const Window& window) { return window.m_native; }
    static wxWindow* ChildParent(const Window& window) { return window.ChildParent(); }
    static void Attach(Window& window, wxWindow* native, bool canvas)
    {
        window.Attach(native, canvas);
    }
};

// The scroll bars of a toolkit window that scrolls its content (a list, a multi-line edit, a
// view) are solid ones, shown whenever the content does not fit: never bars that only appear
// over the content while it moves.
void UseSolidScrollBars(wxWindow& scrolling);

// A window of the screen's own bars (the caption strip, the soft keys) at rect on the screen: a tap
// on it leaves the keyboard focus where it was, as the device's bars do.
wxWindow* NewBarWindow(wxWindow* screen, const gdi::Rect& rect);

// The top-level toolkit window (screen) a window lies on, or null.
wxWindow* ScreenOf(const Window& window);

// Runs action on the window after the current event, if the window is still there then: a tap may
// lead to a command that destroys the very window that was tapped.
void RunLater(WindowHandle handle, std::function<void(Window&)> action);

// When the connection to the display server breaks, onLost runs (it must not touch the display)
// and the process ends with kDisplayLostExitCode. Called once the toolkit is on the display.
inline constexpr int kDisplayLostExitCode = 1;
void WatchDisplayConnection(void (*onLost)());

// Ends the modal loops that run now (dialogs, pop-up menus, message boxes), each as if cancelled.
void CancelModalLoops();

// Top-level windows of this process, for broadcasts.
void AddTopLevel(WindowHandle handle);
void RemoveTopLevel(WindowHandle handle);
// Raises the process's shown top-level windows in the order they were made; the last takes the
// keyboard focus of the display.
void BringTopLevelsToFront();
// The device's screen changed: each top-level window takes the profile now in force.
void FitTopLevelsToScreen();
// Posts a copy of the message to each top-level window, as from another process (it waits while
// a modal loop runs).
void PostToTopLevels(const Message& message);

} // namespace ui::detail
