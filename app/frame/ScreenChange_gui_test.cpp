// The program after the device's screen changes under it (jexto-device screen ...): the frame
// is laid out as a fresh start on the new screen lays it out, and a new note fits the note view.
#include "app/frame/JextoApp.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/frame/JextoTesting.h"
#include "app/views/NoteView.h"

#include "Shared/Note.h"
#include "platform/device/DeviceState.h"
#include "platform/device/MessageBox.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using ui::testing::RunUntil;

// Where the frame's parts lie on the screen, and the size of a small note.
struct FrameLayout {
    gdi::Rect frame;
    gdi::Rect softKeys;
    gdi::Rect toolBar;
    gdi::Rect firstButton;
    gdi::Rect view;
    gdi::Size smallNote;
    friend bool operator==(const FrameLayout&, const FrameLayout&) = default;
};

std::ostream& operator<<(std::ostream& out, const gdi::Rect& r)
{
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

std::ostream& operator<<(std::ostream& out, const FrameLayout& l)
{
    return out << "frame " << l.frame << " soft keys " << l.softKeys << " tool bar " << l.toolBar
               << " button " << l.firstButton << " view " << l.view << " small note "
               << l.smallNote.width << "x" << l.smallNote.height;
}

class ScreenChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        device.WriteNotes({{3}, {3}}); // pale blue, so a new note shows as it comes
    }
    void TearDown() override
    {
        EndInProcess(app);
        unsetenv(device::kMessageLogVariable);
    }

    CJextoFrameWnd& Start(const ui::ScreenProfile& screen)
    {
        // The device keeps the screen it was set to; the program starts on it.
        EXPECT_TRUE(device::DeviceState::Open(device.Root())->SetScreenProfile(screen));
        ui::SetScreenProfile(screen);
        app = std::make_unique<CJextoApp>(device.Root(), "");
        StartInProcess(*app);
        return *app->GetMainFrame();
    }

    // The device's tool sets the screen, as a person does; the program hears of it on its channel.
    void SetScreen(const std::string& profile)
    {
        const auto run = testsupport::RunProgram(
            JEXTO_DEVICE_TOOL, {"--root", device.Root().HostFolder().string(), "screen", profile});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const auto wanted = ui::ParseScreenProfile(profile);
        ASSERT_TRUE(wanted);
        ASSERT_TRUE(RunUntil([&] { return ui::CurrentScreenProfile() == *wanted; }));
        ui::testing::Flush();
    }

    FrameLayout Layout()
    {
        CJextoFrameWnd& frame = *app->GetMainFrame();
        FrameLayout layout;
        layout.frame = frame.ScreenRect();
        layout.softKeys = frame.SoftKeys().ScreenRect();
        if (ui::ToolBar* bar = frame.NoteToolBar()) {
            layout.toolBar = bar->ScreenRect();
            layout.firstButton = bar->ButtonRect(0);
        }
        if (ui::View* view = frame.GetActiveView())
            layout.view = view->ScreenRect();
        const NoteBaseSize& base = app->GetNoteBaseSize();
        layout.smallNote = {base.GetNoteWidth(NOTE_SMALL), base.GetNoteHeight(NOTE_SMALL)};
        return layout;
    }

    TestDevice device;
    std::unique_ptr<CJextoApp> app;
};

TEST_F(ScreenChangeTest, AfterAChangeTheFrameIsLaidOutAsAStartThereAndANewNoteFitsTheView)
{
    struct Case {
        const char* from;
        const char* to;
    } const cases[] = {{"qvga", "vga"}, {"vga", "qvga"}, {"vga", "480x560@192"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const ui::ScreenProfile target = *ui::ParseScreenProfile(c.to);
        Start(target);
        const FrameLayout fresh = Layout();
        EndInProcess(app);

        Start(*ui::ParseScreenProfile(c.from));
        SetScreen(c.to);
        FrameLayout changed = Layout();
        const std::string name = std::string("jexto-screen-") + c.from + "-to-" +
                                 std::to_string(target.width) + "x" + std::to_string(target.height);
        EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/" + name + ".png"));
        // Only the small note may differ: a start learns it before the tool bar is there.
        changed.smallNote = fresh.smallNote;
        EXPECT_EQ(changed, fresh);

        // "New", tapped: the note is as large as the view, which shows it without scrolling.
        CJextoFrameWnd& frame = *app->GetMainFrame();
        const uint16_t notes = app->GetDocument()->CountNotes();
        ui::SoftKeyBar& keys = frame.SoftKeys();
        ui::testing::Tap(ui::testing::Centre(keys.KeyRect(0).Offset(keys.ClientToScreen({0, 0}))));
        ASSERT_TRUE(RunUntil([&] { return app->GetDocument()->CountNotes() == notes + 1; }));
        ui::testing::Flush();
        EXPECT_TRUE(
            ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/" + name + "-new.png"));
        auto* view = dynamic_cast<CNoteView*>(frame.GetActiveView());
        ASSERT_NE(view, nullptr);
        const gdi::Size viewSize = view->ScreenRect().GetSize();
        EXPECT_EQ(view->ClientSize(), viewSize) << "no scroll bar";
        EXPECT_EQ((gdi::Size{view->GetNoteBitmapWidth(), view->GetNoteBitmapHeight()}), viewSize);
        EndInProcess(app);
    }
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

} // namespace
