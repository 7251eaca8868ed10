#include "platform/ui/Application.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/EndSignals.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"

namespace ui {
namespace {

// Not owned, and null between applications; the toolkit may outlive the object, so its callbacks
// test this first.
Application* g_current = nullptr;

class ToolkitApp : public wxApp {
public:
    ToolkitApp()
    {
        Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
            event.Skip();
            if (!g_current)
                return;
            bool more = false;
            g_current->HandleIdle(more);
            if (more)
                event.RequestMore();
        });
    }
    bool OnInit() override
    {
        // Top-level windows come and go (dialogs); the program ends when its frame says so.
        SetExitOnFrameDelete(false);
        // The device draws nothing that fades or slides. A fading scroll bar, above all, repaints the
        // whole of a scrolled view at every frame while the pen moves over it, and pen moves wait for
        // the frame.
        if (GtkSettings* settings = gtk_settings_get_default()) {
            g_object_set(settings, "gtk-enable-animations", FALSE, nullptr);
            // A tap in a scroll bar's trough pages towards the tap, as on the device.
            g_object_set(settings, "gtk-primary-button-warps-slider", FALSE, nullptr);
        }
        return true;
    }
};

gboolean OnChannelReadable(gint, GIOCondition, gpointer data)
{
    static_cast<Application*>(data)->TakeChannelRequests();
    return G_SOURCE_CONTINUE;
}

gboolean OnEndSignal(gint, GIOCondition, gpointer data)
{
    static_cast<Application*>(data)->TakeEndSignals();
    return G_SOURCE_CONTINUE;
}

// The layer's own request on the channel; the name is one no program registers.
constexpr char kBringToFrontRequest[] = "UI_BRING_TO_FRONT";

// How often an end that waits for modal loops to go looks again.
constexpr guint kEndRetryMs = 5;

bool g_toolkitStarted = false;

// Printable ASCII, which every conversion the toolkit may use keeps.
bool IsPlainName(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

Application::Application()
{
    g_current = this;
}

Application::~Application()
{
    CloseChannel();
    // A newer Application may have become current; clearing without the test would cut off its
    // idle calls.
    if (g_current == this)
        g_current = nullptr;
}

Application* Application::Current()
{
    return g_current;
}

bool Application::OnIdle(int)
{
    return false;
}

// Nothing is quoted: {"a b"} and {"a", "b"} both give "a b". An empty first argument leaves no
// blank: {"", "x"} gives "x".
std::string Application::CommandLine() const
{
    std::string line;
    for (const std::string& argument : m_arguments) {
        if (!line.empty())
            line += ' ';
        line += argument;
    }
    return line;
}

// The frame is kept as a handle and looked up at each call, so one that has been destroyed gives
// null instead of a dangling pointer.
FrameWindow* Application::MainFrame() const
{
    return dynamic_cast<FrameWindow*>(Window::FromHandle(m_mainFrame));
}

void Application::SetMainFrame(FrameWindow* frame)
{
    m_mainFrame = frame ? frame->Handle() : 0;
}

int Application::Run(std::vector<std::string> arguments)
{
    if (!arguments.empty()) {
        std::string program = arguments.front();
        auto slash = program.find_last_of('/');
        m_name = slash == std::string::npos ? program : program.substr(slash + 1);
        // The program's name is its file's base name: "Jexto" for "Jexto.exe".
        auto dot = m_name.find_last_of('.');
        // Only the last extension goes, and a leading dot is kept: "a.tar.gz" gives "a.tar",
        // ".tool" stays whole.
        if (dot != std::string::npos && dot > 0)
            m_name.erase(dot);
        arguments.erase(arguments.begin());
    }
    m_arguments = std::move(arguments);
    m_exitCode = 0;
    m_endRequested = false;
    m_ended = false;
    // Installed before the first stage, so that IsEnding sees a signal that arrives while no loop
    // is running to call TakeEndSignals.
    m_endSignals = EndSignals::Install();
    if (m_endSignals)
        m_endSignalWatch = g_unix_fd_add(m_endSignals->Fd(), G_IO_IN, &OnEndSignal, this);

    // An end asked for while a stage runs (before the event loop) takes effect when the stage returns.
    int exitCode = 0;
    if (!InitApplication()) {
        m_exitCode = 1;
        exitCode = ExitInstance();
    } else if (IsEnding() || !CheckSingleInstance()) {
        exitCode = ExitInstance();
    } else if (!InitInstance()) {
        if (m_exitCode == 0)
            m_exitCode = 1;
        exitCode = ExitInstance();
    } else {
        if (IsEnding()) {
            // A signal received during InitInstance has not passed through RequestEnd yet. Without
            // the flag CloseMainFrame would return early and the frame would miss its close.
            m_endRequested = true;
        } else if (wxTheApp) {
            m_running = true;
            wxTheApp->MainLoop();
            m_running = false;
        }
        CloseMainFrame();
        exitCode = ExitInstance();
    }

    // These sources hold this object's address, so they go before Run returns; the signal watch
    // also goes before the descriptor it polls.
    if (m_endRetry)
        g_source_remove(m_endRetry);
    m_endRetry = 0;
    if (m_endSignalWatch)
        g_source_remove(m_endSignalWatch);
    m_endSignalWatch = 0;
    m_endSignals.reset();
    return exitCode;
}

// Before the loop runs this only records the code; the loop still starts if the stages succeed.
void Application::Quit(int exitCode)
{
    m_exitCode = exitCode;
    if (m_running && wxTheApp)
        wxTheApp->ExitMainLoop();
}

void Application::RequestEnd()
{
    m_endRequested = true;
    if (!EndWhenNoModalLoop() && !m_endRetry)
        m_endRetry = g_timeout_add(kEndRetryMs, &RetryEnd, this);
}

bool Application::IsEnding() const
{
    return m_endRequested || (m_endSignals && EndSignals::Received());
}

// True means no further look is needed. That includes a request made before the loop runs: nothing
// closes here, and Run acts on the flag when the stage returns.
bool Application::EndWhenNoModalLoop()
{
    if (PostedMessages().InModal()) {
        // Each loop ends as if cancelled; the code that opened it carries on and returns to the event loop.
        detail::CancelModalLoops();
        return false;
    }
    if (m_running) {
        CloseMainFrame();
        // Passing the present code back keeps a result that was set earlier; without one the end
        // gives 0.
        Quit(m_exitCode);
    }
    return true;
}

int Application::RetryEnd(void* data)
{
    auto* app = static_cast<Application*>(data);
    if (!app->EndWhenNoModalLoop())
        return G_SOURCE_CONTINUE;
    // GLib drops the source on G_SOURCE_REMOVE, so the id is cleared first; Run would otherwise
    // remove it a second time.
    app->m_endRetry = 0;
    return G_SOURCE_REMOVE;
}

void Application::CloseMainFrame()
{
    if (!m_endRequested || m_ended)
        return;
    // Set before Close, so that a call reached from within the close does nothing.
    m_ended = true;
    // As the frame's own close: it keeps its work, then its windows go.
    if (FrameWindow* frame = MainFrame(); frame && frame->Exists())
        frame->Close();
}

void Application::TakeEndSignals()
{
    if (m_endSignals && m_endSignals->Drain())
        RequestEnd();
}

void Application::DisplayLost()
{
    // Both flags are set before the callback: IsEnding already answers true in it, and a later
    // CloseMainFrame returns without touching a window.
    m_endRequested = true;
    m_ended = true;
    OnDisplayLost();
}

void Application::HandleIdle(bool& wantMore)
{
    wantMore = OnIdle(m_idlePass);
    m_idlePass = wantMore ? m_idlePass + 1 : 0;
}

void Application::DoWaitCursor(int change)
{
    if (change > 0) {
        // The toolkit's cursor changes only between 0 and 1: +1, +1, -1, -1 begins it once and
        // ends it once. A -1 too many leaves the count at 0.
        if (m_waitCursors++ == 0 && wxTheApp)
            wxBeginBusyCursor();
    } else if (change < 0) {
        if (m_waitCursors > 0 && --m_waitCursors == 0 && wxTheApp)
            wxEndBusyCursor();
    } else if (m_waitCursors > 0 && wxTheApp) {
        wxSetCursor(*wxHOURGLASS_CURSOR);
    }
}

bool Application::OpenChannel(const std::string& path, device::ChannelError& error)
{
    // The old channel goes first, so a failed open leaves none, not the former one.
    CloseChannel();
    m_channel = device::ProcessChannel::Open(path, error);
    if (!m_channel)
        return false;
    m_channelWatch = g_unix_fd_add(m_channel->Fd(), G_IO_IN, &OnChannelReadable, this);
    return true;
}

void Application::CloseChannel()
{
    if (m_channelWatch)
        g_source_remove(m_channelWatch);
    m_channelWatch = 0;
    m_channel.reset();
}

void Application::TakeChannelRequests()
{
    if (!m_channel)
        return;
    while (auto request = m_channel->Receive()) {
        // Also while a modal loop runs: a dialog comes up above its frame.
        if (request->name == kBringToFrontRequest) {
            detail::BringTopLevelsToFront();
            continue;
        }
        const auto announcement = device::AnnouncementOf(*request);
        auto message = announcement
                           ? std::nullopt
                           : CheckIncoming(request->name, request->wParam, request->lParam);
        if (!announcement && !message) {
            std::fprintf(stderr, "channel: refused %s(%lld, %lld)\n", request->name.c_str(),
                         static_cast<long long>(request->wParam),
                         static_cast<long long>(request->lParam));
            continue;
        }
        // A device's diagnostics: what came in from other processes, when asked for.
        static const bool trace = std::getenv("JEXTO_TRACE_CHANNEL") != nullptr;
        if (trace) {
            std::printf("channel: took %s(%lld, %lld)\n", request->name.c_str(),
                        static_cast<long long>(request->wParam),
                        static_cast<long long>(request->lParam));
            std::fflush(stdout);
        }
        if (announcement) {
            TakeSettingChange(*announcement);
            m_channel->Answer();
        } else
            PostedMessages().PostFromOtherProcess(m_mainFrame, std::move(*message));
    }
}

void Application::TakeSettingChange(const device::SettingAnnouncement& announcement)
{
    // The new profile and window sizes come before the post, so handlers of the message already
    // find them.
    if (announcement.change == device::SettingChange::ScreenSize) {
        SetScreenProfile(announcement.screen);
        detail::FitTopLevelsToScreen();
    }
    detail::PostToTopLevels(
        Message{kSettingChangeMessage, static_cast<std::int64_t>(announcement.change), 0, nullptr});
}

std::optional<device::ChannelError> PostToProcess(const std::string& channelPath, MessageId id,
                                                  std::int64_t wParam, std::int64_t lParam)
{
    // A message crosses by name, so an id without one fails here and the channel is not tried.
    auto name = MessageName(id);
    if (!name)
        return device::ChannelError{0, "message is not registered: " + std::to_string(id)};
    return device::SendToChannel(channelPath, device::ChannelRequest{*name, wParam, lParam});
}

std::optional<device::ChannelError> BringProcessToFront(const std::string& channelPath)
{
    return device::SendToChannel(channelPath, device::ChannelRequest{kBringToFrontRequest, 0, 0});
}

bool StartToolkit(int argc, char** argv)
{
    if (g_toolkitStarted)
        return true;
    // The arguments are the program's to read; the toolkit would try to convert each one and stop
    // the start with a dialog for any it cannot. It gets the program's file name alone, and only a
    // plain one.
    static std::string name;
    const std::string_view path = argc > 0 && argv[0] ? argv[0] : "";
    name = path.substr(path.find_last_of('/') + 1);
    if (name.empty() || !IsPlainName(name))
        name = "program";
    // The toolkit keeps the vector for its life; it names the string as it is now.
    static char* toolkitArgv[2] = {};
    toolkitArgv[0] = name.data();
    int toolkitArgc = 1;
    wxApp::SetInstance(new ToolkitApp);
    if (!wxEntryStart(toolkitArgc, toolkitArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "ui: cannot start the user interface (is there a display?)\n");
        return false;
    }
    g_toolkitStarted = true;
    detail::WatchDisplayConnection([] {
        if (g_current)
            g_current->DisplayLost();
    });
    return true;
}

void StopToolkit()
{
    if (!g_toolkitStarted)
        return;
    wxTheApp->OnExit();
    wxEntryCleanup();
    g_toolkitStarted = false;
}

std::optional<gdi::Size> DisplaySize()
{
    if (!g_toolkitStarted)
        return std::nullopt;
    const wxSize size = wxGetDisplaySize();
    return gdi::Size{size.GetWidth(), size.GetHeight()};
}

void ProcessPendingEvents()
{
    if (!g_toolkitStarted)
        return;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // Outside a running loop a temporary one is made active. The activator is declared after the
    // loop, so it is destroyed first and restores the former state while the loop still exists.
    std::unique_ptr<wxGUIEventLoop> own;
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        own = std::make_unique<wxGUIEventLoop>();
        activate.emplace(own.get());
        loop = own.get();
    }
    while (loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

int RunApplication(Application& app, int argc, char** argv)
{
    if (!StartToolkit(argc, argv))
        return 1;
    std::vector<std::string> arguments(argv, argv + argc);
    int code = app.Run(std::move(arguments));
    StopToolkit();
    return code;
}

bool ProgramIsEnding()
{
    Application* app = Application::Current();
    return app && app->IsEnding();
}

} // namespace ui
