/*
 * Drives the queue through its public calls and compares the order in which messages come out.
 * Each message carries a number in wParam, and Drain returns those numbers, so one comparison
 * covers both content and order. The cases count wakes, nest modal loops and drop a window's
 * messages.
 */
#include "platform/ui/MessageQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui {
namespace {

Message Numbered(std::int64_t n)
{
    Message m;
    m.id = 0xC001;
    m.wParam = n;
    return m;
}

// Leaves the queue empty, so the next Post wakes again.
std::vector<std::int64_t> Drain(MessageQueue& queue)
{
    std::vector<std::int64_t> order;
    while (auto entry = queue.TakeNext())
        order.push_back(entry->message.wParam);
    return order;
}

TEST(MessageQueueTest, DeliversInPostingOrderAndWakesOnlyWhenItGainsWork)
{
    int wakes = 0;
    MessageQueue queue([&] { ++wakes; });
    queue.Post(1, Numbered(1));
    queue.Post(2, Numbered(2));
    queue.Post(1, Numbered(3));
    // Nobody drained in between, so just the first of the three posts found the queue empty.
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(Drain(queue), (std::vector<std::int64_t>{1, 2, 3}));
    queue.Post(1, Numbered(4));
    EXPECT_EQ(wakes, 2);
    queue.Post(0, Numbered(5)); // no window: nothing
    EXPECT_EQ(Drain(queue), (std::vector<std::int64_t>{4}));
}

TEST(MessageQueueTest, OtherProcessesWaitForTheOutermostModalLoop)
{
    MessageQueue queue([] {});
    queue.EnterModal();
    queue.PostFromOtherProcess(1, Numbered(10));
    queue.Post(1, Numbered(1)); // our own posts keep flowing
    queue.EnterModal();         // a message box inside a dialog
    queue.PostFromOtherProcess(1, Numbered(11));
    EXPECT_EQ(Drain(queue), (std::vector<std::int64_t>{1}));
    queue.LeaveModal();
    EXPECT_EQ(queue.Held(), 2u);
    EXPECT_EQ(Drain(queue), std::vector<std::int64_t>{});
    queue.Post(1, Numbered(2));
    queue.LeaveModal();
    // 10 and 11 were sent before 2 but join the queue when the outer loop ends, so 2 is ahead of
    // them.
    EXPECT_EQ(Drain(queue), (std::vector<std::int64_t>{2, 10, 11}));
    queue.PostFromOtherProcess(1, Numbered(12));
    EXPECT_EQ(Drain(queue), (std::vector<std::int64_t>{12}));
    queue.LeaveModal(); // one too many does no harm
    EXPECT_FALSE(queue.InModal());
}

TEST(MessageQueueTest, AWindowThatWentTakesItsMessagesWithIt)
{
    MessageQueue queue([] {});
    queue.Post(1, Numbered(1));
    queue.Post(2, Numbered(2));
    queue.EnterModal();
    queue.PostFromOtherProcess(2, Numbered(3));
    queue.PostFromOtherProcess(1, Numbered(4));
    // Window 2 has one message queued (2) and one held (3); leaving the loop afterwards shows that
    // neither comes back.
    queue.DropFor(2);
    queue.LeaveModal();
    EXPECT_EQ(Drain(queue), (std::vector<std::int64_t>{1, 4}));
}

} // namespace
} // namespace ui
