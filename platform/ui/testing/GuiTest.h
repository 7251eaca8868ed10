// Helpers for tests of windows on a display: the toolkit is started once by the test main, and a test
// runs the event loop until what it waits for has happened (or a generous limit has passed).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

namespace ui {
class TopLevelWindow;
}

namespace ui::testing {

// Processes events until done() is true; false when it was not within timeoutMs.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Processes every event that is waiting now (and the idle passes after them).
void Flush();
// Pen input through the display server, as a user's stylus would give it (screen coordinates).
void PenDown(gdi::Point at);
void PenMove(gdi::Point to);
void PenUp();
void Tap(gdi::Point at);
// A tap handed to the display server without waiting for the program to take it: a step of a
// Script whose tap opens a menu or a dialog uses it, so that what opens runs from the loop the
// script runs in and the script's later steps reach it.
void TapQueued(gdi::Point at);
// A whole stroke through the display server in one burst: the pen goes down at the first point,
// passes every other one before the program looks at any of them, and comes up at the last, so the
// moves arrive batched as a fast stylus gives them (screen coordinates).
void PenStroke(const std::vector<gdi::Point>& path);
// A key press and release through the display server.
void PressKey(int toolkitKeyCode);
void PressKey(Key key);
// Text typed on the keyboard through the display server, one key after the other.
void TypeText(const std::string& text);
// Characters no key of the keyboard gives (another script), typed through the display server: each
// is mapped for a moment onto a spare key, which is pressed and released.
void TypeCharacters(std::u32string_view characters);
// Steps run one after the other from the event loop, also inside modal loops (menus, dialogs) that
// the test itself is blocked in: each step runs once its condition holds.
class Script {
public:
    Script();
    ~Script();
    Script& When(std::function<bool()> condition, std::function<void()> action);
    // Runs action as soon as the event loop gets to it.
    Script& Then(std::function<void()> action);
    void Start();
    bool Done() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Steps of the script that tap, on the window `on` gives once its soft-key bar is drawn, the soft
// key labelled path[0] and then, in the pop-ups it opens, the items labelled path[1], path[2]...
// in turn, as each pop-up shows them; each item is tapped once its pop-up is drawn.
void TapMenu(Script& script, std::function<TopLevelWindow*()> on, std::vector<std::string> path);

// Centre of a rectangle.
inline gdi::Point Centre(const gdi::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The colour the screen shows at a point (screen coordinates), once what waits has been painted.
gdi::Colour ScreenPixel(gdi::Point at);

// What the screen shows in an area (screen coordinates) as a 24-bit picture, once what waits has
// been painted; none when it could not be read.
std::optional<gdi::Dib> ScreenImage(const gdi::Rect& area);

// The texts a shown control draws cut, each wider than the room the control gives it: the toolkit's
// labels and list fields as it has laid them out, the layer's own texts in the font they are drawn
// in. Empty when every text fits.
std::vector<std::string> CutTexts(const Control& control);

// The whole screen as a PNG file; false when it could not be written.
bool SaveScreenshot(const std::string& path);

// The display server drops the connection of the process pid, as when its session goes; false
// when no top-level window of that process is on the screen.
bool CutDisplayConnection(int pid);
// The process whose top-level window has the keyboard focus of the display server.
std::optional<int> FocusedProcess();

} // namespace ui::testing
