// The bars around the program's dialogs as a person uses them with the stylus: the soft-key bar's
// input-panel button and the OK button in the caption, tapped through the display server on the
// dialogs the frame's commands show.
#include "app/dialogs/AlarmDialog.h"
#include "app/dialogs/HelpDialog.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/dialogs/TextDialogs.h"
#include "app/frame/JextoApp.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"

#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "Shared/StoreTesting.h"
#include "platform/device/DeviceState.h"
#include "platform/device/MessageBox.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/devicetool/WaveTone.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using ui::testing::RunUntil;

class DialogBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ui::SetScreenProfile({480, 640, 192});
        device.WriteNotes(ColouredNotes(2));
        // An alarm sound the preferences can accept.
        std::filesystem::create_directories(device.Host(u"\\Windows"));
        const devicetool::ToneSegment tone[] = {{660, 100}};
        WriteFileBytes(device.Host(u"\\Windows\\Chime.wav").string(), devicetool::ToneWave(tone));
        {
            NoteList notes(device.NoteFile().string());
            notes.LoadSettings().SetAlarmSoundName(u"Chime");
            ASSERT_TRUE(notes.SaveSettings());
        }
        app = std::make_unique<CJextoApp>(device.Root(), "");
        StartInProcess(*app);
    }
    void TearDown() override
    {
        EndInProcess(app);
        unsetenv(device::kMessageLogVariable);
    }

    bool PanelUp() const
    {
        return device::DeviceState::Open(device.Root())->GetInputPanel() == device::InputPanel::Up;
    }

    // Runs the frame's command; `steps` run inside the dialog it shows, which must close by the end.
    void WithDialog(int command,
                    const std::function<void(ui::Dialog&, ui::testing::Script&)>& steps)
    {
        ui::testing::Script script;
        script.When([] { return ui::Dialog::Running() != nullptr; },
                    [&] { steps(*ui::Dialog::Running(), script); });
        script.Start();
        app->GetMainFrame()->OnCommand(command);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(ui::Dialog::Running(), nullptr) << "the dialog closed";
    }

    static void Shoot(const std::string& name)
    {
        EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/" + name));
    }

    TestDevice device;
    std::unique_ptr<CJextoApp> app;
};

// The screen point of the middle of the soft-key bar's panel button.
gdi::Point PanelButton(ui::Dialog& dialog)
{
    ui::SoftKeyBar& bar = dialog.SoftKeys();
    return ui::testing::Centre(
        bar.KeyRect(ui::SoftKeyBar::kInputPanelKey).Offset(bar.ClientToScreen({0, 0})));
}

TEST_F(DialogBarsTest, TheInputPanelButtonRaisesAndLowersThePanelAndTheEditKeepsTheFocus)
{
    struct Case {
        int command;
        const char* screenshot;
        bool hasEdit;
    } const cases[] = {
        {ID_NOTE_EDITTITLE, "jexto-title-panel-up.png", true},
        {ID_NOTE_EDITTEXT, "jexto-text-panel-up.png", true},
        {ID_MENU_SETALARM, "jexto-alarm-dialog-panel-up.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_FALSE(PanelUp());
        bool upSeen = false, downSeen = false;
        WithDialog(c.command, [&](ui::Dialog& shown, ui::testing::Script& script) {
            if (!shown.SoftKeys().ShowsInputPanelButton()) {
                ADD_FAILURE() << "no input-panel button";
                shown.OnCancel();
                return;
            }
            ui::Dialog* dialog = &shown;
            ui::Control* edit = c.hasEdit ? shown.GetControl(IDC_TEXT_EDIT) : nullptr;
            const auto editHasFocus = [edit] { return !edit || edit->HasFocus(); };
            script.When(editHasFocus, [dialog] { ui::testing::Tap(PanelButton(*dialog)); })
                .When([this] { return PanelUp(); },
                      [&c, &upSeen, dialog, editHasFocus] {
                          upSeen = true;
                          ui::testing::Flush();
                          Shoot(c.screenshot);
                          EXPECT_TRUE(editHasFocus()) << "the edit keeps the focus";
                          ui::testing::Tap(PanelButton(*dialog));
                      })
                .When([this] { return !PanelUp(); },
                      [&downSeen, editHasFocus] {
                          downSeen = true;
                          ui::testing::Flush();
                          EXPECT_TRUE(editHasFocus()) << "the edit keeps the focus";
                          // What the user types next goes into the edit.
                          ui::testing::TypeText("ok");
                      })
                .When([edit] { return !edit || edit->GetText() == "ok"; },
                      [dialog] { dialog->OnCancel(); });
        });
        EXPECT_TRUE(upSeen) << "a tap raised the panel";
        EXPECT_TRUE(downSeen) << "a second tap lowered it";
        // The frame hears of the panel's changes once the dialog has gone.
        ui::testing::Flush();
    }
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(DialogBarsTest, TheCaptionsOkButtonAcceptsThePreferencesAndClosesTheHelpPages)
{
    struct Case {
        int command;
        bool okButton;
        const char* screenshot;
    } const cases[] = {
        {ID_OPTIONS_PREFERENCES, true, "jexto-preferences-caption-ok.png"},
        {ID_HELP_USINGJEXTO, true, "jexto-tips-caption-ok.png"},
        {ID_HELP_JEXTOSCREENGRAB, true, nullptr},
        {ID_HELP_EXPLAINICONS, true, "jexto-icons-caption-ok.png"},
        {ID_NOTE_EDITTITLE, false, nullptr},
        {ID_MENU_SETALARM, false, nullptr},
        {ID_HELP_ABOUTJEXTO, false, nullptr},
    };
    const uint8_t timestamped = app->GetDocument()->GetNoteList().LoadSettings().TimestampNew;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        WithDialog(c.command, [&](ui::Dialog& shown, ui::testing::Script& script) {
            EXPECT_EQ(shown.ShowsCaptionOkButton(), c.okButton);
            if (!shown.ShowsCaptionOkButton()) {
                EXPECT_TRUE(shown.CaptionOkButtonRect().IsEmpty());
                shown.OnCancel();
                return;
            }
            // A value changed, so that the preferences show what OK did.
            if (auto* check = shown.GetControlAs<ui::CheckBox>(IDC_TIMESTAMP_NEW))
                check->SetChecked(!timestamped);
            ui::testing::Flush();
            if (c.screenshot)
                Shoot(c.screenshot);
            const gdi::Point ok = ui::testing::Centre(shown.CaptionOkButtonRect());
            script.Then([ok] { ui::testing::Tap(ok); });
        });
    }
    EXPECT_EQ(app->GetDocument()->GetNoteList().LoadSettings().TimestampNew, timestamped ? 0 : 1)
        << "OK accepted the preferences";
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

} // namespace
