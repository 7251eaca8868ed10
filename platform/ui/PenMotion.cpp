// The pen's motion taken off the display connection: the toolkit reads each motion from the
// display server at once but hands it on only at its next frame, so a pen at 125 Hz would wait
// up to a frame per point. While the pen is down on a canvas, a filter on the connection hands
// each motion to that canvas as it is read, and the toolkit never sees it.
#include <gdk/gdk.h>

#include <cmath>

#include "platform/ui/Toolkit.h"

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace ui::detail {
namespace {

WindowBridge* g_penWindow = nullptr;
int g_inputExtension = -1;

GdkFilterReturn TakePenMotion(GdkXEvent* native, GdkEvent*, gpointer)
{
    if (!g_penWindow)
        return GDK_FILTER_CONTINUE;
    auto* xevent = static_cast<XEvent*>(native);
    // Moves that arrive together (a burst the program was too busy to read) go as one batch.
    const auto moreWaiting = [xevent] {
        return XEventsQueued(xevent->xany.display, QueuedAfterReading) > 0;
    };
    if (xevent->type == MotionNotify) {
        g_penWindow->TakeMotion({xevent->xmotion.x_root, xevent->xmotion.y_root}, moreWaiting());
        return GDK_FILTER_REMOVE;
    }
    // The toolkit fetches an input event's data before any filter sees it.
    const XGenericEventCookie& cookie = xevent->xcookie;
    if (xevent->type != GenericEvent || cookie.extension != g_inputExtension ||
        cookie.evtype != XI_Motion || !cookie.data)
        return GDK_FILTER_CONTINUE;
    const auto* motion = static_cast<const XIDeviceEvent*>(cookie.data);
    if (motion->flags & XIPointerEmulated)
        return GDK_FILTER_CONTINUE;
    g_penWindow->TakeMotion({static_cast<int>(std::floor(motion->root_x)),
                             static_cast<int>(std::floor(motion->root_y))},
                            moreWaiting());
    return GDK_FILTER_REMOVE;
}

bool WatchPenMotion()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return false;
    int event = 0, error = 0;
    if (!XQueryExtension(GDK_DISPLAY_XDISPLAY(display), "XInputExtension", &g_inputExtension,
                         &event, &error))
        g_inputExtension = -1;
    gdk_window_add_filter(nullptr, &TakePenMotion, nullptr);
    return true;
}

} // namespace

void SetPenWindow(WindowBridge* bridge)
{
    static const bool watching = WatchPenMotion();
    g_penWindow = watching ? bridge : nullptr;
}

} // namespace ui::detail
