/*
 * Follows one station through adding, reordering, retitling and removing windows, with a child
 * process that dies while its window is in front. The parent and the child each open the station
 * on the same root, so the test also covers sharing between processes.
 */
#include "platform/device/WindowStation.h"

#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace device {
namespace {

// Reading the titles goes through ListWindows, so it also drops the windows of dead owners.
std::vector<std::u16string> Titles(WindowStation& station)
{
    std::vector<std::u16string> titles;
    for (const TopLevelWindow& window : station.ListWindows()) {
        titles.push_back(window.title);
    }
    return titles;
}

TEST(WindowStationTest, ListsWindowsFrontToBackAndSkipsDeadOwners)
{
    testsupport::TestFolder folder;
    const DeviceRoot root(folder.Path());
    auto station = WindowStation::Open(root);
    ASSERT_TRUE(station);
    const auto notes = station->AddWindow(u"Jexto", "channel-1");
    const auto other = station->AddWindow(u"Calendar");
    ASSERT_TRUE(notes && other);
    EXPECT_EQ(Titles(*station), (std::vector<std::u16string>{u"Calendar", u"Jexto"}));

    ASSERT_TRUE(station->BringToFront(*notes));
    const auto front = station->ForegroundWindow();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->id, *notes);
    EXPECT_EQ(front->owner, CurrentProcess());
    EXPECT_EQ(front->channel, "channel-1");

    // A program that ends without removing its window, in front of everything.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child reports over the pipe whether its window was added, then sleeps in pause so that
    // it is alive until killed.
    const pid_t crashed = testsupport::RunInChild([&] {
        auto mine = WindowStation::Open(root);
        const char byte = mine && mine->AddWindow(u"Jexto - crashed") ? 1 : 0;
        return write(ready[1], &byte, 1) == 1 ? (pause(), 0) : 1;
    });
    char byte = 0;
    // Blocks until the child has reported, so the next check cannot run before the window exists.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    EXPECT_EQ(Titles(*station).front(), u"Jexto - crashed");
    // SIGKILL cannot be caught, so the child gets no chance to remove its window.
    kill(crashed, SIGKILL);
    testsupport::WaitForChild(crashed);
    EXPECT_EQ(Titles(*station), (std::vector<std::u16string>{u"Jexto", u"Calendar"}));

    ASSERT_TRUE(station->SetTitle(*other, u"Calendar - May"));
    ASSERT_TRUE(station->RemoveWindow(*notes));
    // The second removal finds no row and must say so.
    EXPECT_FALSE(station->RemoveWindow(*notes));
    EXPECT_EQ(Titles(*station), (std::vector<std::u16string>{u"Calendar - May"}));
}

} // namespace
} // namespace device
