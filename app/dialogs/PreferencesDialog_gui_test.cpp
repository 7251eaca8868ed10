// The preferences, help, icon and about dialogs as the program's frame shows them, on a device of
// their own.
#include "app/core/PreferenceRules.h"
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/HelpDialog.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/frame/JextoApp.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/AlarmDialogIds.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"

#include "platform/testsupport/PlayedSound.h"
#include "platform/device/DeviceState.h"
#include "platform/device/MessageBox.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "Shared/StoreFormat.h"
#include "Shared/StoreTesting.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/device/TextEncoding.h"
#include "platform/devicetool/WaveTone.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using ui::testing::RunUntil;

// The halves differ, and neither repeats one hex digit as the volumes set by the track bar do
// (0x88888888 for level 8), so a volume that was put back cannot be mistaken for one the dialog
// set.
constexpr uint32_t kUserVolume = 0x12345678;
// The tones of the test sounds are written at 0.6 of full scale.
constexpr int kToneAmplitude = 19660;

// Each test gets a device folder of its own with sounds, notes and a wave volume. The program runs
// inside the test process, so the checks can reach its dialogs directly and then read back the
// note file, the message log and the recorded sound.
class DialogsTest : public ::testing::Test {
protected:
    // Runs before Start, because the environment, the screen and the device's files must be in
    // place when the program is built.
    void SetUp() override
    {
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        // SDL's disk driver writes the samples to the file named next instead of to a sound card,
        // which lets a test measure how loud the output was.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", played.c_str(), 1);
        ui::SetScreenProfile({480, 640, 192});
        std::filesystem::create_directories(device.Host(u"\\Windows"));
        const devicetool::ToneSegment tone[] = {{660, 600}};
        const std::vector<uint8_t> wave = devicetool::ToneWave(tone);
        WriteFileBytes(device.Host(u"\\Windows\\Chime.wav").string(), wave);
        // Seven bytes that begin like a wave file and then break off: the .wav name puts the sound
        // in the list, but playing it fails.
        WriteFileBytes(device.Host(u"\\Windows\\Broken.wav").string(),
                       {'R', 'I', 'F', 'F', 0, 1, 2});
        WriteFileBytes(
            device.Host(u"\\Windows\\A sound name longer than the record holds.wav").string(),
            wave);
        device.WriteNotes(ColouredNotes(2));
        // Stored before the program starts, so it is the volume the dialog saves when constructed
        // and must put back.
        ASSERT_TRUE(device::DeviceState::Open(device.Root())->SetWaveVolume(kUserVolume));
    }
    void TearDown() override
    {
        // The program ends while the log variable is still set, so messages during its shutdown
        // have the same log to go to.
        EndInProcess(app);
        unsetenv(device::kMessageLogVariable);
    }

    // The returned frame belongs to `app` and is gone after EndInProcess. A test that needs
    // another screen ends the program first and calls this again on the same device folder.
    CJextoFrameWnd& Start()
    {
        app = std::make_unique<CJextoApp>(device.Root(), "");
        StartInProcess(*app);
        return *app->GetMainFrame();
    }

    // Runs the frame's command; `steps` act on the dialog it shows, which must have closed by the end.
    template <typename DialogClass>
    void WithDialog(int command, const std::function<void(DialogClass&)>& steps)
    {
        // The steps have to be queued first: the command below shows a modal dialog and comes back
        // once it has closed, so the script acts from within that call.
        ui::testing::Script script;
        // The cast holds the steps back until a dialog of the wanted class is running; another
        // dialog does not set them off.
        script.When([] { return dynamic_cast<DialogClass*>(ui::Dialog::Running()) != nullptr; },
                    [&] { steps(*dynamic_cast<DialogClass*>(ui::Dialog::Running())); });
        script.Start();
        app->GetMainFrame()->OnCommand(command);
        // Without this check a dialog that never appeared would pass unnoticed, since none of the
        // expectations inside `steps` would have run.
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(ui::Dialog::Running(), nullptr) << "the dialog closed";
    }

    // Where two files first differ (their common length when one is longer), -1 when they do not.
    static long FirstDifference(const Bytes& a, const Bytes& b)
    {
        const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        // Reaching the end of `a` is not enough, because `a` may be just the start of `b`: {1,2,3}
        // against {1,2,3,4} gives 3, while two equal files give -1. The tests compare against -1
        // so that a failure prints the offset of the first wrong byte.
        return at == a.end() && a.size() == b.size() ? -1 : static_cast<long>(at - a.begin());
    }

    Bytes NoteFileBytes() const { return ReadFileBytes(device.NoteFile().string()); }
    uint32_t DeviceVolume() const
    {
        // A missing volume reads as 0, which no test expects, so it shows up as a failed
        // comparison.
        return device::DeviceState::Open(device.Root())->GetWaveVolume().value_or(0);
    }

    // The loudest left and right samples the output played.
    std::pair<int, int> PlayedPeaks() const { return testsupport::PlayedPeaks(played); }

    // Picks an item by its text and then tells the dialog what a pick by hand would. An ASSERT in
    // here returns from this function alone; the caller's steps go on.
    static void Choose(ui::Dialog& dialog, int listId, const std::string& text)
    {
        auto* list = dialog.GetControlAs<ui::DropDownList>(listId);
        ASSERT_NE(list, nullptr);
        int found = -1;
        // The search runs to the end, so of two items with the same text the later one is taken;
        // -1 remains when there is none.
        for (int i = 0; i < list->Count(); ++i)
            if (list->ItemText(i) == text)
                found = i;
        ASSERT_NE(found, -1) << text;
        list->SetSelection(found);
        // Both notifications are sent, in the order of a real pick: first the changed selection,
        // then the closing of the list, which is the one that plays a sound.
        dialog.OnNotify(listId, ui::Notification::SelectionChanged);
        dialog.OnNotify(listId, ui::Notification::CloseUp);
    }

    // The order of these members matters. `played` is built from the device's folder, so `device`
    // must come first; destruction runs backwards, so the program goes before the folder it works
    // in.
    TestDevice device;
    std::filesystem::path played = device.Folder() / "played.raw";
    std::unique_ptr<CJextoApp> app;
};

// Compares the whole note file, not just the settings, with a copy in which the settings block
// alone has been replaced. A stray write anywhere else then shows as an offset.
TEST_F(DialogsTest, AcceptWritesTheTenValuesAndNoOtherByteOfTheNoteFile)
{
    Start();
    // A reference to the list's own record: the changes below go straight into it, and
    // SaveSettings, which takes no argument, stores them.
    NoteSettings& settings = app->GetDocument()->GetNoteList().LoadSettings();
    // Values the dialog does not edit, which must survive it.
    settings.InkColour = 3;
    settings.PenTool = 2;
    settings.LastSummaryView = 4;
    ASSERT_TRUE(app->GetDocument()->GetNoteList().SaveSettings());
    // Taken after the save, so the three values above are already part of the bytes that must
    // survive.
    const Bytes before = NoteFileBytes();
    // A copy this time, so what the dialog does to the list's record cannot leak into the expected
    // values.
    NoteSettings expected = app->GetDocument()->GetNoteList().LoadSettings();

    WithDialog<CPreferencesDialog>(ID_OPTIONS_PREFERENCES, [&](CPreferencesDialog& dialog) {
        auto* sounds = dialog.GetControlAs<ui::DropDownList>(IDC_ALARM_SOUND);
        ASSERT_NE(sounds, nullptr);
        // "Default" has no wave file here; the long name does not fit the record.
        EXPECT_EQ(sounds->Count(), 2);
        // The stored sound is not among the items, so nothing is selected, and the first Accept
        // below is refused for that reason.
        EXPECT_EQ(sounds->Selection(), -1);
        EXPECT_EQ(dialog.GetControlAs<ui::DropDownList>(IDC_PLAY_TIME)
                      ->ItemText(dialog.GetControlAs<ui::DropDownList>(IDC_PLAY_TIME)->Selection()),
                  "1 Second");
        EXPECT_FALSE(dialog.GetControl(IDC_PREF_CANCEL)->IsVisible());
        dialog.OnCommand(ID_SOFTKEY_ACCEPT);
        // Taking the messages also empties the log, which is why the end of the test can expect an
        // empty list.
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{"No Alarm Sound Selected"});
        EXPECT_EQ(ui::Dialog::Running(), &dialog) << "the dialog stays open";

        Choose(dialog, IDC_ALARM_SOUND, "Chime");
        Choose(dialog, IDC_PLAY_TIME, "Forever");
        Choose(dialog, IDC_REPEAT_COUNT, "3 Times");
        Choose(dialog, IDC_REPEAT_INTERVAL, "1 Hour");
        dialog.GetControlAs<ui::TrackBar>(IDC_VOLUME)->SetPosition(7);
        dialog.GetControlAs<ui::CheckBox>(IDC_VOICE_AS_ALARM)->SetChecked(false);
        dialog.GetControlAs<ui::CheckBox>(IDC_LARGE_NOTES)->SetChecked(true);
        // The colour comes from the pop-up of swatches beside the button.
        ui::testing::Script pick;
        // Waits until the eight swatches are open, then taps the one at position 6. Positions
        // count from 0, so it is the seventh swatch and gives colour index 6.
        pick.When([] { return ui::OpenPopupItemRects().size() == 8; },
                  [] { ui::testing::Tap(ui::testing::Centre(ui::OpenPopupItemRects()[6])); });
        // Started before the button's command, because that command does not come back until the
        // pop-up has closed.
        pick.Start();
        dialog.OnCommand(IDC_COLOUR_BUTTON);
        EXPECT_TRUE(pick.Done());
        EXPECT_EQ(dynamic_cast<CBackgroundButton*>(dialog.GetControl(IDC_COLOUR_BUTTON))
                      ->GetColourIndex(),
                  6);
        dialog.OnCommand(ID_SOFTKEY_ACCEPT);
    });

    // Eight of the ten values change. The other two, confirm-delete and timestamp-new, stay as
    // loaded, so the dialog must write them back unaltered.
    expected.SetAlarmSoundName(u"Chime");
    // "Forever" is stored as one day in seconds: 24 x 60 x 60 = 86400.
    expected.PlayTime = 86400;
    expected.RepeatCount = 3;
    expected.RepeatInterval = 3600;
    expected.AlarmVolume = 7;
    expected.NewNoteColour = 6;
    expected.VoiceAsAlarm = 0;
    expected.LargeNotes = 1;
    Bytes after = before;
    const NoteSettings::Bytes block = expected.ToBytes();
    // Lays the expected block over the old bytes at its place in the file and leaves the bytes
    // before and after it as they were.
    std::copy(block.begin(), block.end(),
              after.begin() + static_cast<long>(StoreFormat::kSettingsContentsOffset));
    EXPECT_EQ(FirstDifference(NoteFileBytes(), after), -1);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Covers a sound that fails, a sound that plays, and a Cancel that must undo both the volume
// change and an edited check box.
TEST_F(DialogsTest, ATestedSoundPlaysAtTheTrackBarVolumeAndCancelPutsBackTheFileAndTheVolume)
{
    Start();
    const Bytes before = NoteFileBytes();
    WithDialog<CPreferencesDialog>(ID_OPTIONS_PREFERENCES, [&](CPreferencesDialog& dialog) {
        dialog.GetControlAs<ui::TrackBar>(IDC_VOLUME)->SetPosition(8);
        Choose(dialog, IDC_ALARM_SOUND, "Broken");
        EXPECT_EQ(device.TakeMessages().size(), 1u) << "a sound that cannot be played is said once";
        EXPECT_EQ(DeviceVolume(), kUserVolume) << "and changes nothing";

        Choose(dialog, IDC_ALARM_SOUND, "Chime");
        // The level becomes a hex digit repeated through both channels: 8 gives 0x8888 for the
        // left and 0x8888 for the right.
        EXPECT_EQ(DeviceVolume(), 0x88888888u);
        // A third of the amplitude, 6553, lies well under the peak expected below, so this only
        // establishes that the tone has started.
        EXPECT_TRUE(RunUntil([&] { return PlayedPeaks().first > kToneAmplitude / 3; }));
        // The condition is never true, so this simply keeps the program running for the whole
        // limit, giving the tone time to reach its full peak before it is measured.
        RunUntil([] { return false; }, 800);
        // 19660 x 34952 / 65535 = 10485, and the checks allow a twentieth, 524, either way. At
        // full volume the peak would be near 19660 and fail.
        const int expected = kToneAmplitude * 0x8888 / 0xFFFF;
        EXPECT_NEAR(PlayedPeaks().first, expected, expected / 20);
        EXPECT_NEAR(PlayedPeaks().second, expected, expected / 20);
        // An edit made just before Cancel, so that the file comparison has a change to catch if
        // Cancel were to save.
        dialog.GetControlAs<ui::CheckBox>(IDC_TIMESTAMP_NEW)->SetChecked(true);
        dialog.OnCommand(ID_SOFTKEY_CANCEL);
    });
    EXPECT_EQ(FirstDifference(NoteFileBytes(), before), -1);
    // Read after the dialog is gone, because its destructor is what puts the volume back.
    EXPECT_EQ(DeviceVolume(), kUserVolume);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Each drop list drops down from its field with the open height of its template, scrolling the
// items that need more.
TEST_F(DialogsTest, EveryDropListDropsDownFromItsFieldWithItsTemplatesHeight)
{
    Start();
    WithDialog<CPreferencesDialog>(ID_OPTIONS_PREFERENCES, [&](CPreferencesDialog& dialog) {
        // The open heights are in dialog units, as the template gives them, and must be converted
        // for the current screen before they are compared with pixels.
        const std::pair<int, int> lists[] = {{IDC_ALARM_SOUND, 92},
                                             {IDC_PLAY_TIME, 71},
                                             {IDC_REPEAT_COUNT, 51},
                                             {IDC_REPEAT_INTERVAL, 51}};
        for (const auto& [id, units] : lists) {
            SCOPED_TRACE(id);
            auto* list = dialog.GetControlAs<ui::DropDownList>(id);
            ASSERT_TRUE(list);
            const gdi::Rect field = list->ScreenRect();
            // The template's height covers the closed field as well as the open list, so the field
            // is taken off to get the space left for items.
            const int room =
                static_cast<int>(dialog.MapDialogRect({0, 0, 4, units}).Height() - field.Height());
            ui::testing::Tap(ui::testing::Centre(field));
            ASSERT_TRUE(RunUntil([&] { return list->OpenItemRect(0).has_value(); }));
            ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-prefs-drop-" +
                                        std::to_string(id) + ".png");
            const gdi::Rect open = *list->OpenListRect();
            const int item = static_cast<int>(list->OpenItemRect(0)->Height());
            EXPECT_NEAR(open.top, field.bottom, 2) << "drops down from the field";
            EXPECT_NEAR(open.left, field.left, 2);
            EXPECT_LE(open.Height(), room);
            // With a room of 100 and items 20 high, four items need 80 and the list must be at
            // least that tall. Eight need 160, so it must scroll, yet still be taller than 100 -
            // 20 - 4 = 76: less than one item, plus a few pixels for borders, may go unused.
            if (list->Count() * item <= room)
                EXPECT_GE(open.Height(), list->Count() * item) << "every item shows";
            else
                EXPECT_GT(open.Height(), room - item - 4) << "as tall as the template allows";
            ui::testing::PressKey(ui::Key::Escape);
            // The next list is tapped only after this one has closed; otherwise the open list
            // could take the tap.
            ASSERT_TRUE(RunUntil([&] { return !list->OpenListRect(); }));
        }
        EXPECT_EQ(ui::Dialog::Running(), &dialog) << "Escape closed only the lists";
        dialog.OnCommand(ID_SOFTKEY_CANCEL);
    });
}

// The sound list plays the chosen sound whenever it closes on it, chosen anew or not, so the
// current sound can be heard at a new volume.
TEST_F(DialogsTest, TheSoundListPlaysTheSoundItClosesOnChangedOrNot)
{
    Start();
    WithDialog<CPreferencesDialog>(ID_OPTIONS_PREFERENCES, [&](CPreferencesDialog& dialog) {
        auto* list = dialog.GetControlAs<ui::DropDownList>(IDC_ALARM_SOUND);
        auto* track = dialog.GetControlAs<ui::TrackBar>(IDC_VOLUME);
        ASSERT_TRUE(list && track);
        int chime = -1;
        for (int i = 0; i < list->Count(); ++i)
            if (list->ItemText(i) == "Chime")
                chime = i;
        ASSERT_GE(chime, 0);
        // The first round picks the sound anew, the second closes the list on the sound already
        // selected. The level changes between them, so the second volume can only come from a
        // second playing.
        for (const auto& [level, volume] :
             {std::pair<int, uint32_t>{8, 0x88888888u}, std::pair<int, uint32_t>{4, 0x44444444u}}) {
            SCOPED_TRACE(level);
            track->SetPosition(level);
            // Real taps instead of Choose: here the list itself has to send its closing
            // notification even though the selection stays the same.
            ui::testing::Tap(ui::testing::Centre(list->ScreenRect()));
            ASSERT_TRUE(RunUntil([&] { return list->OpenItemRect(chime).has_value(); }));
            ui::testing::Tap(ui::testing::Centre(*list->OpenItemRect(chime)));
            EXPECT_TRUE(RunUntil([&] { return DeviceVolume() == volume; }, 3000));
            EXPECT_EQ(list->ItemText(list->Selection()), "Chime");
        }
        dialog.OnCommand(ID_SOFTKEY_CANCEL);
    });
    EXPECT_EQ(DeviceVolume(), kUserVolume);
}

TEST_F(DialogsTest, InTheAlarmViewPreferencesShowsNothing)
{
    CJextoFrameWnd& frame = Start();
    ASSERT_NE(frame.ShowAlarmView(), nullptr);
    // Called directly and not through WithDialog, which insists that a dialog appears. The alarm
    // view has to be up first, since it is what makes the command do nothing.
    frame.OnCommand(ID_OPTIONS_PREFERENCES);
    EXPECT_EQ(ui::Dialog::Running(), nullptr);
}

TEST_F(DialogsTest, TheHelpPagesShowTheirTitlesAndTextsWhichTypingDoesNotChange)
{
    Start();
    const struct {
        int command;
        const char* title;
        int text;
    } pages[] = {{ID_HELP_USINGJEXTO, "Jexto Tips", IDS_TIPS},
                 {ID_HELP_JEXTOSCREENGRAB, "Jexto Screen Grab", IDS_SCREEN_GRAB_HELP}};
    for (const auto& page : pages) {
        WithDialog<CHelpDialog>(page.command, [&](CHelpDialog& dialog) {
            EXPECT_EQ(dialog.Caption(), page.title);
            auto* text = dialog.GetControlAs<CHelpEdit>(IDC_HELP_TEXT);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->GetText(), ui::Resources::LoadString(page.text));
            EXPECT_EQ(text->RectInParent(), dialog.ClientRect()) << "the text fills the dialog";
            text->SetFocus();
            ui::testing::PressKey('x');
            // The key press must have been handled before the text is compared, or the comparison
            // would pass merely by coming too early.
            ui::testing::Flush();
            EXPECT_EQ(text->GetText(), ui::Resources::LoadString(page.text));
            EXPECT_EQ(dialog.SoftKeys().KeyLabel(1), "Done");
            dialog.OnCommand(ID_SOFTKEY_BLANK);
            EXPECT_EQ(ui::Dialog::Running(), &dialog) << "the blank key does nothing";
            dialog.OnCommand(ID_SOFTKEY_ACCEPT);
        });
    }
    const std::string tips = ui::Resources::LoadString(IDS_TIPS);
    // Five paragraphs have four gaps, and each gap is two line ends, which makes eight.
    EXPECT_EQ(std::count(tips.begin(), tips.end(), '\n'), 8) << "five paragraphs";
    EXPECT_NE(ui::Resources::LoadString(IDS_SCREEN_GRAB_HELP).find("\r\n\r\n If you now tap"),
              std::string::npos);
}

TEST_F(DialogsTest, TheIconPageShowsEveryRowAndDoneClosesIt)
{
    Start();
    WithDialog<CExplainDialog>(ID_HELP_EXPLAINICONS, [&](CExplainDialog& dialog) {
        EXPECT_EQ(dialog.Caption(), "Jexto Icons Explained");
        EXPECT_EQ(dialog.GetHiddenRowCount(), 0);
        EXPECT_FALSE(dialog.GetControl(IDC_EXPLAIN_SCROLLBAR)->IsVisible());
        // Row 3's two icons stand side by side before its label, on one line.
        const gdi::Rect locked = dialog.GetControl(IDC_EXPLAIN_FIRST_ICON + 3)->RectInParent();
        const gdi::Rect unlocked = dialog.GetControl(IDC_EXPLAIN_FIRST_ICON + 4)->RectInParent();
        const gdi::Rect label = dialog.GetControl(IDC_EXPLAIN_FIRST_LABEL + 3)->RectInParent();
        EXPECT_EQ(locked.top, label.top);
        EXPECT_EQ(unlocked.top, label.top);
        EXPECT_LT(locked.right, unlocked.right);
        // The added 1 lets the icon's right edge touch the label's left edge but not pass it.
        EXPECT_LT(unlocked.right, label.left + 1);
        dialog.OnCommand(ID_SOFTKEY_ACCEPT);
    });
}

TEST_F(DialogsTest, AboutShowsTheLinkWhichStartsTheBrowserWithTheAddressOrSaysThereIsNone)
{
    // A browser stand-in that writes down what it was given.
    const std::filesystem::path bin = device.Folder() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path opened = device.Folder() / "opened.txt";
    {
        // The inner block closes the file before it is run; the system refuses to execute a file
        // that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // Writes each argument followed by a bar, so the final check can tell one whole address
        // from an address split into several arguments.
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << opened.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    Start();
    WithDialog<CAboutDialog>(ID_HELP_ABOUTJEXTO, [&](CAboutDialog& dialog) {
        auto* link = dialog.GetControlAs<CUrlStatic>(IDC_WEB_LINK);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetText(), kJextoWebAddress);
        ui::testing::Tap(ui::testing::Centre(link->ScreenRect()));
        EXPECT_TRUE(RunUntil([&] {
            return std::filesystem::exists(opened) && std::filesystem::file_size(opened) > 0;
        }));
        EXPECT_EQ(ui::Dialog::Running(), &dialog) << "the dialog stays open";

        // Without a browser to start the tap says so.
        setenv("PATH", (device.Folder() / "empty").c_str(), 1);
        ui::testing::Tap(ui::testing::Centre(link->ScreenRect()));
        ui::testing::Flush();
        // Put back before the assertions, so that one that returns early does not leave the
        // process without its normal path.
        setenv("PATH", path.c_str(), 1);
        const std::vector<std::string> messages = device.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("No web browser could be started"), std::string::npos)
            << messages[0];
        dialog.OnCommand(ID_SOFTKEY_ACCEPT);
    });
    EXPECT_EQ(testsupport::ReadFileText(opened), std::string(kJextoWebAddress) + "|");
}

// Each dialog with texts, opened as a person opens it, at both screens: every control keeps its
// template's rectangle and still shows its whole text, and the preferences show all their rows.
TEST_F(DialogsTest, EveryTextFitsItsControlAtBothScreens)
{
    // `menuItems` is a path through the menus, counted from 0: {7, 8} taps item 7 of the Menu
    // key's pop-up and then item 8 of the sub-menu it opens. An empty path goes with a non-zero
    // `command`.
    const struct {
        const char* name;
        std::vector<int> menuItems; // taps in the Menu key's pop-up and its sub-menus
        int command;                // offered by no menu: given to the frame
        int templateId;
    } dialogs[] = {
        {"preferences", {5}, 0, IDD_PREFERENCES},
        {"alarm", {1}, 0, IDD_ALARM},
        {"body-text", {7, 7}, 0, IDD_BODY_TEXT},
        {"title", {7, 8}, 0, IDD_NOTE_TITLE},
        {"picker", {7, 4}, 0, IDD_PHOTO_SELECTOR},
        {"tips", {8, 1}, 0, IDD_HELP},
        {"icons", {}, ID_HELP_EXPLAINICONS, IDD_EXPLAIN_ICONS},
    };
    std::filesystem::create_directories(device.Host(u"\\My Documents\\My Pictures"));
    for (const auto& [screen, size] : {std::pair{device::ScreenProfile{480, 640, 192}, "vga"},
                                       std::pair{device::ScreenProfile{240, 320, 96}, "qvga"}}) {
        // The running program is ended before the screen changes, so that each size gets a program
        // built for it. In the first round `app` is still empty.
        EndInProcess(app);
        ui::SetScreenProfile(screen);
        CJextoFrameWnd& frame = Start();
        for (const auto& d : dialogs) {
            SCOPED_TRACE(std::string(d.name) + " " + size);
            ui::testing::Script script;
            // Remembers the first item of the pop-up last tapped. A step waits for a pop-up whose
            // first item lies elsewhere, so it cannot tap the parent menu a second time before the
            // sub-menu is up. The steps share it by pointer, as they run after this loop has
            // ended.
            auto lastMenu = std::make_shared<gdi::Rect>();
            for (int item : d.menuItems)
                script.When(
                    [lastMenu] {
                        const auto rects = ui::OpenPopupItemRects();
                        return !rects.empty() && rects.front() != *lastMenu;
                    },
                    [lastMenu, item] {
                        const auto rects = ui::OpenPopupItemRects();
                        *lastMenu = rects.front();
                        ASSERT_LT(static_cast<size_t>(item), rects.size());
                        ui::testing::Tap(ui::testing::Centre(rects[item]));
                    });
            script.When(
                [] { return ui::Dialog::Running() != nullptr; },
                [&] {
                    ui::Dialog& dialog = *ui::Dialog::Running();
                    ui::testing::Flush();
                    const ui::DialogTemplate* layout = ui::Resources::FindDialog(d.templateId);
                    ASSERT_NE(layout, nullptr);
                    for (const ui::ControlTemplate& entry : layout->controls) {
                        const ui::Control* control = dialog.GetControl(entry.id);
                        // A template entry need not have a control in the running dialog; such an
                        // entry has no text to check.
                        if (!control)
                            continue;
                        for (const std::string& cut : ui::testing::CutTexts(*control))
                            ADD_FAILURE() << "control " << entry.id << ": " << cut;
                    }
                    if (auto* preferences = dynamic_cast<CPreferencesDialog*>(&dialog)) {
                        EXPECT_EQ(preferences->GetHiddenRowCount(), 0);
                    }
                    ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-text-" +
                                                d.name + "-" + size + ".png");
                    // Ends the dialog directly, whatever soft keys it has, and with the cancel
                    // result, so that the next dialog starts from unchanged notes.
                    dialog.EndDialog(ui::kDialogCancel);
                });
            script.Start();
            if (d.command)
                frame.OnCommand(d.command);
            else
                ui::testing::Tap(frame.SoftKeys().ClientToScreen(
                    ui::testing::Centre(frame.SoftKeys().KeyRect(1))));
            // The tap on the Menu key may come back before the menus and the dialog have run, so
            // both the script's end and the dialog's closing are awaited before the next round.
            EXPECT_TRUE(RunUntil([&] { return script.Done() && !ui::Dialog::Running(); }));
            ui::testing::Flush();
        }
    }
}

TEST(LinkTextRectTest, CentresByTheEstimateInFullRangeArithmetic)
{
    // The expected left edges are half the client width less 0.6 x length x average: 100 - 60 = 40
    // for the first case, 200 - 21600 = -21400 for the last, where length x average is 36000 and
    // over the 32767 of a signed 16-bit number. The rectangle keeps the client's width, so the
    // right edge moves along with the left.
    const struct {
        gdi::Rect client;
        int length;
        int average;
        gdi::Rect expected;
    } cases[] = {
        {{0, 0, 200, 20}, 10, 10, {40, 0, 240, 20}},
        {{0, 0, 200, 20}, 0, 10, {100, 0, 300, 20}},
        // Longer than the control: the text starts left of it.
        {{0, 0, 200, 20}, 40, 10, {-140, 0, 60, 20}},
        // An address whose estimate passes 16 bits still lands where it should.
        {{0, 0, 400, 20}, 3000, 12, {-21400, 0, -21000, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkTextRect(c.client, c.length, c.average), c.expected) << c.length;
}

} // namespace
