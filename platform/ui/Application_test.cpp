/*
 * Tests the application and window layer on a started toolkit: the stages, idle calls, the wait
 * cursor, messages, timers, the channel and ending by a signal. Frames, dialogs and applications
 * append short strings to logs, and comparing a whole log checks the order of calls and that
 * nothing else was called. Posted messages and timers run only while events are processed, so the
 * tests wait with RunUntil or testing::Flush before they look. Some applications go through Run;
 * others are only constructed and used directly.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glib.h>

#include "platform/device/gui/DialogMessagePresenter.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

extern char** environ;

namespace ui {
namespace {

using testing::RunUntil;

// A frame that writes what it receives into a log it does not own. The log must outlive the frame,
// as its handlers append to it.
class LoggingFrame : public FrameWindow {
public:
    explicit LoggingFrame(std::vector<std::string>& log) : m_log(log) {}
    // Logs the name and wParam, so "B" with 2 gives "B 2"; result is what Send returns to its
    // caller.
    void Listen(MessageId id, std::string name, std::int64_t result = 0)
    {
        MapMessage(id, [this, name, result](Message& m) {
            m_log.push_back(name + " " + std::to_string(m.wParam));
            return result;
        });
    }
    void HandleWith(MessageId id, std::function<std::int64_t(Message&)> handler)
    {
        MapMessage(id, std::move(handler));
    }
    void OnTimer(int id) override { ++ticks[id]; }
    std::map<int, int> ticks;

private:
    std::vector<std::string>& m_log;
};

// Posts count requests name(first + i, i) to the channel at path from a process of its own.
bool PostFromPeer(const std::string& path, const std::string& name, int first, int count)
{
    std::vector<std::string> args = {CHANNEL_PEER, path, name, std::to_string(first),
                                     std::to_string(count)};
    std::vector<char*> argv;
    // The pointers lead into the strings in args, which must stay unchanged until the spawn; the
    // list ends with a null pointer, as posix_spawn requires.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t peer = 0;
    if (posix_spawn(&peer, CHANNEL_PEER, nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // Waiting also reaps the peer. True means that it has exited with 0, so its sending is over
    // when the caller goes on.
    return waitpid(peer, &status, 0) == peer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Message Make(MessageId id, std::int64_t w = 0)
{
    Message m;
    m.id = id;
    m.wParam = w;
    return m;
}

// ---- the life cycle ----

struct Stages {
    bool init = true;
    bool single = true;
    bool instance = true;
};

// Logs each stage as it starts and ends itself from the idle handler. The frame is made in
// InitInstance and destroyed in ExitInstance, while the toolkit is still up.
class StageApp : public Application {
public:
    explicit StageApp(Stages stages) : m_stages(stages) {}
    bool InitApplication() override
    {
        log.push_back("InitApplication " + CommandLine());
        return m_stages.init;
    }
    bool CheckSingleInstance() override
    {
        log.push_back("CheckSingleInstance");
        return m_stages.single;
    }
    bool InitInstance() override
    {
        log.push_back("InitInstance");
        if (!m_stages.instance)
            return false;
        frame = std::make_unique<LoggingFrame>(log);
        if (!frame->Create(nullptr, "Stages"))
            return false;
        SetMainFrame(frame.get());
        frame->Show(true);
        return true;
    }
    bool OnIdle(int pass) override
    {
        passes.push_back(pass);
        // Asks for more on passes 0, 1 and 2, then quits on pass 3 with 7, a code none of the
        // stages gives by itself.
        if (pass < 3)
            return true;
        Quit(7);
        return false;
    }
    int ExitInstance() override
    {
        log.push_back("ExitInstance");
        frame.reset();
        return Application::ExitInstance();
    }
    std::vector<std::string> log;
    std::vector<int> passes;
    std::unique_ptr<LoggingFrame> frame;

private:
    Stages m_stages;
};

// Runs one application per case and compares exit code and log. 7 comes from Quit in the idle
// handler and so proves that the loop ran; 0 is the untouched code of a second copy; 1 is what Run
// gives when InitApplication or InitInstance fails. A failing stage is still logged, and
// ExitInstance comes last in every case.
TEST(ApplicationTest, StagesRunInOrderAndEachCanEndTheProgram)
{
    struct Case {
        Stages stages;
        int exitCode;
        std::vector<std::string> log;
    } cases[] = {
        {{true, true, true},
         7,
         {"InitApplication 12Index", "CheckSingleInstance", "InitInstance", "ExitInstance"}},
        // A second copy hands over and ends normally, without the main stage.
        {{true, false, true},
         0,
         {"InitApplication 12Index", "CheckSingleInstance", "ExitInstance"}},
        {{true, true, false},
         1,
         {"InitApplication 12Index", "CheckSingleInstance", "InitInstance", "ExitInstance"}},
        {{false, true, true}, 1, {"InitApplication 12Index", "ExitInstance"}},
    };
    for (const Case& c : cases) {
        StageApp app(c.stages);
        EXPECT_EQ(app.Run({"/opt/jexto/Jexto.exe", "12Index"}), c.exitCode);
        EXPECT_EQ(app.log, c.log);
        EXPECT_EQ(app.Name(), "Jexto");
        testing::Flush();
    }
}

TEST(ApplicationTest, IdleIsCalledAgainWhileItAsksForMore)
{
    StageApp app({});
    app.Run({"Jexto"});
    // The loop may send more idle events after Quit, and the count starts at 0 again after a
    // false, so only the first four passes are compared.
    ASSERT_GE(app.passes.size(), 4u);
    EXPECT_EQ(std::vector<int>(app.passes.begin(), app.passes.begin() + 4),
              (std::vector<int>{0, 1, 2, 3}));
}

// Two up and one down leave 1, and 0 leaves the count alone. The last two calls go from 1 to 0 and
// stay there, as the count never drops below 0.
TEST(ApplicationTest, WaitCursorIsCounted)
{
    StageApp app({});
    app.DoWaitCursor(1);
    app.DoWaitCursor(1);
    app.DoWaitCursor(-1);
    EXPECT_EQ(app.WaitCursorCount(), 1);
    app.DoWaitCursor(0);
    app.DoWaitCursor(-1);
    app.DoWaitCursor(-1);
    EXPECT_EQ(app.WaitCursorCount(), 0);
}

// ---- messages ----

class MessagesOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = RegisterMessage("UI_TEST_A");
        b = RegisterMessage("UI_TEST_B");
        frame = std::make_unique<LoggingFrame>(log);
        ASSERT_TRUE(frame->Create(nullptr, "Messages"));
        frame->Show(true);
    }
    void TearDown() override
    {
        frame.reset();
        testing::Flush();
    }
    MessageId a = 0, b = 0;
    std::vector<std::string> log;
    std::unique_ptr<LoggingFrame> frame;
};

// Send runs the handler at once and returns its result, while Post only queues: right after Send
// the log holds just the two entries of A, and B 1 and B 2 follow once events are processed. A
// message without a handler gives 0.
TEST_F(MessagesOnScreenTest, PostedMessagesRunAfterTheCurrentHandlerInOrder)
{
    frame->HandleWith(a, [&](Message&) {
        log.push_back("A start");
        frame->Post(Make(b, 1));
        frame->Post(Make(b, 2));
        log.push_back("A end");
        return 42;
    });
    frame->Listen(b, "B");
    Message m = Make(a);
    EXPECT_EQ(frame->Send(m), 42);
    EXPECT_EQ(log, (std::vector<std::string>{"A start", "A end"}));
    ASSERT_TRUE(RunUntil([&] { return log.size() == 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"A start", "A end", "B 1", "B 2"}));
    Message unknown = Make(RegisterMessage("UI_TEST_UNHANDLED"));
    EXPECT_EQ(frame->Send(unknown), 0);
}

// Post 1 is queued while the window lives, and post 2 goes to its handle after the window's end.
// Neither may run a handler, since the frame behind it has been freed.
TEST_F(MessagesOnScreenTest, NothingReachesAWindowThatHasGone)
{
    std::vector<std::string> otherLog;
    auto other = std::make_unique<LoggingFrame>(otherLog);
    ASSERT_TRUE(other->Create(nullptr, "Other"));
    other->Listen(a, "A");
    WindowHandle handle = other->Handle();
    other->Post(Make(a, 1));
    other.reset();
    PostTo(handle, Make(a, 2));
    testing::Flush();
    EXPECT_TRUE(otherLog.empty());
    EXPECT_EQ(Window::FromHandle(handle), nullptr);
}

TEST_F(MessagesOnScreenTest, BroadcastReachesEveryTopLevelWindowAndNoView)
{
    std::vector<std::string> otherLog;
    LoggingFrame other(otherLog);
    ASSERT_TRUE(other.Create(nullptr, "Other"));
    frame->Listen(a, "frame");
    other.Listen(a, "other");
    struct ListeningView : View {
        explicit ListeningView(std::vector<std::string>& log, MessageId id)
        {
            MapMessage(id, [&log](Message&) {
                log.push_back("view");
                return 0;
            });
        }
    };
    // The view maps the same message, so an entry "view" would give it away if the broadcast went
    // down to children.
    frame->SwapToView(std::make_unique<ListeningView>(log, a));
    Message m = Make(a, 5);
    Broadcast(m);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 5"}));
    EXPECT_EQ(otherLog, (std::vector<std::string>{"other 5"}));
}

TEST_F(MessagesOnScreenTest, TimersRepeatUntilStoppedAndRestartWhenSetAgain)
{
    EXPECT_TRUE(frame->StartTimer(1, 20));
    ASSERT_TRUE(RunUntil([&] { return frame->ticks[1] >= 3; }));
    EXPECT_TRUE(frame->StopTimer(1));
    // The count is read right after the stop; a tick still on its way would raise it during Flush.
    int stoppedAt = frame->ticks[1];
    testing::Flush();
    EXPECT_EQ(frame->ticks[1], stoppedAt);
    EXPECT_FALSE(frame->StopTimer(1));
    EXPECT_FALSE(frame->StopTimer(99));

    // The first interval is an hour, 3,600,000 ms, so a tick within the wait can only come from
    // the second call having replaced it.
    EXPECT_TRUE(frame->StartTimer(2, 3600 * 1000));
    EXPECT_TRUE(frame->StartTimer(2, 20)); // the same id again: restarted with the new interval
    EXPECT_TRUE(RunUntil([&] { return frame->ticks[2] >= 1; }));
    EXPECT_FALSE(frame->StartTimer(3, 0));

    LoggingFrame unmade(log);
    // A timer needs a created window; this frame has none.
    EXPECT_FALSE(unmade.StartTimer(1, 20));
}

// ---- the channel and modal loops ----

DialogTemplate ProbeTemplate()
{
    DialogTemplate probe;
    probe.units = {136, 151};
    probe.caption = "Probe";
    return probe;
}

// Calls tick every 20 ms from inside its own modal loop, which lets a test act while DoModal has
// not returned.
class ProbeDialog : public Dialog {
public:
    explicit ProbeDialog(std::function<void(ProbeDialog&)> tick)
        : Dialog(ProbeTemplate()), m_tick(std::move(tick))
    {
    }
    bool OnInitDialog() override
    {
        StartTimer(1, 20);
        return true;
    }
    void OnTimer(int) override { m_tick(*this); }

private:
    std::function<void(ProbeDialog&)> m_tick;
};

// Compares the two ways into the queue during DoModal: the program's own posts run in the modal
// loop, requests from the channel are held until it ends.
TEST_F(MessagesOnScreenTest, OtherProcessesWaitWhileAModalLoopRunsOwnPostsDoNot)
{
    StageApp app({});
    app.SetMainFrame(frame.get());
    char pattern[] = "/tmp/jexto-ui-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    std::string path = (dir / "channel").string();
    device::ChannelError error;
    ASSERT_TRUE(app.OpenChannel(path, error)) << error.text;

    MessageId fromOutside = RegisterMessage("UI_TEST_FROM_OUTSIDE");
    AllowFromOtherProcesses(fromOutside, {0, 100}, {0, 0});
    frame->Listen(fromOutside, "outside");
    frame->Listen(a, "own");

    // Outside the modal loop a request goes straight through; one out of range never does.
    ASSERT_FALSE(PostToProcess(path, fromOutside, 1, 0));
    // An empty result means sent, not accepted: 101 leaves without error and is refused on
    // arrival, where it exceeds the allowed 100.
    ASSERT_FALSE(PostToProcess(path, fromOutside, 101, 0));
    ASSERT_TRUE(RunUntil([&] { return log.size() == 1; }));
    EXPECT_EQ(log, (std::vector<std::string>{"outside 1"}));
    log.clear();

    int ticks = 0;
    std::vector<std::string> seenInside;
    ProbeDialog dialog([&](ProbeDialog& d) {
        ++ticks;
        if (ticks == 1) {
            // The peer has exited before the own post is made, so the outside request is the
            // earlier one and yet runs later.
            ASSERT_TRUE(PostFromPeer(path, "UI_TEST_FROM_OUTSIDE", 2, 1));
            frame->Post(Make(a, 3));
        }
        // Wait until our own post has run and the request has come in and is being held.
        if (!log.empty() && PostedMessages().Held() == 1) {
            seenInside = log;
            d.EndDialog(kDialogOk);
        }
    });
    EXPECT_EQ(dialog.DoModal(), kDialogOk);
    EXPECT_EQ(seenInside, (std::vector<std::string>{"own 3"}));
    ASSERT_TRUE(RunUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"own 3", "outside 2"}));
    app.CloseChannel();
    std::filesystem::remove_all(dir);
}

// ---- ending from outside ----

class ClosingFrame : public FrameWindow {
public:
    explicit ClosingFrame(std::vector<std::string>& log) : m_log(log) {}
    void OnDestroy() override { m_log.push_back("frame keeps its work"); }

private:
    std::vector<std::string>& m_log;
};

// Ends itself by a signal at the moment the case chooses.
class SignalledApp : public Application {
public:
    enum class When { WhileStarting, WhileIdle, InADialog, InAMessageBox };
    explicit SignalledApp(When when) : m_when(when) {}
    bool InitInstance() override
    {
        frame = std::make_unique<ClosingFrame>(log);
        if (!frame->Create(nullptr, "Ending"))
            return false;
        SetMainFrame(frame.get());
        frame->Show(true);
        // The loop is not running yet, so Run notices the signal only after this stage has
        // returned true.
        if (m_when == When::WhileStarting)
            raise(SIGTERM);
        return true;
    }
    bool OnIdle(int) override
    {
        // The handler can be entered again, also from the modal loops it opens below; the flag,
        // set first, keeps the case from starting twice.
        if (m_started)
            return false;
        m_started = true;
        if (m_when == When::WhileIdle)
            raise(SIGINT);
        if (m_when == When::InADialog) {
            ProbeDialog dialog([](ProbeDialog&) { raise(SIGHUP); });
            log.push_back("dialog " + std::to_string(dialog.DoModal()));
            // Once the end has begun nothing more waits for the user.
            ProbeDialog again([](ProbeDialog& d) { d.EndDialog(kDialogOk); });
            // This dialog would end with OK at its first tick; the cancel in the log shows that
            // the ending program did not let it get that far.
            log.push_back("another dialog " + std::to_string(again.DoModal()));
            const bool agreed =
                ShowMessage("Delete?", device::MessageButtons::YesNo) == device::MessageAnswer::Yes;
            log.push_back(agreed ? "box agreed" : "box declined");
        }
        if (m_when == When::InAMessageBox) {
            // The device's own box, as a person sees it.
            device::DialogMessagePresenter presenter;
            // The presenter is a local object, so it is taken out again before the block ends.
            UseMessagePresenter(&presenter);
            // Set before ShowMessage, which does not return until the box is answered; 100 ms
            // gives the box time to open.
            g_timeout_add(
                100,
                [](gpointer) -> gboolean {
                    raise(SIGTERM);
                    return G_SOURCE_REMOVE;
                },
                nullptr);
            const bool agreed =
                ShowMessage("Delete?", device::MessageButtons::YesNo) == device::MessageAnswer::Yes;
            log.push_back(agreed ? "box agreed" : "box declined");
            UseMessagePresenter(nullptr);
        }
        return false;
    }
    int ExitInstance() override
    {
        log.push_back("ExitInstance");
        frame.reset();
        return Application::ExitInstance();
    }
    std::vector<std::string> log;
    std::unique_ptr<ClosingFrame> frame;

private:
    When m_when;
    bool m_started = false;
};

// Each case expects exit code 0, as an end by signal leaves the code untouched. In the dialog case
// the opener's entries come before the frame's, which shows that its code ran to its end before
// the frame was closed.
TEST(ApplicationTest, AnEndSignalClosesTheMainFrameAsItsOwnCloseDoes)
{
    using When = SignalledApp::When;
    const std::vector<std::string> closed = {"frame keeps its work", "ExitInstance"};
    struct Case {
        When when;
        std::vector<std::string> log;
    } const cases[] = {
        {When::WhileStarting, closed},
        {When::WhileIdle, closed},
        // The open dialog ends as cancelled and the code that opened it finishes first.
        {When::InADialog,
         {"dialog " + std::to_string(kDialogCancel),
          "another dialog " + std::to_string(kDialogCancel), "box declined", "frame keeps its work",
          "ExitInstance"}},
        {When::InAMessageBox, {"box declined", "frame keeps its work", "ExitInstance"}},
    };
    for (const Case& c : cases) {
        SignalledApp app(c.when);
        EXPECT_EQ(app.Run({"Ending"}), 0);
        EXPECT_EQ(app.log, c.log);
        testing::Flush();
    }
    // The signals have their old handlers back once the program has run.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(MessagesOnScreenTest, TheDevicesSettingChangesReachEveryTopLevelWindowFittedToANewScreen)
{
    StageApp app({});
    app.SetMainFrame(frame.get());
    char pattern[] = "/tmp/jexto-ui-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::path dir = pattern;
    std::string path = (dir / "channel").string();
    device::ChannelError error;
    ASSERT_TRUE(app.OpenChannel(path, error)) << error.text;
    std::vector<std::string> otherLog;
    LoggingFrame other(otherLog);
    ASSERT_TRUE(other.Create(nullptr, "Other"));
    frame->Listen(kSettingChangeMessage, "setting");
    other.Listen(kSettingChangeMessage, "setting");
    // The profile is shared by the process, so the test puts it back at the end.
    const device::ScreenProfile before = CurrentScreenProfile();

    ASSERT_FALSE(device::SendToChannel(
        path, device::AnnouncementRequest({device::SettingChange::InputPanel, {}})));
    ASSERT_FALSE(device::SendToChannel(
        path, device::AnnouncementRequest(
                  {device::SettingChange::ScreenSize, {before.width, 560, before.dpi}})));
    ASSERT_TRUE(RunUntil([&] { return log.size() == 2 && otherLog.size() == 2; }));
    // 224 and 250 are the two changes as numbers, carried in wParam, in the order they were sent.
    EXPECT_EQ(log, (std::vector<std::string>{"setting 224", "setting 250"}));
    EXPECT_EQ(otherLog, log);
    // By the time the windows hear of the screen, they have its size.
    EXPECT_EQ(CurrentScreenProfile().height, 560);
    EXPECT_EQ(frame->ClientSize(), LayOutScreen(CurrentScreenProfile()).content.GetSize());
    EXPECT_EQ(frame->SoftKeys().ClientSize(),
              LayOutScreen(CurrentScreenProfile()).softKeys.GetSize());

    SetScreenProfile(before);
    app.CloseChannel();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace ui
