// The connection to the display server, below the toolkit: noticing that it is gone, and raising
// the windows of another process that takes no requests.
#include <gdk/gdk.h>

#include <unistd.h>

#include "platform/ui/Application.h"

#include "platform/ui/Toolkit.h"

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ui::detail {
namespace {

void (*g_onLost)() = nullptr;

// The library ends the process when this returns, through exit handlers that would still talk to
// the display; so it never returns.
int OnConnectionLost(Display*)
{
    static bool lost = false;
    if (!lost) {
        lost = true;
        if (g_onLost)
            g_onLost();
    }
    _exit(kDisplayLostExitCode);
}

} // namespace

void WatchDisplayConnection(void (*onLost)())
{
    g_onLost = onLost;
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display))
        XSetIOErrorHandler(&OnConnectionLost);
}

} // namespace ui::detail

namespace ui {
namespace {

// The process the display server was told made a top-level window (the toolkit sets it).
std::optional<pid_t> WindowPid(Display* display, ::Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

} // namespace

bool RaiseWindowsOfProcess(pid_t pid)
{
    GdkDisplay* gdk = gdk_display_get_default();
    if (!gdk || !GDK_IS_X11_DISPLAY(gdk))
        return false;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool raised = false;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && WindowPid(display, children[i], pidAtom) == pid) {
            XRaiseWindow(display, children[i]);
            raised = true;
        }
    }
    if (children)
        XFree(children);
    XFlush(display);
    return raised;
}

} // namespace ui
