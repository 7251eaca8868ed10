#include "platform/ui/ScreenCapture.h"

#include "platform/ui/Screen.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <bit>
#include <cstdint>

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui {
namespace {

// One colour channel of a pixel value, widened to 8 bits whatever the channel's width.
uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = (1ul << bits) - 1;
    return static_cast<uint8_t>((value * 255 + top / 2) / top);
}

} // namespace

std::optional<gdi::Dib> CaptureScreen(int bitsPerPixel)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        return std::nullopt;
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay))
        return std::nullopt;
    Display* display = gdk_x11_display_get_xdisplay(gdkDisplay);
    const ::Window root = DefaultRootWindow(display);

    // A read outside the display is an error the display server reports, never a crash: the
    // area is cut to the display first and any error is caught.
    gdk_x11_display_error_trap_push(gdkDisplay);
    XWindowAttributes attributes{};
    const Status known = XGetWindowAttributes(display, root, &attributes);
    const ScreenProfile profile = CurrentScreenProfile();
    const int width = known ? std::min(profile.width, attributes.width) : 0;
    const int height = known ? std::min(profile.height, attributes.height) : 0;
    XImage* shot = nullptr;
    if (width > 0 && height > 0) {
        // Everything drawn so far is on the display before it is read.
        XSync(display, False);
        shot = XGetImage(display, root, 0, 0, static_cast<unsigned>(width),
                         static_cast<unsigned>(height), AllPlanes, ZPixmap);
    }
    const int error = gdk_x11_display_error_trap_pop(gdkDisplay);
    if (!shot || error != 0) {
        if (shot)
            XDestroyImage(shot);
        return std::nullopt;
    }

    std::optional<gdi::Dib> picture = gdi::Dib::Create(width, height, bitsPerPixel);
    if (picture) {
        const int bytesPerPixel = bitsPerPixel / 8;
        for (int y = 0; y < height; ++y) {
            uint8_t* row = picture->Row(y).data();
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(shot, x, y);
                uint8_t* p = row + x * bytesPerPixel;
                p[0] = Channel(pixel, shot->blue_mask);
                p[1] = Channel(pixel, shot->green_mask);
                p[2] = Channel(pixel, shot->red_mask);
            }
        }
    }
    XDestroyImage(shot);
    return picture;
}

} // namespace ui
