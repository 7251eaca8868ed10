// The program on a note file that lets it down while it runs: a full disk (the store's failing file
// layer stands in for it), reached through the display server as a user reaches it.
#include "app/frame/JextoApp.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/JextoMessages.h"
#include "app/core/CanvasTesting.h"
#include "app/frame/JextoTesting.h"
#include "app/views/NoteButtons.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"

#include "Shared/FaultyFileSystem.h"
#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"
#include "platform/device/MessageBox.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoftKeyBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ui::testing::RunUntil;

// The spaces at both ends let the tests join this between two other sentences.
constexpr char kFullDisk[] =
    " The note file \\Program Files\\Jexto\\Notes.jxn cannot be written: the disk is full. ";

// Two copies of the note file are in play. The TestDevice writes a real one on disk, and its bytes
// are then put into `files`, the layer the program is given. Filling the disk or replacing the
// file is done on `files` alone, so the expectations read from there too.
class NoteFileFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any test starts the program, so that its boxes go to the log that
        // TakeMessages reads.
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        // DrawZigzag works out its positions from this same profile; the two must change together.
        ui::SetScreenProfile({480, 640, 192});
        // An alarm sound for the preferences to select.
        std::filesystem::create_directories(device.Host(u"\\Windows"));
        WriteFileBytes(device.Host(u"\\Windows\\Chime.wav").string(), {'R', 'I', 'F', 'F'});
    }
    void TearDown() override
    {
        // The program ends first, while the log variable is still set and the file layer it uses
        // still exists.
        EndInProcess(app);
        unsetenv(device::kMessageLogVariable);
    }

    // The notes coloured by number, on the failing file layer.
    void LayNotes(int count)
    {
        device.WriteNotes(ColouredNotes(count));
        {
            // The inner block closes this list before the bytes are read below. ConfirmDelete is 0
            // because the delete tests tap the cross and have no step that answers a question.
            NoteList list(path);
            NoteSettings& settings = list.LoadSettings();
            settings.ConfirmDelete = 0;
            settings.SetAlarmSoundName(u"Chime");
            ASSERT_TRUE(list.SaveSettings());
        }
        // From here on the program's file is this copy; later writes to the real file do not reach
        // it.
        files.PutFile(path, ReadFileBytes(path));
    }

    CJextoFrameWnd& Start()
    {
        app = std::make_unique<CJextoApp>(device.Root(), "");
        // The layer has to be in place before StartInProcess, so that the program's start already
        // goes through it.
        app->UseNoteFileSystem(files);
        StartInProcess(*app);
        return *app->GetMainFrame();
    }

    // Valid only between Start and the end of the program, as `app` is null outside that.
    CJextoDoc& Doc() { return *app->GetDocument(); }
    // What the file holds, read as another program would.
    NoteList Stored() { return NoteList(path, files); }

    static void TapSoftKey(ui::TopLevelWindow& window, int key)
    {
        // Key rectangles are relative to the bar, while taps are given in screen positions, hence
        // the conversion.
        ui::SoftKeyBar& keys = window.SoftKeys();
        ui::testing::Tap(keys.ClientToScreen(ui::testing::Centre(keys.KeyRect(key))));
    }
    // Taps a note tool bar button, then the pop-up item `item` when the button opens one.
    void TapToolButton(int button, std::optional<size_t> item = std::nullopt)
    {
        // The script starts before the tap so that it is already waiting when the pop-up opens.
        // Items count from zero, so 7 picks the eighth. Without an item the script has no steps
        // and the tap stands alone.
        ui::ToolBar& bar = *app->GetMainFrame()->NoteToolBar();
        ui::testing::Script script;
        if (item)
            script.When(
                [] { return !ui::OpenPopupItemRects().empty(); },
                [item] { ui::testing::Tap(ui::testing::Centre(ui::OpenPopupItemRects()[*item])); });
        script.Start();
        ui::testing::Tap(bar.ClientToScreen(ui::testing::Centre(bar.ButtonRect(button))));
        ui::testing::Flush();
        EXPECT_TRUE(RunUntil([&] { return script.Done(); }));
    }

    // The bytes of a file of `count` notes of other colours, for another program to put in place.
    Bytes OtherNoteFile(int count)
    {
        // The shift by three makes these notes differ from those of LayNotes at the same position:
        // note 1 has colour 4 here and colour 1 there.
        std::vector<TestNote> others;
        for (int i = 0; i < count; ++i)
            others.push_back({static_cast<uint16_t>((i + 3) % 8)});
        // The file LayNotes left on disk is removed so that the new one holds just `count` notes.
        // Call LayNotes first: its copy in `files` is not touched by this.
        std::filesystem::remove(path);
        device.WriteNotes(others);
        NoteList list(path);
        list.LoadSettings().ConfirmDelete = 0;
        EXPECT_TRUE(list.SaveSettings());
        list.CloseFile();
        return ReadFileBytes(path);
    }

    // Shows note n, its drawing stored while there is room: leaving it then writes nothing.
    void ShowNoteStored(int n)
    {
        // The switch is posted, so it takes effect only once the flush has let the program handle
        // it.
        app->GetMainFrame()->Post({JextoMessages().switchNote, n, 0, nullptr});
        ui::testing::Flush();
        ASSERT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), n);
        // The views hand over what they hold before the note is saved; a test that fills the disk
        // afterwards then sees only the failure it provokes itself.
        Doc().UpdateViewsSaveNote();
        ASSERT_TRUE(Doc().SaveCurrentNote());
    }
    // A zigzag drawn across the note shown; where the ink lies in the note.
    gdi::Point DrawZigzag()
    {
        // The stroke has 41 points 5 pixels apart, 200 pixels in all, with y switching between 0
        // and 3 below the start.
        const gdi::Rect area = ui::LayOutScreen(device::ScreenProfile{480, 640, 192}).content;
        const gdi::Point start{area.left + 60, area.top + 120};
        std::vector<gdi::Point> drag;
        for (int i = 0; i <= 40; ++i)
            drag.push_back({start.x + 5 * i, start.y + (i % 2) * 3});
        ui::testing::PenStroke(drag);
        ui::testing::Flush();
        // Screen positions become note positions by taking off the content area's corner: x is 60
        // + 100 = 160 and y is 120 + 1 = 121, one pixel below the point for i = 20.
        return {start.x + 100 - area.left, start.y + 1 - area.top};
    }

    // Waits for `count` boxes and gives them.
    std::vector<std::string> Messages(size_t count)
    {
        // Taking messages empties the log, so each batch is added to those already seen. If the
        // wait runs out, the list is simply short and the caller's comparison fails.
        std::vector<std::string> told;
        RunUntil([&] {
            auto more = device.TakeMessages();
            told.insert(told.end(), more.begin(), more.end());
            return told.size() >= count;
        });
        // The second look after the flush catches a box beyond `count`, so callers also find out
        // about one message too many.
        ui::testing::Flush();
        auto more = device.TakeMessages();
        told.insert(told.end(), more.begin(), more.end());
        return told;
    }

    void Screenshot(const std::string& name)
    {
        ui::testing::Flush();
        EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/notefile-" + name +
                                                ".png"));
    }

    // The order of these members matters: `path` is worked out from `device`, and `app` comes last
    // so that it is destroyed before the file layer it uses.
    TestDevice device;
    std::string path = device.NoteFile().string();
    FaultyFileSystem files;
    std::unique_ptr<CJextoApp> app;
};

TEST_F(NoteFileFaultsTest, OnAFullDiskEveryNewSaysSoAndTheNoteShownStays)
{
    LayNotes(3);
    CJextoFrameWnd& frame = Start();
    ShowNoteStored(1);
    files.SetFull(true);

    const std::string cannot = std::string("A new note could not be made.") + kFullDisk +
                               "The note on the screen stays as it was.";
    // The second press shows that a failed New leaves the program able to try, and report, again.
    for (int press = 0; press < 2; ++press) {
        TapSoftKey(frame, 0);
        EXPECT_EQ(Messages(1), std::vector<std::string>{cannot}) << "New " << press;
        ASSERT_NE(Doc().GetCurrentNote(), nullptr);
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 1) << "the note shown stays";
        EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    }
    Screenshot("new-on-full-disk");
    // Reading still works on the full layer, so the stored count can be checked before room is
    // made.
    EXPECT_EQ(Stored().CountRecords(), 3);

    files.SetFull(false);
    TapSoftKey(frame, 0);
    ui::testing::Flush();
    // The three notes laid have indexes 0 to 2, so the first new one gets 3. The failed presses
    // used up no number.
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 3) << "made once the disk has room";
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(NoteFileFaultsTest, PreferencesAcceptedOnAFullDiskAreSaidAndOfferedAgain)
{
    LayNotes(2);
    Start();
    files.SetFull(true);
    // Each run of Preferences: the time stamp box as it opens, then a tap on it unless it is
    // already checked, and Accept.
    auto acceptWithTimestamp = [&] {
        // Stays empty if the dialog never opens, which the callers can tell apart from a box that
        // opened unchecked.
        std::optional<bool> checkedAtOpen;
        ui::testing::Script script;
        script
            .When([] { return dynamic_cast<CPreferencesDialog*>(ui::Dialog::Running()); },
                  [&] {
                      ui::Dialog& dialog = *ui::Dialog::Running();
                      auto* box = dialog.GetControlAs<ui::CheckBox>(IDC_TIMESTAMP_NEW);
                      checkedAtOpen = box->IsChecked();
                      if (!box->IsChecked())
                          ui::testing::Tap(ui::testing::Centre(box->ScreenRect()));
                  })
            .When(
                [] {
                    auto* dialog = ui::Dialog::Running();
                    auto* box =
                        dialog ? dialog->GetControlAs<ui::CheckBox>(IDC_TIMESTAMP_NEW) : nullptr;
                    // Waiting for the checked state serves both runs: in the first it follows the
                    // tap, in the second it holds as soon as the dialog opens. Accept is never
                    // pressed before the tick is in place.
                    return box && box->IsChecked();
                },
                [&] {
                    Screenshot("preferences-before-accept");
                    TapSoftKey(*ui::Dialog::Running(), 0);
                });
        script.Start();
        app->GetMainFrame()->OnCommand(ID_OPTIONS_PREFERENCES);
        // Checked straight after the command, with no further wait: the dialog has to open, be
        // accepted and close within OnCommand.
        EXPECT_TRUE(script.Done());
        return checkedAtOpen;
    };

    EXPECT_EQ(acceptWithTimestamp(), std::optional<bool>(false));
    EXPECT_EQ(Messages(1), std::vector<std::string>{
                               std::string("Your preferences could not be stored.") + kFullDisk +
                               "Preferences opens with the values you accepted, so you can "
                               "accept them again once the file can be written."});
    // The file still says 0, so the tick found at the next opening can only come from values the
    // program kept itself.
    EXPECT_EQ(Stored().LoadSettings().TimestampNew, 0);

    files.SetFull(false);
    EXPECT_EQ(acceptWithTimestamp(), std::optional<bool>(true))
        << "the next Preferences opens with the values accepted";
    EXPECT_EQ(Stored().LoadSettings().TimestampNew, 1);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(NoteFileFaultsTest, InkAndPenChoicesThatCannotBeStoredAreSaid)
{
    LayNotes(1);
    Start();
    // The numbers are copied out at once, as the list that Stored returns lasts only until the end
    // of the statement.
    const uint16_t ink = Stored().LoadSettings().InkColour;
    const uint16_t pen = Stored().LoadSettings().PenTool;
    files.SetFull(true);
    TapToolButton(kColourButton, 7); // red
    EXPECT_EQ(Messages(1), std::vector<std::string>{
                               std::string("The ink colour could not be stored.") + kFullDisk +
                               "The pen keeps the colour it had; choose the ink colour again once "
                               "the file can be written."});
    TapToolButton(kPenButton, 2); // thick
    EXPECT_EQ(Messages(1), std::vector<std::string>{
                               std::string("The pen could not be stored.") + kFullDisk +
                               "The pen stays as it was; choose it again once the file can be "
                               "written."});
    Screenshot("pen-on-full-disk");
    // Compared with the values read before the disk filled up, so this holds whatever the defaults
    // are.
    EXPECT_EQ(Stored().LoadSettings().InkColour, ink);
    EXPECT_EQ(Stored().LoadSettings().PenTool, pen);
}

TEST_F(NoteFileFaultsTest, DeleteNoteOnAFullDiskSaysItFailedAndKeepsTheNote)
{
    LayNotes(3);
    CJextoFrameWnd& frame = Start();
    // With the note already stored, the only write the cross can fail on is the deletion itself.
    ShowNoteStored(1);
    files.SetFull(true);
    TapToolButton(3); // the cross
    EXPECT_EQ(Messages(1), std::vector<std::string>{std::string("The note could not be deleted.") +
                                                    kFullDisk + "It stays as it was."});
    // Both sides are checked: the file keeps its three records, and the program still shows note 1
    // in the note view.
    EXPECT_EQ(Stored().CountRecords(), 3);
    ASSERT_NE(Doc().GetCurrentNote(), nullptr);
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 1);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    Screenshot("delete-on-full-disk");
}

TEST_F(NoteFileFaultsTest, ANoteFileReplacedWhileRunningGetsOnlyTheInkDrawnAsANewNote)
{
    LayNotes(30);
    const Bytes otherFile = OtherNoteFile(10);

    CJextoFrameWnd& frame = Start();
    // ShowNoteStored is not used here, because the ink drawn next must still be unsaved when the
    // file is replaced.
    app->GetMainFrame()->Post({JextoMessages().switchNote, 5, 0, nullptr});
    ui::testing::Flush();
    const gdi::Point inNote = DrawZigzag();

    files.PutFile(path, otherFile);     // moved over it
    // Leaving the note is what makes the program store it, and so notice that the file is no
    // longer the one it opened.
    ui::testing::PressKey(ui::Key::Up); // the next note
    EXPECT_EQ(Messages(1),
              std::vector<std::string>{
                  "The note file \\Program Files\\Jexto\\Notes.jxn was replaced or changed by "
                  "another program while Jexto was running, so Jexto wrote nothing into it. Your "
                  "note was added to the end of that file as a new note, so nothing was lost."});
    Screenshot("replaced-next");
    const Bytes inPlace = *files.FileBytes(path);
    ASSERT_GT(inPlace.size(), otherFile.size());
    // The other file must survive byte for byte as the start of the new one; the added note may
    // only lie beyond its old end.
    EXPECT_EQ(Bytes(inPlace.begin(), inPlace.begin() + static_cast<long>(otherFile.size())),
              otherFile)
        << "nothing was written into the other file's notes";
    NoteList stored = Stored();
    // Ten notes from the other file and the one added make 11, which puts the kept note at index
    // 10.
    ASSERT_EQ(stored.CountRecords(), 11);
    auto kept = stored.LoadNote(10);
    ASSERT_TRUE(kept);
    // Colour 5 marks it as the program's own note 5; the other file's note 5 has colour (5 + 3) %
    // 8 = 0.
    EXPECT_EQ(kept->GetColour(), 5);
    const std::optional<gdi::Dib> ink = ReadStoredDrawing(*kept);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->GetColour(inNote.x, inNote.y), gdi::Black)
        << "the ink drawn is in the note kept";
    // The key press still does its work: from note 5 the program moves on to 6, now in the other
    // file.
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 6);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
}

TEST_F(NoteFileFaultsTest, DeleteNoteOnAReplacedNoteFileDeletesNothingOfIt)
{
    LayNotes(3);
    const Bytes otherFile = OtherNoteFile(2);
    CJextoFrameWnd& frame = Start();
    // Storing the note first leaves it without changes of its own, which is the case the message
    // below describes.
    ShowNoteStored(1);
    files.PutFile(path, otherFile);
    TapToolButton(3); // the cross
    EXPECT_EQ(Messages(1),
              std::vector<std::string>{
                  "The note file \\Program Files\\Jexto\\Notes.jxn was replaced or changed by "
                  "another program while Jexto was running, so Jexto wrote nothing into it. Your "
                  "note had no changes of its own, so nothing was lost; Jexto now shows the notes "
                  "of the file in its place."});
    // Equal bytes rule out both a deletion and an added note.
    EXPECT_EQ(*files.FileBytes(path), otherFile);
    ASSERT_NE(Doc().GetCurrentNote(), nullptr);
    EXPECT_EQ(Doc().GetCurrentNote()->GetColour(), 4) << "note 1 of the file in place";
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    Screenshot("replaced-delete");
}

TEST_F(NoteFileFaultsTest, ANoteThatNoFileTakesAtTheEndIsSaidToBeLost)
{
    LayNotes(2);
    Start();
    DrawZigzag();
    Screenshot("ink-before-end-on-full-disk");
    // Filled only after the drawing, so the ink is still waiting to be stored when the program
    // ends.
    files.SetFull(true);

    ::testing::internal::CaptureStderr();
    app->RequestEnd();
    // Ends the program inside the capture, so that what it prints on the way out is caught.
    // TearDown calls this again, which is harmless as `app` is null by then.
    EndInProcess(app);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string lost = std::string("Your note could not be stored as Jexto ended.") +
                             kFullDisk +
                             "No other file could be written for it either, so the note could not "
                             "be kept.";
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{lost});
    EXPECT_NE(errors.find(lost), std::string::npos) << "said on stderr as well";
    // Both places are looked up in the failing layer, under the host paths the device gives them.
    // A file begun there and cut short would show up here.
    for (const char16_t* kept :
         {u"\\Program Files\\Jexto\\Notes kept 1.jxn", u"\\My Documents\\Notes kept 1.jxn"})
        EXPECT_FALSE(files.FileBytes(device.Host(kept).string())) << "no part of a file is left";
}

} // namespace
