// The real program on a device laid out by jexto-device, on the display, as a person starts it.
#include "JextoTesting.h"

#include "InstanceLock.h"
#include "TestProgram.h"
#include "TextEncoding.h"
#include "WindowStation.h"

#include "testing/GuiTest.h"
#include "ui/FrameWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr char16_t kJexto[] = u"\\Program Files\\Jexto\\Jexto.exe";

// The channels are int so that a failure message prints them as numbers and not as characters.
struct Rgb {
    int red, green, blue;
};

// Near enough: the screen shows the note colours at 16 bits per pixel.
bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.red - b.red) <= 8 && std::abs(a.green - b.green) <= 8 && std::abs(a.blue - b.blue) <= 8;
}

class JextoProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = testsupport::RunProgram(
            JEXTO_DEVICE_TOOL, {"--root", device.Root().HostFolder().string(), "install", "--from", JEXTO_PROGRAM_FOLDER});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    testsupport::Environment Environment() const
    {
        // Every start in a test gets the same root, which is how a later start meets the first
        // copy's lock and window. The log path is the one TakeMessages reads and empties.
        return {{"JEXTO_DEVICE_ROOT", device.Root().HostFolder().string()},
                {"JEXTO_MESSAGE_LOG", device.MessageLog().string()},
                {"JEXTO_TRACE_CHANNEL", "1"}};
    }

    std::unique_ptr<testsupport::BackgroundProgram> StartJexto(const std::string& word)
    {
        auto program = std::make_unique<testsupport::BackgroundProgram>(
            device.Host(kJexto), std::vector<std::string>{word}, Environment());
        // Up once its frame is in the window station.
        auto station = device::WindowStation::Open(device.Root());
        // A window counts only if it belongs to the process just started and has a channel, so
        // another copy's window can't end the wait early. On a timeout the failure is recorded,
        // but the program is still returned.
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            for (const auto& window : station->ListWindows())
                if (window.owner.pid == program->Pid() && !window.channel.empty())
                    return true;
            return false;
        }));
        ui::testing::Flush();
        return program;
    }

    // The colour the screen shows at a point, read from a screenshot saved as `name`.
    Rgb ScreenColour(const std::string& name, gdi::Point at)
    {
        const std::string path = std::string(SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(ui::testing::SaveScreenshot(path));
        const gdi::Colour pixel = ui::testing::ScreenPixel(at);
        return {pixel.red, pixel.green, pixel.blue};
    }

    // Waits until the note area shows the colour (the window paints a moment after it shows).
    bool NoteAreaShows(const Rgb& colour, const std::string& name)
    {
        Rgb seen{};
        const bool shown = testsupport::WaitUntil([&] {
            seen = ScreenColour(name, kInNote);
            return Near(seen, colour);
        }, 20s);
        EXPECT_TRUE(shown) << "the note area shows " << seen.red << "," << seen.green << "," << seen.blue;
        return shown;
    }

    // Lies in the note on both screen heights used here, 560 and 640, and 100 pixels above the pen
    // stroke one test draws at y = 300.
    static constexpr gdi::Point kInNote{240, 200};
    TestDevice device;
};

TEST_F(JextoProgramTest, AnIndexStartShowsItsNoteAndLaterStartsReachTheRunningCopy)
{
    device.WriteNotes(ColouredNotes(14)); // note 12 is purple, note 5 blue
    auto jexto = StartJexto("12Index");
    EXPECT_TRUE(NoteAreaShows({156, 0, 100}, "jexto-window.png"));

    // "Notified" reaches the running copy; the later copy ends without a window of its own.
    const auto notified = testsupport::RunProgram(device.Host(kJexto), {"Notified"}, Environment(), 30s);
    EXPECT_EQ(notified.exitCode, 0) << notified.errors;
    EXPECT_EQ(jexto->ReadLine(), "channel: took MSG_JEXTO_SHOW_ANY_ELAPSED_ALARM(0, 0)");

    // An Index start hands over the note of the next alarm: the running copy shows it.
    device.SetNextAlarmId(5);
    const auto index = testsupport::RunProgram(device.Host(kJexto), {"3Index"}, Environment(), 30s);
    EXPECT_EQ(index.exitCode, 0) << index.errors;
    EXPECT_EQ(jexto->ReadLine(), "channel: took MSG_JEXTO_SWITCH_NOTE(5, 0)");
    EXPECT_TRUE(NoteAreaShows({0, 0, 206}, "jexto-switched.png"));

    auto station = device::WindowStation::Open(device.Root());
    const auto windows = station->ListWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front().owner.pid, jexto->Pid());
    EXPECT_EQ(windows.front().title, u"Jexto");
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(JextoProgramTest, ALaterStartBringsTheRunningCopyForwardOnTheScreenWithTheFocus)
{
    device.WriteNotes({{2}}); // yellow
    auto jexto = StartJexto("-1");
    ASSERT_TRUE(NoteAreaShows({255, 255, 0}, "jexto-in-front.png"));

    // Another program's window comes up over it and takes the keyboard.
    ui::FrameWindow other;
    ASSERT_TRUE(other.Create(nullptr, "Other"));
    other.Show(true);
    ASSERT_TRUE(NoteAreaShows({255, 255, 255}, "jexto-covered.png"));
    ASSERT_TRUE(testsupport::WaitUntil([] { return ui::testing::FocusedProcess() == getpid(); }, 10s));

    for (const char* word : {"New", "Notified"}) {
        SCOPED_TRACE(word);
        const auto later = testsupport::RunProgram(device.Host(kJexto), {word}, Environment(), 30s);
        EXPECT_EQ(later.exitCode, 0) << later.errors;
        EXPECT_TRUE(NoteAreaShows({255, 255, 0}, "jexto-brought-forward.png"));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return ui::testing::FocusedProcess() == jexto->Pid(); }, 10s))
            << "the keyboard focus is with the running copy";
        other.Show(true);
        ASSERT_TRUE(NoteAreaShows({255, 255, 255}, "jexto-covered.png"));
    }
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(JextoProgramTest, ALaterStartWhoseRunningCopyNeverAnswersSaysSoAndEnds)
{
    // A copy that holds the instance but never shows its frame (hung while starting).
    auto hung = device::InstanceLock::TryAcquire(device.Root(), "Jexto");
    ASSERT_TRUE(hung);
    const auto run = testsupport::RunProgram(device.Host(kJexto), {"Notified"}, Environment(), 60s);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{"Jexto is already running but did not answer, so this start was not passed on "
                                       "to it. Wait a moment and start it again; if it still does not answer, end "
                                       "the running Jexto first."});
    EXPECT_TRUE(device::WindowStation::Open(device.Root())->ListWindows().empty()) << "no second copy runs";
}

TEST_F(JextoProgramTest, AStartWithoutAnInstallFolderSaysSoAndEnds)
{
    device.WriteFilePaths(u"InstallDir");
    const auto run = testsupport::RunProgram(device.Host(kJexto), {}, Environment(), 30s);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{"Jexto not properly installed, home path not found, run installer"});
}

} // namespace
