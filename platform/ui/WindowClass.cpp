/*
 * Keeps two process-wide tables, the registered window classes and the live windows made from them
 * keyed by handle, and turns window events into calls of a class's procedure. A class has to be
 * registered before CreateClassWindow can find it by name; the window made is then owned by its
 * table until DestroyClassWindow or UnregisterWindowClasses erases it. Lookups by handle and the
 * default procedure read that same table, while SendTo reaches whatever window Window::FromHandle
 * gives. The tables have no lock, so the calls must come from one thread.
 */
#include "platform/ui/WindowClass.h"

#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>
#include <vector>

namespace ui {
namespace {

class ClassWindow final : public Window {
public:
    ClassWindow(const WindowClass& windowClass, std::string title)
        : m_class(windowClass), m_title(std::move(title))
    {
        // The lambda keeps this, so the object must stay at one address; the table of windows
        // holds it by unique_ptr, which keeps it there.
        MapOtherMessages([this](Message& message) {
            return m_class.procedure(Handle(), message.id, message.wParam, message.lParam);
        });
    }

    bool Create(Window& parent, const gdi::Rect& rect, bool visible)
    {
        m_parent = parent.Handle();
        return CreateChild(parent, rect, visible);
    }
    const WindowClass& Class() const { return m_class; }
    const std::string& Title() const { return m_title; }
    WindowHandle Parent() const { return m_parent; }

    void OnPaint(Painter& painter) override
    {
        const auto dc = reinterpret_cast<std::int64_t>(&painter);
        // The erase goes first so that the background lies under what the paint message draws.
        // Both carry the painter's address in wParam, which DefaultWindowProcedure casts back.
        m_class.procedure(Handle(), kEraseBackgroundMessage, dc, 0);
        m_class.procedure(Handle(), kPaintMessage, dc, 0);
    }
    void OnPenDown(gdi::Point p) override
    {
        // A pen at (3, 2) arrives as lParam 2 * 65536 + 3 = 131075.
        m_class.procedure(Handle(), kPenDownMessage, 0, PackPoint(p));
    }
    void OnPenUp(gdi::Point p) override
    {
        m_class.procedure(Handle(), kPenUpMessage, 0, PackPoint(p));
    }

private:
    // A copy, since a reference into Classes() would dangle once the vector grows or a class is
    // erased.
    WindowClass m_class;
    std::string m_title;
    WindowHandle m_parent = 0;
};

std::vector<WindowClass>& Classes()
{
    static std::vector<WindowClass> classes;
    return classes;
}

std::map<WindowHandle, std::unique_ptr<ClassWindow>>& ClassWindows()
{
    static std::map<WindowHandle, std::unique_ptr<ClassWindow>> windows;
    return windows;
}

ClassWindow* FindClassWindow(WindowHandle window)
{
    auto it = ClassWindows().find(window);
    return it == ClassWindows().end() ? nullptr : it->second.get();
}

} // namespace

bool RegisterWindowClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty() || !windowClass.procedure)
        return false;
    for (const WindowClass& known : Classes()) {
        if (known.name == windowClass.name)
            return false;
    }
    Classes().push_back(windowClass);
    return true;
}

void UnregisterWindowClasses(void* instance)
{
    auto& windows = ClassWindows();
    for (auto it = windows.begin(); it != windows.end();) {
        if (it->second->Class().instance == instance)
            it = windows.erase(it);
        else
            ++it;
    }
    std::erase_if(Classes(), [instance](const WindowClass& c) { return c.instance == instance; });
}

WindowHandle CreateClassWindow(std::string_view className, std::string_view title,
                               WindowHandle parent, const gdi::Rect& rect, bool visible)
{
    Window* parentWindow = Window::FromHandle(parent);
    if (!parentWindow)
        return 0;
    for (const WindowClass& known : Classes()) {
        if (known.name != className)
            continue;
        auto window = std::make_unique<ClassWindow>(known, std::string(title));
        if (!window->Create(*parentWindow, rect, visible))
            return 0;
        const WindowHandle handle = window->Handle();
        // Until this line the lookups by handle do not find the window, so a procedure called
        // during Create gets an empty class name and no parent.
        ClassWindows()[handle] = std::move(window);
        return handle;
    }
    return 0;
}

bool DestroyClassWindow(WindowHandle window)
{
    return ClassWindows().erase(window) > 0;
}

std::string ClassNameOf(WindowHandle window)
{
    const ClassWindow* found = FindClassWindow(window);
    return found ? found->Class().name : std::string();
}

std::string WindowTitleOf(WindowHandle window)
{
    const ClassWindow* found = FindClassWindow(window);
    return found ? found->Title() : std::string();
}

WindowHandle ParentOf(WindowHandle window)
{
    const ClassWindow* found = FindClassWindow(window);
    return found ? found->Parent() : 0;
}

std::int64_t DefaultWindowProcedure(WindowHandle window, MessageId message, std::int64_t wParam,
                                    std::int64_t)
{
    if (message != kEraseBackgroundMessage)
        return 0;
    const ClassWindow* found = FindClassWindow(window);
    auto* painter = reinterpret_cast<Painter*>(wParam);
    if (found && painter)
        painter->FillRect(found->ClientRect(), found->Class().background);
    // The answer is 1 even when nothing was filled, as for a zero wParam or a handle outside the
    // table.
    return 1;
}

std::int64_t SendTo(WindowHandle window, MessageId message, std::int64_t wParam,
                    std::int64_t lParam)
{
    Window* target = Window::FromHandle(window);
    if (!target)
        return 0;
    Message sent{message, wParam, lParam, nullptr};
    return target->Send(sent);
}

} // namespace ui
