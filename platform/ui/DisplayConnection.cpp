// The connection to the display server, below the toolkit: noticing that it is gone.
#include <gdk/gdk.h>

#include <unistd.h>

#include "platform/ui/Toolkit.h"

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <gdk/gdkx.h>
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
