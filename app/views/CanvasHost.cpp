/*
 * Picks the host the views use: one set through UseCanvasHost, else the application object, else a
 * fallback kept here for the whole run.
 */
#include "app/views/CanvasHost.h"

#include "platform/ui/Application.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Screen.h"

namespace {

// A run whose application is no host (a test that sets none) keeps its own note size.
class OwnCanvasHost : public CanvasHost {
public:
    NoteBaseSize& GetNoteBaseSize() override { return m_baseSize; }
    DisplayInfo GetDisplayInfo() const override
    {
        return {ui::kDisplayBitsPerPixel, ui::LogPixelsX()};
    }
    bool IsInputPanelUp() override { return false; }

private:
    NoteBaseSize m_baseSize;
};

CanvasHost* g_host = nullptr;

} // namespace

// With no application or no main frame the message is dropped.
void CanvasHost::PostToMainFrame(ui::Message message)
{
    ui::Application* app = ui::Application::Current();
    if (ui::FrameWindow* frame = app ? app->MainFrame() : nullptr)
        frame->Post(std::move(message));
}

// Only the pointer is kept, so a host must be replaced or unset before it is destroyed.
void UseCanvasHost(CanvasHost* host)
{
    g_host = host;
}

CanvasHost& GetCanvasHost()
{
    static OwnCanvasHost ownHost;
    if (g_host)
        return *g_host;
    if (auto* app = dynamic_cast<CanvasHost*>(ui::Application::Current()))
        return *app;
    return ownHost;
}
