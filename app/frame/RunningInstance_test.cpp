#include "app/frame/RunningInstance.h"

#include "app/services/JextoMessages.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <set>

#include <csignal>
#include <unistd.h>

namespace {

const RunningInstance::Patience kBrief{3, std::chrono::milliseconds(10), {}};

TEST(RunningInstanceTest, ALaterStartFindsTheRunningCopyByItsInstanceAndPostsToItsFrame)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path() / "device");
    const JextoMessageIds& messages = RegisterJextoMessages();
    std::string error;

    // Another program's window whose title names the program is no running copy.
    auto station = device::WindowStation::Open(root);
    const pid_t other = testsupport::RunInChild([&] {
        auto own = device::WindowStation::Open(root);
        if (!own || !own->AddWindow(u"Jexto", "/nowhere"))
            return 1;
        pause();
        return 0;
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return station->ListWindows().size() == 1; }));

    auto first = RunningInstance::Claim(root, "Jexto", kBrief, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(first->IsFirst());
    EXPECT_FALSE(first->RunningFrame());

    // Started but its frame not shown yet: the later copy still does not run beside it.
    auto early = RunningInstance::Claim(root, "Jexto", kBrief, error);
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->IsFirst());
    EXPECT_FALSE(early->RunningFrame());
    EXPECT_FALSE(early->PostToRunningCopy(messages.capture, 0, 0));
    // A start asked to end meanwhile stops waiting for it.
    int asked = 0;
    const RunningInstance::Patience endless{1000000, std::chrono::seconds(1),
                                            [&] { return ++asked == 1; }};
    auto ending = RunningInstance::Claim(root, "Jexto", endless, error);
    ASSERT_TRUE(ending);
    EXPECT_FALSE(ending->IsFirst());
    EXPECT_EQ(asked, 1);

    ui::Application app;
    ASSERT_TRUE(first->RegisterFrame(app, u"Jexto", error)) << error;
    auto later = RunningInstance::Claim(root, "Jexto", kBrief, error);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->IsFirst());
    ASSERT_TRUE(later->RunningFrame());
    EXPECT_EQ(later->RunningFrame()->channel, app.Channel()->Path());
    EXPECT_TRUE(later->PostToRunningCopy(messages.capture, 0, 0));
    const auto request = const_cast<device::ProcessChannel*>(app.Channel())->Receive();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->name, "MSG_CAPTURE");
    later->BringRunningCopyToFront();
    EXPECT_TRUE(later->RunningFrameIsForeground());

    // Once the running copy has gone, the next start is the running copy.
    first.reset();
    app.CloseChannel();
    auto next = RunningInstance::Claim(root, "Jexto", kBrief, error);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->IsFirst());
    kill(other, SIGKILL);
    testsupport::WaitForChild(other);
}

TEST(RunningInstanceTest, OnlyTheStartUpMessagesComeInFromOtherProcessesWithTheirArgumentsChecked)
{
    const JextoMessageIds& messages = RegisterJextoMessages();
    struct Case {
        const char* name;
        int64_t wParam, lParam;
        bool taken;
    } const cases[] = {
        {"MSG_JEXTO_SWITCH_NOTE", 12, 0, true},
        {"MSG_JEXTO_SWITCH_NOTE", 0xFFFFFFFF, 0, true},
        {"MSG_JEXTO_SWITCH_NOTE", -1, 0, false},
        {"MSG_JEXTO_SWITCH_NOTE", 1, 1, false},
        {"MSG_JEXTO_SHOW_ANY_ELAPSED_ALARM", 0, 0, true},
        {"MSG_CAPTURE", 0, 0, true},
        {"MSG_CAPTURE", 5, 0, false},
        // The captured picture never crosses a process, nor do the requests for new notes.
        {"MSG_NEW_NOTE_FROM_CAPTURE", 0, 1024 * 320 + 240, false},
        {"MSG_NEW_NOTE_FROM_NEWMENU", 0, 0, false},
        {"MSG_JEXTO_SHOW_NOTE_VIEW", 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::CheckIncoming(c.name, c.wParam, c.lParam).has_value(), c.taken)
            << c.name << " " << c.wParam;
    // Fourteen names, fourteen numbers in the registered range.
    const ui::MessageId ids[] = {messages.showNoteView,
                                 messages.switchNote,
                                 messages.doneSettingSnooze,
                                 messages.showAnyElapsedAlarm,
                                 messages.resetViewAfterLaunchedWithSip,
                                 messages.listViewTapAndHold,
                                 messages.showNoteSummaryView,
                                 messages.changeCategory,
                                 messages.newNoteFromNewMenu,
                                 messages.newNoteFromCapture,
                                 messages.capture,
                                 messages.setInitialDialogFocus,
                                 messages.dialogRaiseSip,
                                 messages.notifyJexto};
    std::set<ui::MessageId> distinct(std::begin(ids), std::end(ids));
    EXPECT_EQ(distinct.size(), 14u);
    EXPECT_GE(*distinct.begin(), ui::kFirstRegisteredMessage);
    EXPECT_EQ(RegisterJextoMessages().capture, messages.capture);
}

} // namespace
