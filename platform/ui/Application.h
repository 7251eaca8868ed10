// The program's application object and its life cycle: the early stage (before the single-instance
// check), the check, the main stage, the event loop with an idle handler that is called again while it
// asks for more, and the exit code. A request to end from outside (SIGTERM, SIGINT, SIGHUP) ends the
// program through its normal exit; a lost display connection gives the program one call to keep its
// work and ends it. It also owns the process's channel, on which other processes of the device post
// registered messages to the main frame, and the wait-cursor count.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Messages.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/SettingChange.h"
#include "platform/ui/Window.h"

namespace ui {

class FrameWindow;

class Application : public CommandTarget {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object of the process, while it exists.
    static Application* Current();

    // The stages, in the order Run calls them.
    virtual bool InitApplication() { return true; }
    // The single-instance check: false ends this copy (exit code 0) without the main stage.
    virtual bool CheckSingleInstance() { return true; }
    // The main stage: false ends the program (exit code 1 unless Quit set one).
    virtual bool InitInstance() { return true; }
    // Called when the event loop has nothing to do; passCount counts the calls since the last time it
    // returned false. Returning true asks for another call.
    virtual bool OnIdle(int passCount);
    virtual int ExitInstance() { return m_exitCode; }

    // Runs the stages and the event loop; the toolkit must be started (StartToolkit).
    int Run(std::vector<std::string> arguments);

    // Arguments after the program's name; CommandLine joins them with single blanks.
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    std::string CommandLine() const;
    // The base name of the program file without its extension ("Jexto" for .../Jexto.exe); captions
    // the program's message boxes.
    const std::string& Name() const { return m_name; }

    FrameWindow* MainFrame() const;
    void SetMainFrame(FrameWindow* frame);

    // Ends the event loop with exitCode as the program's result.
    void Quit(int exitCode = 0);
    int ExitCode() const { return m_exitCode; }

    // Ends the program as its frame's close does: open modal loops end as if cancelled, none opens
    // any more, and the main frame closes from the event loop. The end signals come here.
    void RequestEnd();
    bool IsEnding() const;
    // The connection to the display is gone: keep the program's work (the note, its file) without
    // touching any window; the process ends right after. The default does nothing.
    virtual void OnDisplayLost() {}

    // The device's input panel, which the panel button of a soft-key bar raises and lowers. The
    // default is a device whose panel never comes up.
    virtual bool IsInputPanelUp() { return false; }
    virtual void RaiseInputPanel() {}
    virtual void LowerInputPanel() {}

    // +1 turns the wait cursor on (counted), -1 off again, 0 shows it again when the count is positive.
    void DoWaitCursor(int change);
    int WaitCursorCount() const { return m_waitCursors; }

    // The process's channel: requests on it are checked (CheckIncoming) and posted to the main frame;
    // while a modal loop runs they wait. The device's announcement of a setting change goes to every
    // top-level window as kSettingChangeMessage, after a new screen has been put in force and the
    // windows fitted to it; its sender is then answered that the process has taken it. With JEXTO_TRACE_CHANNEL set, each request taken is written
    // to the standard output as "channel: took NAME(wParam, lParam)". Returns false with the reason when the channel cannot be opened.
    bool OpenChannel(const std::string& path, device::ChannelError& error);
    void CloseChannel();
    const device::ProcessChannel* Channel() const { return m_channel.get(); }

    // Called by the toolkit glue.
    void HandleIdle(bool& wantMore);
    void TakeChannelRequests();
    void TakeEndSignals();
    void DisplayLost();
    void TakeSettingChange(const device::SettingAnnouncement& announcement);

private:
    // Closes the main frame once no modal loop runs; false while one still does.
    bool EndWhenNoModalLoop();
    // After an end request, once: the main frame closes as the user's close does.
    void CloseMainFrame();
    static int RetryEnd(void* app);

    std::vector<std::string> m_arguments;
    std::string m_name;
    WindowHandle m_mainFrame = 0;
    int m_exitCode = 0;
    int m_idlePass = 0;
    int m_waitCursors = 0;
    bool m_running = false;
    std::unique_ptr<device::ProcessChannel> m_channel;
    unsigned m_channelWatch = 0;
    std::unique_ptr<class EndSignals> m_endSignals;
    unsigned m_endSignalWatch = 0;
    unsigned m_endRetry = 0;
    bool m_endRequested = false;
    bool m_ended = false;
};

// The current application is ending (see Application::RequestEnd).
bool ProgramIsEnding();

// Posts message id to the process whose channel is at channelPath: the channel the device's window
// station lists for that process's top-level window. Only registered messages cross, with their two
// integers; the receiver checks them against what it allows.
std::optional<device::ChannelError> PostToProcess(const std::string& channelPath, MessageId id,
                                                  std::int64_t wParam, std::int64_t lParam);

// Asks the process whose channel is at channelPath to raise its windows on the screen and take the
// keyboard focus, as a program brought to the front does; the request needs no registered message.
std::optional<device::ChannelError> BringProcessToFront(const std::string& channelPath);

// Raises on the screen the top-level windows of a process that takes no requests (a launcher's
// message box), found by the process the display server names for each; false when none shows.
bool RaiseWindowsOfProcess(pid_t pid);

// Starts the toolkit on the display once per process; false (with a line on stderr) when there is none.
// The toolkit is given none of the arguments: they are the program's, whatever bytes they hold.
bool StartToolkit(int argc, char** argv);
void StopToolkit();
// The size of the display the toolkit started on; none before it has started.
std::optional<gdi::Size> DisplaySize();
// Handles every event waiting now and the idle pass after them, for a tool that drives windows
// without running the event loop (a benchmark).
void ProcessPendingEvents();

// StartToolkit, app.Run with the arguments, StopToolkit; the program's exit code.
int RunApplication(Application& app, int argc, char** argv);

// The wait cursor of the current application for the length of a scope.
class WaitCursor {
public:
    WaitCursor()
    {
        if (Application* app = Application::Current())
            app->DoWaitCursor(1);
    }
    ~WaitCursor()
    {
        if (Application* app = Application::Current())
            app->DoWaitCursor(-1);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ui
