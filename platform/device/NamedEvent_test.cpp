/*
 * Checks named events within one process and across child processes, including children killed
 * while they hold a handle. The fixture gives each test a fresh device root, which the children
 * open as well, so the event database is what the processes have in common. Children report
 * through their exit status, and a pipe lets a test wait until a child really holds its handle
 * before killing it.
 */
#include "platform/device/NamedEvent.h"

#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace device {
namespace {

using namespace std::chrono_literals;
using testsupport::TestFolder;

class NamedEventTest : public ::testing::Test {
protected:
    // For use in the test process, where a failed expectation is counted. Children call
    // CreateOrOpen directly and return a status instead, since an expectation failing there would
    // not reach the parent.
    std::unique_ptr<NamedEvent> Open(const char16_t* name, EventReset reset, bool signalled,
                                     bool* existed = nullptr)
    {
        SystemError error;
        auto event = NamedEvent::CreateOrOpen(m_root, name, reset, signalled, existed, &error);
        EXPECT_TRUE(event) << error.text;
        return event;
    }

    // A child process that opens the event, tells the test through a pipe that it holds it, and
    // then runs `then`.
    pid_t HolderProcess(const char16_t* name, EventReset reset, bool signalled,
                        const std::function<int(NamedEvent&)>& then)
    {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t child = testsupport::RunInChild([&] {
            close(ready[0]);
            auto event = NamedEvent::CreateOrOpen(m_root, name, reset, signalled);
            if (!event)
                return 10;
            // Sent only once the handle exists, so the parent's read returns no earlier than that.
            // Exit 10 means the event could not be opened, 11 that the byte could not be sent.
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1)
                return 11;
            return then(*event);
        });
        // The parent must close its copy of the write end. Otherwise a child that ends without
        // writing would leave the read below blocked for good, instead of returning 0.
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the holder did not open the event";
        close(ready[0]);
        return child;
    }

    static int KillAndReap(pid_t child)
    {
        // Waiting after the kill matters: until it is reaped, the killed child still occupies its
        // pid, and the next open should find its holder gone.
        kill(child, SIGKILL);
        return testsupport::WaitForChild(child);
    }

    TestFolder m_folder;
    // Built from m_folder, so it has to be declared after it.
    DeviceRoot m_root{m_folder.Path()};
};

enum class Step { Set, Reset, ExpectSignalled, ExpectTimedOut };

TEST_F(NamedEventTest, ManualAndAutomaticResetBehaveAsTheirKind)
{
    // Each case is a script run on one event. The last one sets an automatic event twice, then
    // expects one wait to succeed and the next to time out, as a second set adds nothing to the
    // first.
    struct Case {
        EventReset reset;
        bool initiallySignalled;
        std::vector<Step> steps;
    } const cases[] = {
        {EventReset::Manual,
         true,
         {Step::ExpectSignalled, Step::ExpectSignalled, Step::Reset, Step::ExpectTimedOut}},
        {EventReset::Manual,
         false,
         {Step::ExpectTimedOut, Step::Set, Step::ExpectSignalled, Step::ExpectSignalled}},
        {EventReset::Automatic, true, {Step::ExpectSignalled, Step::ExpectTimedOut}},
        {EventReset::Automatic,
         false,
         {Step::ExpectTimedOut, Step::Set, Step::Set, Step::ExpectSignalled, Step::ExpectTimedOut}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(number);
        // Gives Event0, Event1 and so on, so no case can meet another's state in the shared root.
        // The number is a single character, which suits up to ten cases.
        const std::u16string name =
            u"Event" + std::u16string(1, static_cast<char16_t>(u'0' + number++));
        auto event = Open(name.c_str(), c.reset, c.initiallySignalled);
        ASSERT_TRUE(event);
        for (Step step : c.steps) {
            switch (step) {
            case Step::Set:
                EXPECT_TRUE(event->Set());
                break;
            case Step::Reset:
                EXPECT_TRUE(event->Reset());
                break;
            case Step::ExpectSignalled:
                EXPECT_EQ(event->Wait(0ms), WaitResult::Signalled);
                break;
            case Step::ExpectTimedOut:
                // 20 ms leaves room for several looks at the state, while the 0 ms above allows
                // just one.
                EXPECT_EQ(event->Wait(20ms), WaitResult::TimedOut);
                break;
            }
        }
    }
}

TEST_F(NamedEventTest, LivesWhileAHandleIsOpenAndKeepsItsFirstState)
{
    // `existed` starts as the opposite of what is expected, so the check also shows that the call
    // wrote it.
    bool existed = true;
    auto first = Open(u"Jexto_Event", EventReset::Manual, false, &existed);
    EXPECT_FALSE(existed);
    auto second = Open(u"Jexto_Event", EventReset::Automatic, true, &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(second->Wait(0ms), WaitResult::TimedOut)
        << "the initial state applies only when made";

    ASSERT_TRUE(first->Set());
    // Closing the handle that made the event must not end it, as `second` still holds it. Both
    // waits below succeed because the manual kind chosen by `first` stands, although `second`
    // asked for automatic.
    first.reset();
    EXPECT_EQ(second->Wait(0ms), WaitResult::Signalled);
    EXPECT_EQ(second->Wait(0ms), WaitResult::Signalled) << "it stays a manual-reset event";

    auto other = Open(u"jexto_event", EventReset::Manual, false, &existed);
    EXPECT_FALSE(existed) << "names are case-sensitive";

    // `second` was the last handle to this name; `other` holds only the lower-case one. The event
    // made next starts unsignalled, which shows that the earlier set went with the old row.
    second.reset();
    auto again = Open(u"Jexto_Event", EventReset::Manual, false, &existed);
    EXPECT_FALSE(existed) << "the last close removed it";
    EXPECT_EQ(again->Wait(0ms), WaitResult::TimedOut);

    EXPECT_FALSE(NamedEvent::CreateOrOpen(m_root, u"", EventReset::Manual, false));
}

TEST_F(NamedEventTest, ASetInOneProcessEndsAWaitInAnother)
{
    // Opened before the child starts, so the event exists throughout. The set may come before or
    // after the child opens it: a manual event stays signalled, so the wait ends either way.
    auto event = Open(u"Start", EventReset::Manual, false);
    const pid_t waiter = testsupport::RunInChild([this] {
        auto mine = NamedEvent::CreateOrOpen(m_root, u"Start", EventReset::Manual, false);
        return mine && mine->Wait(30s) == WaitResult::Signalled ? 0 : 1;
    });
    ASSERT_TRUE(event->Set());
    EXPECT_EQ(testsupport::WaitForChild(waiter), 0);
}

TEST_F(NamedEventTest, EachSetOfAnAutomaticEventReleasesOneWaiter)
{
    auto event = Open(u"Turn", EventReset::Automatic, false);
    auto waiter = [this] {
        auto mine = NamedEvent::CreateOrOpen(m_root, u"Turn", EventReset::Automatic, false);
        return mine && mine->Wait(30s) == WaitResult::Signalled ? 0 : 1;
    };
    const pid_t a = testsupport::RunInChild(waiter);
    const pid_t b = testsupport::RunInChild(waiter);
    ASSERT_TRUE(event->Set());
    int status = 0;
    // Either child may win, so the test takes whichever ends first and works out the other from
    // it.
    const pid_t released = waitpid(-1, &status, 0);
    ASSERT_TRUE(released == a || released == b);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const pid_t other = released == a ? b : a;
    // A waiter pauses at most 10 ms between looks, so 200 ms gives the second one many chances to
    // end wrongly. With WNOHANG, 0 means that it is still running.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(waitpid(other, &status, WNOHANG), 0) << "one set released both waiters";
    ASSERT_TRUE(event->Set());
    EXPECT_EQ(testsupport::WaitForChild(other), 0);
}

TEST_F(NamedEventTest, AKilledHolderLeavesNothingBehind)
{
    // The child makes the event signalled and sleeps in pause() with its handle open. The kill
    // skips the destructor, so both rows stay in the database, and a leftover would show as an
    // existing, signalled event.
    const pid_t holder = HolderProcess(u"Crash", EventReset::Manual, true, [](NamedEvent&) {
        pause();
        return 0;
    });
    KillAndReap(holder);
    bool existed = true;
    auto event = Open(u"Crash", EventReset::Manual, false, &existed);
    EXPECT_FALSE(existed) << "the dead holder kept the event alive";
    EXPECT_EQ(event->Wait(0ms), WaitResult::TimedOut) << "the dead holder left it signalled";
}

TEST_F(NamedEventTest, AKilledHolderDoesNotEndTheEventForLiveHolders)
{
    auto mine = Open(u"Shared", EventReset::Manual, false);
    const pid_t holder = HolderProcess(u"Shared", EventReset::Manual, false, [](NamedEvent& event) {
        event.Set();
        pause();
        return 0;
    });
    // Waiting here proves that the child's Set has happened before the child is killed. The state
    // must then outlive the process that set it, because `mine` still holds the event.
    ASSERT_EQ(mine->Wait(30s), WaitResult::Signalled);
    KillAndReap(holder);
    bool existed = false;
    auto another = Open(u"Shared", EventReset::Manual, false, &existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(another->Wait(0ms), WaitResult::Signalled);
}

TEST_F(NamedEventTest, AWaiterKilledMidWaitTakesNoSet)
{
    auto mine = Open(u"Once", EventReset::Automatic, false);
    const pid_t waiter =
        HolderProcess(u"Once", EventReset::Automatic, false, [](NamedEvent& event) {
            // Nothing sets the event while this child lives, so its wait cannot succeed before the
            // kill. A wait writes nothing until it takes a signal, so a dead waiter leaves no
            // claim on the next set, and the 0 ms wait below must get it.
            return event.Wait(60s) == WaitResult::Signalled ? 0 : 1;
        });
    KillAndReap(waiter);
    ASSERT_TRUE(mine->Set());
    EXPECT_EQ(mine->Wait(0ms), WaitResult::Signalled);
}

} // namespace
} // namespace device
