// The main of the GUI tests: starts the toolkit once on the display (tools/with-xvfb gives each test
// binary one of its own), sends its log to stderr and turns its assertions into test failures.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <thread>

#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SoftKeyBar.h"
#include "platform/ui/TopLevelWindow.h"
#include "platform/ui/Toolkit.h"

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace ui::testing {

// Each round drains the waiting events, gives the application its pending and idle work and only
// then asks done(), so the condition sees the state after that work. done() comes before the
// clock: it is asked at least once even with a limit of 0, and a condition that comes true in the
// last round still counts.
bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxGUIEventLoop> own;
    wxEventLoopActivator* activator = nullptr;
    // With no loop active, one is made and activated for this call alone; inside a running loop,
    // such as a timer handler's, the active one is reused.
    if (!loop) {
        own = std::make_unique<wxGUIEventLoop>();
        activator = new wxEventLoopActivator(own.get());
        loop = own.get();
    }
    bool ok = false;
    while (true) {
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        if (done()) {
            ok = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline)
            break;
        // Waits at most 10 ms for an event, so a condition that no event announces is still
        // polled.
        loop->DispatchTimeout(10);
    }
    // The activator puts back the loop that was active before, and must go while own still exists.
    delete activator;
    return ok;
}

void Flush()
{
    // The condition never holds, so each pass lasts its whole 20 ms: one Flush takes at least 100
    // ms, and a Tap, which has three of them, at least 300 ms.
    for (int i = 0; i < 5; ++i)
        RunUntil([] { return false; }, 20);
}

namespace {
wxUIActionSimulator& Simulator()
{
    static wxUIActionSimulator simulator;
    return simulator;
}
} // namespace

void PenDown(gdi::Point at)
{
    Simulator().MouseMove(at.x, at.y);
    Flush();
    Simulator().MouseDown();
    Flush();
}

void PenMove(gdi::Point to)
{
    Simulator().MouseMove(to.x, to.y);
    Flush();
}

void PenUp()
{
    Simulator().MouseUp();
    Flush();
}

void Tap(gdi::Point at)
{
    PenDown(at);
    PenUp();
}

void TapQueued(gdi::Point at)
{
    Display* display = gdk_x11_get_default_xdisplay();
    // The server holds each event back a moment, so the program takes the move before the press
    // and the press before the release, as it does from a hand.
    constexpr unsigned long kGapMs = 40;
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    // Each delay runs from the request before it: the press comes 40 ms after the move and the
    // release 80 ms after it. XFlush only sends the requests, so this function returns before the
    // tap has happened.
    XTestFakeButtonEvent(display, 1, True, kGapMs);
    XTestFakeButtonEvent(display, 1, False, kGapMs);
    XFlush(display);
}

void PenStroke(const std::vector<gdi::Point>& path)
{
    if (path.empty())
        return;
    Display* display = gdk_x11_get_default_xdisplay();
    XTestFakeMotionEvent(display, -1, path.front().x, path.front().y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    Flush();
    // No event is dispatched between these moves: a path of five points sends four in a row before
    // the next Flush. With a single point the loop is skipped, and the stroke is a press and
    // release in place.
    for (std::size_t i = 1; i < path.size(); ++i)
        XTestFakeMotionEvent(display, -1, path[i].x, path[i].y, CurrentTime);
    XFlush(display);
    Flush();
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    Flush();
}

void PressKey(int toolkitKeyCode)
{
    Simulator().Char(toolkitKeyCode);
    Flush();
}

void TypeText(const std::string& text)
{
    Simulator().Text(text.c_str());
    Flush();
}

void TypeCharacters(std::u32string_view characters)
{
    Display* display = gdk_x11_get_default_xdisplay();
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    // The highest key code that gives nothing today.
    int spare = 0;
    for (int code = last; code >= first && !spare; --code) {
        // The table holds perCode symbols for each key code, row after row from first. With first
        // 8 and perCode 7, code 10 has the entries 14 to 20, and all of them must be empty.
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - first) * perCode + i] == NoSymbol;
        if (empty)
            spare = code;
    }
    XFree(map);
    // 0 means that no code was free, as X key codes start at 8; nothing is typed then.
    if (!spare)
        return;
    for (const char32_t c : characters) {
        // Unicode key symbols: the code point above 0x1000000.
        KeySym symbol = 0x1000000 + static_cast<KeySym>(c);
        XChangeKeyboardMapping(display, spare, 1, &symbol, 1);
        XSync(display, False);
        Flush(); // the toolkit hears of the new mapping before the key comes
        XTestFakeKeyEvent(display, static_cast<unsigned>(spare), True, CurrentTime);
        XTestFakeKeyEvent(display, static_cast<unsigned>(spare), False, CurrentTime);
        XSync(display, False);
        // The key has to be handled before the next round gives the spare code another character,
        // or the program could look up this press in the later mapping.
        Flush();
    }
    // Emptying the code again leaves it free for the search of the next call.
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, spare, 1, &none, 1);
    XSync(display, False);
    Flush();
}

void PressKey(Key key)
{
    switch (key) {
    case Key::Up:
        PressKey(WXK_UP);
        break;
    case Key::Down:
        PressKey(WXK_DOWN);
        break;
    case Key::Left:
        PressKey(WXK_LEFT);
        break;
    case Key::Right:
        PressKey(WXK_RIGHT);
        break;
    case Key::PageUp:
        PressKey(WXK_PAGEUP);
        break;
    case Key::PageDown:
        PressKey(WXK_PAGEDOWN);
        break;
    case Key::Enter:
        PressKey(WXK_RETURN);
        break;
    case Key::Escape:
        PressKey(WXK_ESCAPE);
        break;
    case Key::Back:
        PressKey(WXK_BACK);
        break;
    case Key::Tab:
        PressKey(WXK_TAB);
        break;
    case Key::Other:
        break;
    }
}

// A repeating timer drives the script. Each tick runs at most one step, and only if that step's
// condition holds, so a condition that stays false holds back all the steps behind it. There is no
// time limit here; whoever waits for Done() has to bring one.
struct Script::Impl : wxEvtHandler {
    struct Step {
        std::function<bool()> condition;
        std::function<void()> action;
    };
    std::vector<Step> steps;
    std::size_t next = 0;
    bool running = false;
    wxTimer timer{this};
    Impl()
    {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // Drops a tick that arrives while an action is still going on, for example from an
            // event loop the action itself runs. An action that blocks in a modal loop therefore
            // holds up the later steps until it returns.
            if (running || next >= steps.size())
                return;
            if (!steps[next].condition())
                return;
            running = true;
            // The action is copied and next advanced before the call, so an action that adds
            // steps, and makes the vector move its elements, does not pull away the function that
            // is running. Done() is thus already true while the last action runs.
            auto action = steps[next].action;
            ++next;
            action();
            running = false;
            // The timer ends with the last step, so steps added after that wait for another
            // Start().
            if (next >= steps.size())
                timer.Stop();
        });
    }
};

Script::Script() : m_impl(std::make_unique<Impl>())
{
}
Script::~Script()
{
    m_impl->timer.Stop();
}

Script& Script::When(std::function<bool()> condition, std::function<void()> action)
{
    m_impl->steps.push_back({std::move(condition), std::move(action)});
    return *this;
}

Script& Script::Then(std::function<void()> action)
{
    return When([] { return true; }, std::move(action));
}

void Script::Start()
{
    m_impl->timer.Start(20);
}

bool Script::Done() const
{
    return m_impl->next >= m_impl->steps.size();
}

// The soft-key bar's own colour.
constexpr gdi::Colour kSoftKeyColour{32, 40, 64};

// Only appends steps, one for the soft key and one for each further label, so nothing is tapped
// before the script runs. The path must hold at least one label, since path[0] is read while the
// first step is built. The later steps share shown, the item rectangles of the pop-up handled
// last, which outlives this call through the shared pointer.
void TapMenu(Script& script, std::function<TopLevelWindow*()> on, std::vector<std::string> path)
{
    auto shown = std::make_shared<std::vector<gdi::Rect>>();
    script.When(
        [on] {
            TopLevelWindow* window = on();
            if (!window || !window->IsVisible())
                return false;
            SoftKeyBar& keys = window->SoftKeys();
            // The bar is drawn: its colour shows at its top-left corner.
            return ScreenPixel(keys.ClientToScreen({1, 1})) == kSoftKeyColour;
        },
        [on, label = path[0]] {
            SoftKeyBar& keys = on()->SoftKeys();
            for (int key = 0; key < 2; ++key) {
                // KeyRect is relative to the bar, so the bar's origin in screen coordinates is
                // added to get the point to tap.
                if (MenuLabel(keys.GetMenu().Item(key).text) == label)
                    TapQueued(Centre(keys.KeyRect(key).Offset(keys.ClientToScreen({}))));
            }
        });
    for (size_t level = 1; level < path.size(); ++level) {
        script.When(
            [shown] {
                // A new pop-up, drawn: its frame shows at its top-left corner.
                const auto rects = OpenPopupItemRects();
                // The pop-up tapped before may still be open, so rectangles equal to the
                // remembered ones do not count as new. The remembered list starts empty, which
                // lets the first pop-up pass.
                return !rects.empty() && rects != *shown &&
                       ScreenPixel({rects[0].left - 1, rects[0].top - 1}) == gdi::Black;
            },
            [label = path[level], shown] {
                *shown = OpenPopupItemRects();
                const std::vector<std::string> texts = OpenPopupItemTexts();
                for (size_t i = 0; i < texts.size() && i < shown->size(); ++i) {
                    if (MenuLabel(texts[i]) == label) {
                        TapQueued(Centre((*shown)[i]));
                        return;
                    }
                }
                // Marks the test as failed but does not end the script: the step counts as run,
                // and the next one waits for its own condition.
                ADD_FAILURE() << "no item " << label;
            });
    }
}

gdi::Colour ScreenPixel(gdi::Point at)
{
    Flush();
    Display* display = gdk_x11_get_default_xdisplay();
    // The toolkit draws over this same connection, so waiting for the server to work through it
    // means the drawing requests already sent are carried out before the read.
    XSync(display, False);
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    if (!shot)
        return {};
    unsigned long pixel = XGetPixel(shot, 0, 0);
    XDestroyImage(shot);
    // Takes red, green and blue from 8 bits each: the pixel 0x202840 gives 32, 40 and 64, which is
    // kSoftKeyColour.
    return {static_cast<unsigned char>((pixel >> 16) & 0xFF),
            static_cast<unsigned char>((pixel >> 8) & 0xFF),
            static_cast<unsigned char>(pixel & 0xFF)};
}

std::optional<gdi::Dib> ScreenImage(const gdi::Rect& area)
{
    Flush();
    Display* display = gdk_x11_get_default_xdisplay();
    XSync(display, False);
    const int width = static_cast<int>(area.Width());
    const int height = static_cast<int>(area.Height());
    auto image = gdi::Dib::Create(width, height, 24);
    if (!image || width <= 0 || height <= 0)
        return std::nullopt;
    // X refuses to read a rectangle that leaves the root window, so the area has to lie wholly on
    // the screen.
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), area.left, area.top,
                  static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!shot)
        return std::nullopt;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            const gdi::Colour colour{static_cast<unsigned char>((pixel >> 16) & 0xFF),
                                     static_cast<unsigned char>((pixel >> 8) & 0xFF),
                                     static_cast<unsigned char>(pixel & 0xFF)};
            image->SetPixelValue(x, y, gdi::PixelFromColour(colour, 24));
        }
    XDestroyImage(shot);
    return image;
}

namespace {

// The toolkit's texts below widget that are wider than what it gave them, or that reach out of the
// control's own rectangle `outer` (window coordinates), where the control cuts them off.
void CollectCutTexts(GtkWidget* widget, const GdkRectangle& outer, std::vector<std::string>& cut)
{
    if (!gtk_widget_get_mapped(widget))
        return;
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    // With outer starting at x 10 and 50 wide, the right edge is 60; a widget at x 40 that is 30
    // wide ends at 70 and counts as outside, even if its text fits its own allocation.
    const bool outside = allocation.x < outer.x || allocation.y < outer.y ||
                         allocation.x + allocation.width > outer.x + outer.width ||
                         allocation.y + allocation.height > outer.y + outer.height;
    if (GTK_IS_LABEL(widget)) {
        PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(widget));
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        // An ellipsized layout has already been shortened to fit, so its extents alone would not
        // show the cut.
        if (pango_layout_is_ellipsized(layout) || logical.width > allocation.width ||
            logical.height > allocation.height || outside)
            cut.push_back(gtk_label_get_text(GTK_LABEL(widget)));
    } else if (GTK_IS_CELL_VIEW(widget)) {
        // The field shows the chosen item, and it is as wide as the widest item needs.
        int natural = 0;
        int naturalHeight = 0;
        gtk_widget_get_preferred_width(widget, nullptr, &natural);
        gtk_widget_get_preferred_height(widget, nullptr, &naturalHeight);
        if (natural > allocation.width || naturalHeight > allocation.height || outside)
            cut.push_back("a list field " + std::to_string(allocation.width) + "x" +
                          std::to_string(allocation.height) + " for " + std::to_string(natural) +
                          "x" + std::to_string(naturalHeight));
    }
    if (!GTK_IS_CONTAINER(widget))
        return;
    // GTK calls back through a plain function pointer, which a lambda with captures cannot become,
    // so both references travel through the data pointer. The walk is over before this struct
    // leaves scope.
    struct Walk {
        const GdkRectangle& outer;
        std::vector<std::string>& cut;
    } walk{outer, cut};
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
            auto* w = static_cast<Walk*>(data);
            CollectCutTexts(child, w->outer, w->cut);
        },
        &walk);
}

} // namespace

std::vector<std::string> CutTexts(const Control& control)
{
    std::vector<std::string> cut;
    wxWindow* native = detail::Access::Native(control);
    // A hidden control gives the same empty list as one whose texts all fit, so it has to be shown
    // before it is asked.
    if (!native || !control.IsVisible())
        return cut;
    // A derived class draws what it likes (a picture, a colour) in place of the text.
    const bool layerDrawn =
        typeid(control) == typeid(StaticText) || typeid(control) == typeid(OwnerDrawnButton);
    // typeid compares the exact run-time type, so a class derived from StaticText or
    // OwnerDrawnButton goes through the widget walk and its own text is not measured.
    if (!layerDrawn) {
        GtkAllocation outer;
        gtk_widget_get_allocation(native->GetHandle(), &outer);
        CollectCutTexts(native->GetHandle(), outer, cut);
        return cut;
    }
    // A memory DC needs a bitmap selected before it can measure text; one pixel is enough, as
    // nothing is drawn.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(detail::DeviceFont(control.FontHeight(), false, control.IsCondensed()));
    const std::string text = control.GetText();
    const int width = dc.GetTextExtent(wxString::FromUTF8(text)).x;
    // Text the layer wraps onto more lines than the control holds is cut as well.
    const bool oneLine = control.ClientSize().height < 2 * dc.GetCharHeight();
    if (oneLine && width > control.ClientSize().width)
        cut.push_back(text + " (" + std::to_string(width) + " in " +
                      std::to_string(control.ClientSize().width) + ")");
    return cut;
}

bool SaveScreenshot(const std::string& path)
{
    Flush();
    // What the display server shows, read from it: every window as it is stacked.
    Display* display = gdk_x11_get_default_xdisplay();
    XSync(display, False);
    ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* shot =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!shot)
        return false;
    wxImage image(attributes.width, attributes.height, false);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    }
    XDestroyImage(shot);
    // The PNG handler is registered once for the process, and wxImage owns it from then on.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

namespace {

// The process that made a top-level window of the display server, by the id its toolkit gave it.
std::optional<int> WindowProcess(Display* display, ::Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<int> pid;
    // Xlib hands over 32-bit property items as unsigned long, even where that type is 64 bits
    // wide, hence the cast below. A window without the property leaves the count at 0, and the
    // result stays empty.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<int>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// The window's ancestor that is a child of the root: the top-level window it lies in.
::Window TopLevelOf(Display* display, ::Window window)
{
    for (;;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        // A direct child of the root is its own answer; anything deeper climbs one level each
        // pass. The root itself has no parent and is returned as it is.
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

} // namespace

bool CutDisplayConnection(int pid)
{
    Display* display = gdk_x11_get_default_xdisplay();
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool cut = false;
    for (unsigned i = 0; i < count && !cut; ++i) {
        // An empty result never equals pid, so windows that name no process are passed over.
        // XKillClient closes the whole connection of the client that made the window, and its
        // other windows go with it, so the first match is enough.
        if (WindowProcess(display, children[i]) == pid) {
            XKillClient(display, children[i]);
            cut = true;
        }
    }
    if (children)
        XFree(children);
    XSync(display, False);
    return cut;
}

std::optional<int> FocusedProcess()
{
    Display* display = gdk_x11_get_default_xdisplay();
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // These two are special values and not window ids, so there is no tree to climb from them.
    if (focus == None || focus == PointerRoot)
        return std::nullopt;
    const ::Window top = TopLevelOf(display, focus);
    return top ? WindowProcess(display, top) : std::nullopt;
}

} // namespace ui::testing

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message)
{
    // Reported at the toolkit's own file and line as a non-fatal failure, so the running test goes
    // on and can report more.
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "toolkit assertion in " << function.utf8_string() << ": " << condition.utf8_string()
        << " " << message.utf8_string();
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            listing = true;
    if (listing)
        return RUN_ALL_TESTS();
    // Without the toolkit no test is run, and the exit code 1 marks the whole binary as failed.
    if (!ui::StartToolkit(argc, argv))
        return 1;
    // SetActiveTarget hands back the former target, which the caller then has to delete.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(&FailOnAssert);
    int result = RUN_ALL_TESTS();
    ui::StopToolkit();
    return result;
}
