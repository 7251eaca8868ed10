// Windows made by class name and run by a window procedure, as the device's plug-ins make them: a
// library registers a class under its instance, creates a child of a window its host hands it by
// handle, and takes its paint, erase, pen and host messages in one procedure. The classes and their
// windows live in the process's one user interface, so host and plug-in see the same ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"

namespace ui {

// The system's messages a window procedure receives. For the two paint messages wParam is the
// ui::Painter of the paint in progress (the device context); pen messages carry the point in
// lParam, x in the low 16 bits and y in the next 16.
inline constexpr MessageId kPaintMessage = 0x000F;
inline constexpr MessageId kEraseBackgroundMessage = 0x0014;
inline constexpr MessageId kPenDownMessage = 0x0201;
inline constexpr MessageId kPenUpMessage = 0x0202;

using WindowProcedure = std::int64_t (*)(WindowHandle window, MessageId message,
                                         std::int64_t wParam, std::int64_t lParam);

struct WindowClass {
    std::string name;
    WindowProcedure procedure = nullptr;
    gdi::Colour background = gdi::White; // what the default procedure erases with
    void* instance = nullptr;            // the library that registered it
};

// False when the name is empty, a class of that name exists, or there is no procedure.
bool RegisterWindowClass(const WindowClass& windowClass);
// Forgets the classes an instance registered and destroys their windows: a host does this before
// it unloads the library, so no procedure of a library that is gone is ever called.
void UnregisterWindowClasses(void* instance);

// A child of parent's client area; 0 when the class is unknown or the parent has no window.
WindowHandle CreateClassWindow(std::string_view className, std::string_view title,
                               WindowHandle parent, const gdi::Rect& rect, bool visible);
// Destroys a window CreateClassWindow made; false for any other handle.
bool DestroyClassWindow(WindowHandle window);
// The class and title a class window was made with; empty for any other handle.
std::string ClassNameOf(WindowHandle window);
std::string WindowTitleOf(WindowHandle window);
// The window a class window was made in, as a plug-in asks for its host's window; 0 for any other
// handle.
WindowHandle ParentOf(WindowHandle window);

// What a window procedure passes on for messages it does not handle itself: the erase fills the
// window with its class's background and answers 1; everything else answers 0.
std::int64_t DefaultWindowProcedure(WindowHandle window, MessageId message, std::int64_t wParam,
                                    std::int64_t lParam);

// Sends a message to the window of that handle now; 0 when there is none.
std::int64_t SendTo(WindowHandle window, MessageId message, std::int64_t wParam,
                    std::int64_t lParam);

inline std::int64_t PackPoint(gdi::Point p)
{
    return (std::int64_t{p.x} & 0xFFFF) | ((std::int64_t{p.y} & 0xFFFF) << 16);
}
inline gdi::Point UnpackPoint(std::int64_t lParam)
{
    return {static_cast<std::int16_t>(lParam & 0xFFFF),
            static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

} // namespace ui
