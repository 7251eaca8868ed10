// The device's shell as `jexto-device run` shows it, driven by a person's taps and keys through the
// display server: what the shell has to tell reaches the screen as the device's message box.

#include "platform/shell/DeviceShell.h"

#include "platform/device/DeviceRoot.h"
#include "platform/device/DeviceState.h"
#include "platform/device/MessageBox.h"
#include "platform/device/StartMenu.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"
#include "platform/device/gui/DialogMessagePresenter.h"
#include "platform/shell/ShellWindow.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>

namespace shell {
namespace {

// The tests take a pixel of exactly this colour at the caption's right end as the sign that a
// message box shows, so it must equal what the box paints.
constexpr gdi::Colour kBoxCaptionColour{32, 40, 64};

// Runs the shell as a separate program over a temporary device root. The test and the shell meet
// only through that root, the display and the program's output.
class DeviceShellTest : public ::testing::Test {
protected:
    // Sets the profile of the test process alone; the points to tap and to look at are worked out
    // from it.
    void SetUp() override { ui::SetScreenProfile({480, 640, 192}); }
    void TearDown() override
    {
        // Empty in a test that never got as far as StartShell.
        if (m_shell)
            m_shell->Stop(SIGTERM);
    }

    std::filesystem::path Host(std::u16string_view devicePath) const
    {
        return *m_root.ToHostPath(devicePath);
    }
    // Starts the shell as a person does and waits until its window is listed and drawn.
    void RunShell()
    {
        StartShell();
        WaitForShell();
    }
    void StartShell()
    {
        // Has to come before the start, since a program receives its environment when it is
        // started.
        unsetenv("JEXTO_MESSAGE_LOG");
        m_shell = std::make_unique<testsupport::BackgroundProgram>(
            JEXTO_DEVICE_TOOL, std::vector<std::string>{"--root", m_folder.Path().string(), "run"});
    }
    void WaitForShell()
    {
        // The station is opened anew on each try, because the shell may not have got to it yet.
        // The entry also proves that the window exists: InitInstance lists it only after Create
        // has succeeded.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            auto station = device::WindowStation::Open(m_root);
            if (!station)
                return false;
            for (const auto& window : station->ListWindows()) {
                if (window.title == device::ToUtf16(kShellCaption))
                    return true;
            }
            return false;
        })) << "the shell lists its window";
        ui::testing::Flush();
    }

    testsupport::TestFolder m_folder;
    // Built from m_folder's path, so it must stay declared after it.
    device::DeviceRoot m_root{m_folder.Path()};
    std::unique_ptr<testsupport::BackgroundProgram> m_shell;
};

TEST_F(DeviceShellTest, AProgramThatCannotStartIsSaidInAMessageBoxOnTheScreen)
{
    // No calc.exe is put under the root, so the menu offers the entry and only starting it fails.
    testsupport::WriteFileText(
        Host(std::u16string(device::kStartMenuProgramsFolder) + u"\\calculator.lnk"),
        "19#\"\\Windows\\calc.exe\"");
    RunShell();

    // The Start menu opens from the caption; its one entry is chosen with the keys.
    const ui::ScreenLayout screen = ui::LayOutScreen(ui::CurrentScreenProfile());
    ui::testing::Tap({screen.title.left + 20, ui::testing::Centre(screen.title).y});
    // The condition never holds, which makes this a fixed wait while the menu opens.
    ui::testing::RunUntil([] { return false; }, 500);
    ui::testing::PressKey(ui::Key::Down);
    ui::testing::PressKey(ui::Key::Enter);

    // Must equal, word for word, what ChooseProgram and Tell put together: the box's size and
    // place are worked out from this request, and another text could move the point looked at
    // below.
    device::MessageRequest told{u"Start",
                                u"calculator could not be started: No such file or directory. "
                                u"Installing it again may mend it.",
                                device::MessageButtons::Ok, device::MessageIcon::Warning, 0};
    const device::MessageBoxLayout box = device::DialogLayout(told);
    // The caption's rectangle is relative to the box, so the box's top is added. A box with right
    // 400 and top 200, and a caption 40 high, gives the point (397, 220).
    const gdi::Point captionEnd{box.box.right - 3, box.box.top + box.caption.bottom / 2};
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return ui::testing::ScreenPixel(captionEnd) == kBoxCaptionColour;
    })) << "the box of that text shows in its place";
    EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/shell-run-told.png"));

    ASSERT_FALSE(box.buttons.empty());
    // Buttons too are laid out relative to the box; adding its corner gives the screen point to
    // tap.
    ui::testing::Tap({box.box.left + ui::testing::Centre(box.buttons[0]).x,
                      box.box.top + ui::testing::Centre(box.buttons[0]).y});
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return ui::testing::ScreenPixel(captionEnd) != kBoxCaptionColour;
    })) << "OK closes the box";
}

TEST_F(DeviceShellTest, ALaunchersMessageBoxCoveredByTheShellComesBackFromTheTaskSwitchList)
{
    RunShell();
    const std::u16string text = u"Couldn't find registry entries";
    // A second program on the same device root, which it learns from its environment. The text
    // travels there as UTF-8.
    testsupport::BackgroundProgram launcher(JEXTO_DEVICE_STUB, {},
                                            {{"JEXTO_DEVICE_ROOT", m_folder.Path().string()},
                                             {"JEXTO_STUB_MESSAGE", device::ToUtf8(text)}});
    // The caption is left empty; the title expected in the station is therefore what ShownCaption
    // makes of it, not the empty string.
    device::MessageRequest told{u"", text};
    const device::MessageBoxLayout box = device::DialogLayout(told);
    const gdi::Point captionEnd{box.box.right - 3, box.box.top + box.caption.bottom / 2};
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return ui::testing::ScreenPixel(captionEnd) == kBoxCaptionColour;
    })) << "the launcher's box shows";

    // Listed as a window of the launcher that takes no requests: never its frame, never told twice.
    std::optional<device::TopLevelWindow> listed;
    // Found by its owner's process id, so the title can be checked separately afterwards.
    for (const auto& window : device::WindowStation::Open(m_root)->ListWindows()) {
        if (window.owner.pid == launcher.Pid())
            listed = window;
    }
    ASSERT_TRUE(listed) << "the box is listed while it shows";
    EXPECT_EQ(listed->title, device::ShownCaption(told));
    // ChooseTask goes by this empty channel when it raises a window by its process id instead of
    // through a channel.
    EXPECT_EQ(listed->channel, "");

    // Another window covers it, as the shell does when a person taps it.
    ASSERT_TRUE(ui::RaiseWindowsOfProcess(m_shell->Pid()));
    // The box must be seen to go first. Otherwise the later wait for the caption's colour could
    // succeed at once, without the task-switch list having done anything.
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return ui::testing::ScreenPixel(captionEnd) != kBoxCaptionColour; }));
    EXPECT_TRUE(
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/shell-box-covered.png"));

    const ui::ScreenLayout screen = ui::LayOutScreen(ui::CurrentScreenProfile());
    // A quarter of the bar's width in from its right end is the middle of its right half, where
    // "Programs" is. A bar from 0 to 480 gives x = 360.
    ui::testing::Tap({screen.softKeys.right - static_cast<int>(screen.softKeys.Width()) / 4,
                      ui::testing::Centre(screen.softKeys).y});
    ui::testing::RunUntil([] { return false; }, 500);
    EXPECT_TRUE(
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/shell-task-list-box.png"));
    // Down reaches the first entry, the launcher's box, since the list leaves out the shell's own
    // window.
    ui::testing::PressKey(ui::Key::Down);
    ui::testing::PressKey(ui::Key::Enter);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return ui::testing::ScreenPixel(captionEnd) == kBoxCaptionColour;
    })) << "the task-switch list brings the box back";
    EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/shell-box-back.png"));

    ui::testing::Tap({box.box.left + ui::testing::Centre(box.buttons[0]).x,
                      box.box.top + ui::testing::Centre(box.buttons[0]).y});
    // The launcher can end only once its box is answered, so its exit code shows that the tap on
    // OK reached it.
    EXPECT_EQ(launcher.WaitForEnd(), 0) << "OK answers the box and the launcher goes on";
}

TEST(DisplayTooSmallNoteTest, NamesTheCommandThatFitsTheDeviceToTheDisplay)
{
    struct Case {
        device::ScreenProfile screen;
        gdi::Size display;
        std::string fits; // empty: nothing to say
    };
    // The 1024x600 display is wide enough but 40 short in height, which is enough to earn the
    // note. Only the last one is smaller than 240x320, so its own size is named instead of qvga.
    const Case cases[] = {
        {{480, 640, 192}, {480, 640}, ""},
        {{480, 640, 192}, {1920, 1080}, ""},   // the device is a window at the top left
        {{480, 640, 192}, {240, 320}, "qvga"}, // soft keys off the display
        {{480, 640, 192}, {1024, 600}, "qvga"},
        {{240, 320, 96}, {200, 300}, "200x300@96"},
    };
    for (const Case& c : cases) {
        const std::string note = DisplayTooSmallNote(c.screen, c.display);
        // Just the quoted command is looked for, so the wording around it may change without
        // touching these cases.
        if (c.fits.empty())
            EXPECT_EQ(note, "") << c.display.width << "x" << c.display.height;
        else
            EXPECT_NE(note.find("'jexto-device screen " + c.fits + "'"), std::string::npos) << note;
    }
}

TEST_F(DeviceShellTest, RunSaysWhenTheDisplayIsSmallerThanTheDevicesScreen)
{
    auto state = device::DeviceState::Open(m_root);
    // Stored before the shell starts, because InitInstance reads the profile while starting.
    // 600x800 is larger than the test's 480x640 display both ways.
    ASSERT_TRUE(state && state->SetScreenProfile({600, 800, 192}));
    StartShell();
    std::string said;
    // Reads at most four lines, so others may come before the note; each line has its own wait of
    // 20 seconds.
    for (int line = 0; line < 4 && said.find("smaller") == std::string::npos; ++line)
        said = m_shell->ReadLine(std::chrono::seconds(20));
    EXPECT_EQ(said, "jexto-device: the display (480x640) is smaller than the device's screen "
                    "(600x800), so the soft keys lie off it; 'jexto-device screen qvga' fits the "
                    "device to the display");
}

} // namespace
} // namespace shell
