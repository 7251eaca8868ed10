/*
 * Runs the whole program in-process against a note file on its own device and checks the thumbnail
 * list through its buttons, its scroll bar and the records left on disk. Each pass writes the
 * notes, starts the program with ShowList, acts by command, key or tap, and compares what the
 * list, the document and the frame then hold. Input that goes through the event loop takes effect
 * later, so its result is awaited with RunUntil. Stop must come before the notes are written again
 * or the final file is read, and it ends the life of whatever view ShowList returned.
 */
#include "app/core/AlarmEngine.h"
#include "app/core/NoteButtonCaptions.h"
#include "app/dialogs/AlarmDialog.h"
#include "app/dialogs/TextDialogs.h"
#include "app/frame/JextoApp.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/SummaryIds.h"
#include "app/views/NoteButtons.h"
#include "app/views/ThumbnailListView.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/device/DateTimeText.h"
#include "platform/device/MessageBox.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using ui::testing::RunUntil;

// Far more notes than the three rows, so the list has to scroll: the highest first row is 20 - 3 =
// 17.
constexpr int kNotes = 20;

// A title keeps the number its note was written with. After a delete the record number shifts but
// the title does not, which is how the tests tell which note now sits in a record.
std::u16string Title(int i)
{
    return u"Note " + device::ToUtf16(std::to_string(i));
}

std::vector<char> FileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes exactly as stored, so two results can be compared for an
    // untouched file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real program on a device of its own with notes drawn, titled "Note i" and without delete
// confirmation unless a test asks for it.
class ThumbnailListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any program starts; the last argument replaces a value already in the
        // environment.
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        // The profile is global to the process and a test may leave another one behind, so it is
        // set again for each test.
        ui::SetScreenProfile({480, 640, 192});
    }
    void TearDown() override
    {
        // The program ends while the variable is still set, so the log setting holds through its
        // shutdown as well.
        Stop();
        unsetenv(device::kMessageLogVariable);
    }
    void Stop()
    {
        // Without a running program this does nothing but flush, so loops can call it at the top
        // of their first pass. ExitInstance comes before the object is destroyed.
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        ui::testing::Flush();
    }

    void WriteNotes(int count, uint8_t confirmDelete = 0)
    {
        // A loop writes notes once per pass; removing the file keeps the records of the pass
        // before out of the new one.
        std::filesystem::remove(device.NoteFile());
        std::vector<TestNote> notes = ColouredNotes(count);
        for (TestNote& note : notes) {
            note.drawingWidth = 240;
            note.drawingHeight = 200;
        }
        // Note 2 is the one note with an alarm, and it exists only from three notes up: with a
        // count of 1 the index would run past the end.
        if (count > 2)
            notes[2].alarmTime = 1800000000;
        device.WriteNotes(notes);
        // Titles and body text are set in a second step, through the program's own note classes,
        // on the records just written.
        NoteList list(device.NoteFile().string());
        for (uint16_t i = 0; i < count; ++i) {
            auto note = list.LoadNote(i);
            ASSERT_TRUE(note);
            note->SetNoteString(NoteElementTag::NoteTitle, std::u16string_view(Title(i)));
            // The line break is there on purpose: the row's caption has to show it on a single
            // line.
            if (i == 1)
                note->SetNoteString(NoteElementTag::BodyText, std::u16string_view(u"milk\r\neggs"));
            ASSERT_TRUE(note->SaveRecord());
        }
        list.LoadSettings().ConfirmDelete = confirmDelete;
        list.SaveSettingsAndClose();
    }

    // The program showing the list, started on note `current`.
    CJextoThumbnailListView& ShowList(int current = 0)
    {
        app = std::make_unique<CJextoApp>(device.Root(), "");
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a reference.
        EXPECT_TRUE(app->InitApplication());
        EXPECT_TRUE(app->CheckSingleInstance());
        EXPECT_TRUE(app->InitInstance());
        ui::testing::Flush();
        // The current note is chosen before the list is shown, because the list places its first
        // row by it.
        EXPECT_TRUE(Doc().SwitchCurrentNote(static_cast<uint16_t>(current)));
        Frame().ShowThumbnailList();
        ui::testing::Flush();
        auto* list = dynamic_cast<CJextoThumbnailListView*>(Frame().GetActiveView());
        EXPECT_NE(list, nullptr);
        return *list;
    }

    CJextoFrameWnd& Frame() { return *app->GetMainFrame(); }
    CJextoDoc& Doc() { return *app->GetDocument(); }

    // Puts note n in a row (the lowest row that can show it) and gives that row.
    static int ScrollTo(CJextoThumbnailListView& list, int n)
    {
        ui::ScrollBarControl* bar = list.GetScrollBar();
        // With no more notes than rows the bar is hidden and nothing can scroll, so note n is
        // already in row n. Otherwise the position asked for is limited at the end: of 20 notes,
        // note 5 comes to row 0, but note 19 stops the list at first row 17 and lands in row 2.
        if (bar->IsVisible())
            list.OnScroll(ui::ScrollCode::ThumbPosition, n, *bar);
        return n - list.FirstRow();
    }

    // Every shown row's buttons stand for the notes from the first row on, and nothing more.
    static void ExpectRowsFrom(CJextoThumbnailListView& list, int first, int count)
    {
        for (int i = 0; i < kListRows; ++i) {
            // With first 17 and count 20, rows 0 to 2 must show notes 17, 18 and 19. With count 0
            // every row must be hidden.
            const bool shown = i < list.VisibleRows() && first + i < count;
            SCOPED_TRACE(i);
            EXPECT_EQ(list.GetThumbnailButton(i)->IsVisible(), shown);
            EXPECT_EQ(list.GetTitleButton(i)->IsVisible(), shown);
            EXPECT_EQ(list.GetTextButton(i)->IsVisible(), shown);
            EXPECT_EQ(list.GetAlarmButton(i)->IsVisible(), shown);
            EXPECT_EQ(list.GetDeleteButton(i)->IsVisible(), shown);
            // The note number of a hidden row's buttons is left unchecked; only their visibility
            // matters.
            if (!shown)
                continue;
            EXPECT_EQ(list.GetThumbnailButton(i)->GetNoteIndex(), first + i);
            EXPECT_EQ(list.GetTitleButton(i)->GetNoteIndex(), first + i);
            EXPECT_EQ(list.GetTextButton(i)->GetNoteIndex(), first + i);
            EXPECT_EQ(list.GetAlarmButton(i)->GetNoteIndex(), first + i);
            EXPECT_EQ(list.GetDeleteButton(i)->GetNoteIndex(), first + i);
        }
    }

    // Declared before the program so that it is destroyed after it: members go in reverse order,
    // and the program works on this device's files.
    TestDevice device;
    std::unique_ptr<CJextoApp> app;
};

TEST_F(ThumbnailListTest, ShowsTheNotesWithTheirDrawingsScrollsAndOpensATappedNote)
{
    for (const auto& [screen, name] : {std::pair{device::ScreenProfile{480, 640, 192}, "vga"},
                                       std::pair{device::ScreenProfile{240, 320, 96}, "qvga"}}) {
        SCOPED_TRACE(name);
        Stop();
        ui::SetScreenProfile(screen);
        WriteNotes(kNotes);
        // Only notes 18 and 19 would follow from the current note on, which would leave row 3
        // empty, so the list has to start at 17 instead.
        CJextoThumbnailListView& list = ShowList(18);
        ASSERT_EQ(list.VisibleRows(), 3);
        // The current note goes to row 1 unless rows would stay empty below it.
        EXPECT_EQ(list.FirstRow(), kNotes - 3);
        ExpectRowsFrom(list, kNotes - 3, kNotes);
        // Row 3 moved out from under row 2, all of its buttons with it.
        const int pitch = list.GetThumbnailButton(1)->RectInParent().top -
                          list.GetThumbnailButton(0)->RectInParent().top;
        EXPECT_GT(pitch, 0);
        EXPECT_EQ(list.GetThumbnailButton(2)->RectInParent().top,
                  list.GetThumbnailButton(1)->RectInParent().top + pitch);
        EXPECT_EQ(list.GetAlarmButton(2)->RectInParent().top,
                  list.GetAlarmButton(1)->RectInParent().top + pitch);
        EXPECT_EQ(list.GetTitleButton(0)->GetCaption(), Title(kNotes - 3));
        EXPECT_EQ(list.GetAlarmButton(0)->GetBitmapId(), kPictureNoAlarm);
        EXPECT_TRUE(list.GetScrollBar()->HasFocus());

        list.OnScroll(ui::ScrollCode::Top, 0, *list.GetScrollBar());
        ExpectRowsFrom(list, 0, kNotes);
        EXPECT_EQ(list.GetTitleButton(1)->GetCaption(), Title(1));
        // The carriage return and the line feed each become a space, hence the two spaces between
        // the words.
        EXPECT_EQ(list.GetTextButton(1)->GetCaption(), u"milk  eggs");
        EXPECT_EQ(list.GetAlarmButton(2)->GetBitmapId(), kPictureAlarm);
        EXPECT_FALSE(list.GetAlarmButton(2)->GetCaption().empty());
        // Each shown note's thumbnail is made at the button's size from its own drawing and stored.
        const gdi::Size button = list.GetThumbnailButton(0)->ClientSize();
        // Thumbnails are stored as the rows paint, so the file is polled. A note that cannot be
        // loaded counts as not ready yet.
        ASSERT_TRUE(RunUntil([&] {
            auto note = Doc().GetNoteList().LoadNote(2);
            return note && note->HasThumbnail();
        }));
        for (uint16_t n : {0, 1, 2}) {
            auto note = Doc().GetNoteList().LoadNote(n);
            EXPECT_EQ(note->GetThumbnailWidth(), button.width) << n;
            EXPECT_EQ(note->GetThumbnailHeight(), button.height) << n;
        }
        // So far the list has shown notes 17 to 19 and 0 to 2. Note 3 was in neither set, so a
        // thumbnail here would mean that more than the shown rows are made.
        EXPECT_FALSE(Doc().GetNoteList().LoadNote(3)->HasThumbnail());
        ui::testing::Flush();
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-list-" + name + ".png");

        ui::ScrollBarControl& bar = *list.GetScrollBar();
        EXPECT_TRUE(bar.IsVisible());
        // The maximum is the highest first row, not the last note: 20 - 3 = 17.
        EXPECT_EQ(bar.Maximum(), kNotes - 3);
        list.OnScroll(ui::ScrollCode::LineDown, 0, bar);
        ExpectRowsFrom(list, 1, kNotes);
        // A page is the three visible rows, so the first row goes from 1 to 4. The keys and taps
        // below continue from there: 3, 6, 9, 6 and 3.
        list.OnScroll(ui::ScrollCode::PageDown, 0, bar);
        ExpectRowsFrom(list, 4, kNotes);
        // The device's keys step the list through its focused scroll bar.
        ui::testing::PressKey(ui::Key::Up);
        ASSERT_TRUE(RunUntil([&] { return list.FirstRow() == 3; }));
        // A page of rows at a time, through the keys of the focused bar and taps in its trough.
        ui::testing::PressKey(ui::Key::PageDown);
        ASSERT_TRUE(RunUntil([&] { return list.FirstRow() == 6; }));
        // The thumb is read afresh for each tap because it moves with every page. Two pixels
        // beyond its edge lies in the trough, which pages instead of dragging.
        const auto tapTrough = [&bar](bool below) {
            const gdi::Rect thumb = bar.Thumb();
            const int y = below ? thumb.bottom + 2 : thumb.top - 2;
            ui::testing::Tap(bar.ClientToScreen({thumb.right / 2, y}));
        };
        tapTrough(true);
        ASSERT_TRUE(RunUntil([&] { return list.FirstRow() == 9; }));
        ui::testing::Flush();
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-list-paged-" + name +
                                    ".png");
        tapTrough(false);
        ASSERT_TRUE(RunUntil([&] { return list.FirstRow() == 6; }));
        ui::testing::PressKey(ui::Key::PageUp);
        ASSERT_TRUE(RunUntil([&] { return list.FirstRow() == 3; }));
        list.OnScroll(ui::ScrollCode::Bottom, 0, bar);
        ExpectRowsFrom(list, kNotes - 3, kNotes);

        // A note appended while the list shows moves it to the last page.
        list.OnScroll(ui::ScrollCode::Top, 0, bar);
        {
            // CreateNote reports the new record's number here. The list is told of the note
            // separately, by the update that follows.
            uint16_t index = StoreRecord::kNoRecord;
            ASSERT_TRUE(Doc().GetNoteList().CreateNote(index));
        }
        Doc().UpdateViewsNewNote(NOTE_SMALL);
        // There are 21 notes now, so the last page starts at 18 and shows 18, 19 and 20.
        ExpectRowsFrom(list, kNotes + 1 - 3, kNotes + 1);

        // The middle row shows note 19, which is the 21 - 2 expected as the current note below.
        ui::testing::Tap(list.GetThumbnailButton(1)->ClientToScreen(
            ui::testing::Centre(list.GetThumbnailButton(1)->ClientRect())));
        ASSERT_TRUE(RunUntil([&] { return Frame().GetViewKind() == VIEW_NOTE; }));
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), kNotes + 1 - 2);
    }
}

// Deleting from the list: the current note itself, a note before it, the last note. Every other
// record stays byte for byte as it was but for the thumbnails the list cached, also after the list
// repainted the rows around the current note, and the current note is still the note it was.
TEST_F(ThumbnailListTest, DeletingLeavesEveryOtherNoteAndTheCurrentNoteAsTheyWere)
{
    // Record numbers close up after a delete. Deleting current note 5 brings the note titled 6
    // into record 5; deleting note 2 moves the current note from record 5 to 4 with its title
    // still 5; deleting note 19 changes neither.
    struct Case {
        const char* what;
        int deleted;
        int currentAfter; // record number of the current note afterwards
        int titleAfter;   // its title's number
    } const cases[] = {
        {"the current note", 5, 5, 6},
        {"a note before it", 2, 4, 5},
        {"the last note", kNotes - 1, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        WriteNotes(kNotes);
        // Taken before the program starts, so it holds the records as written. Thumbnails are left
        // out because the list adds them for the rows it shows.
        std::vector<std::vector<uint8_t>> expected = RecordsWithoutThumbnails(device.NoteFile());
        expected.erase(expected.begin() + c.deleted);

        CJextoThumbnailListView& list = ShowList(5);
        const int row = ScrollTo(list, c.deleted);
        // The command of the row's button is given directly, without a tap; it must reach the row
        // that ScrollTo reported, not the note's number.
        ASSERT_TRUE(list.OnCommand(IDC_LIST_DELETE[row]));
        ui::testing::Flush();
        EXPECT_EQ(Doc().CountNotes(), kNotes - 1);
        EXPECT_TRUE(list.GetScrollBar()->HasFocus());
        // 19 notes are left, so the highest first row drops from 17 to 16.
        EXPECT_EQ(list.GetScrollBar()->Maximum(), kNotes - 1 - 3);
        ASSERT_NE(Doc().GetCurrentNote(), nullptr);
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), c.currentAfter);
        EXPECT_EQ(Doc().GetCurrentNote()->GetNoteString(NoteElementTag::NoteTitle),
                  Title(c.titleAfter));
        // The rows around the current note paint (and cache) from the document's current note.
        ScrollTo(list, c.currentAfter);
        ui::testing::Flush();
        ASSERT_TRUE(RunUntil([&] { return Doc().GetCurrentNote()->HasThumbnail(); }));
        EXPECT_EQ(list.GetTitleButton(c.currentAfter - list.FirstRow())->GetCaption(),
                  Title(c.titleAfter));
        // The file is compared only after the program has ended, so whatever it writes on its way
        // out is covered too.
        Stop();
        EXPECT_EQ(RecordsWithoutThumbnails(device.NoteFile()), expected);
        // Confirmation is off in this test, so any message at all would be an unexpected one.
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

// Answers every box with one answer and keeps the texts.
class AnsweringBoxes : public device::MessagePresenter {
public:
    explicit AnsweringBoxes(device::MessageAnswer answer) : m_answer(answer) {}
    device::MessageAnswer Show(const device::MessageRequest& request) override
    {
        // Kept as UTF-8 so the texts compare directly with the narrow strings in the test's table.
        texts.push_back(device::ToUtf8(request.text));
        return m_answer;
    }
    // In the order shown, so a box too many, too few or out of turn makes the comparison fail.
    std::vector<std::string> texts;

private:
    device::MessageAnswer m_answer;
};

TEST_F(ThumbnailListTest, ALockedNoteOrANoAnswerDeletesNothingAndTheLastNoteLeavesAnEmptyList)
{
    const char* const confirm = "Are you sure you want to delete this note?";
    // The locked case has confirmation on and answers Yes, yet expects the lock message alone: the
    // lock is tested first and the question is never put. The only note is deleted with
    // confirmation off, so no box may appear.
    struct Case {
        const char* what;
        int notes;
        uint8_t confirmDelete;
        bool locked;
        device::MessageAnswer answer;
        std::vector<std::string> messages;
        bool deleted;
    } const cases[] = {
        {"locked",
         3,
         1,
         true,
         device::MessageAnswer::Yes,
         {"This note is locked and cannot be deleted without unlocking it"},
         false},
        {"not confirmed", 3, 1, false, device::MessageAnswer::No, {confirm}, false},
        {"confirmed", 3, 1, false, device::MessageAnswer::Yes, {confirm}, true},
        {"the only note", 1, 0, false, device::MessageAnswer::Yes, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        WriteNotes(c.notes, c.confirmDelete);
        // The lock is written in a scope of its own, so this NoteList is gone before the program
        // opens the same file.
        if (c.locked) {
            NoteList notes(device.NoteFile().string());
            auto note = notes.LoadNote(0);
            note->SetUnlocked(0);
            ASSERT_TRUE(note->SaveRecord());
        }
        CJextoThumbnailListView& list = ShowList(0);
        ui::testing::Flush();
        AnsweringBoxes boxes(c.answer);
        // Installed once the list is up, so the texts collected belong to the delete. It points to
        // a local object and is therefore taken out again before the checks and before that object
        // goes out of scope.
        ui::UseMessagePresenter(&boxes);
        const bool handled = list.OnCommand(IDC_LIST_DELETE[0]);
        ui::testing::Flush();
        ui::UseMessagePresenter(nullptr);
        EXPECT_TRUE(handled);
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(Doc().CountNotes(), c.deleted ? c.notes - 1 : c.notes);
        // Holds for the emptied list too, although its scroll bar is expected to be hidden.
        EXPECT_TRUE(list.GetScrollBar()->HasFocus());
        if (c.notes > 1) {
            // After a delete, note 1 has become record 0 and moves up into the first row.
            EXPECT_EQ(list.GetTitleButton(0)->GetCaption(), c.deleted ? Title(1) : Title(0));
        } else {
            EXPECT_TRUE(Doc().HasNoNotes());
            ExpectRowsFrom(list, 0, 0);
            EXPECT_FALSE(list.GetScrollBar()->IsVisible());
        }
    }
}

// The title and text of a row are edited on a copy of the note; when it is the current note, the
// document takes it again, so the old text is neither shown nor written back later.
TEST_F(ThumbnailListTest, TitleAndTextEditTheirRowsNoteAndTheCurrentNoteFollows)
{
    // The last case cancels the dialog, and its file must stay the same to the last byte.
    struct Case {
        const char* what;
        int button; // control of row 2 (note 1, the current note) or row 1 (note 0)
        int note;
        NoteElementTag tag;
        bool accept;
    } const cases[] = {
        {"title of the current note", IDC_LIST_TITLE[1], 1, NoteElementTag::NoteTitle, true},
        {"text of another note", IDC_LIST_TEXT[0], 0, NoteElementTag::BodyText, true},
        {"title cancelled", IDC_LIST_TITLE[1], 1, NoteElementTag::NoteTitle, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        WriteNotes(3);
        // Three notes fill the three rows exactly, so the list starts at note 0 even with note 1
        // current, and row i shows note i. The checks below rely on this when they use the note
        // number as a row.
        ShowList(1);
        // This first run is there to get the thumbnails stored. Without it the second run would
        // write them, and the cancelled case could not expect an unchanged file.
        ASSERT_TRUE(RunUntil([&] {
            auto note = Doc().GetNoteList().LoadNote(2);
            return note && note->HasThumbnail();
        }));
        Stop();
        const std::vector<char> before = FileBytes(device.NoteFile());
        CJextoThumbnailListView& shown = ShowList(1);
        ui::testing::Script script;
        // The command below does not return until the dialog closes, so the answer has to be
        // prepared beforehand. Title and text cases are both answered through this one dialog
        // type.
        script.When([] { return dynamic_cast<CBodyTextDialog*>(ui::Dialog::Running()) != nullptr; },
                    [&] {
                        auto& dialog = *dynamic_cast<CBodyTextDialog*>(ui::Dialog::Running());
                        dialog.GetControlAs<ui::EditBox>(IDC_TEXT_EDIT)->SetText("new\nwords");
                        dialog.OnCommand(c.accept ? ID_SOFTKEY_ACCEPT : ID_MENU_CANCEL);
                    });
        script.Start();
        ASSERT_TRUE(shown.OnCommand(c.button));
        // False when the dialog never came up, which the other checks would not show in the
        // cancelled case.
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(shown.GetScrollBar()->HasFocus());
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 1);
        if (c.accept) {
            // The line feed of the new text shows as one space in the caption but is stored as it
            // is.
            const std::u16string caption = c.tag == NoteElementTag::NoteTitle
                                               ? shown.GetTitleButton(c.note)->GetCaption()
                                               : shown.GetTextButton(c.note)->GetCaption();
            EXPECT_EQ(caption, u"new words");
            // The current note is always note 1: it takes the new title when that was edited and
            // keeps \"Note 1\" when note 0's text was.
            auto current = Doc().GetCurrentNote()->GetNoteString(NoteElementTag::NoteTitle);
            EXPECT_EQ(current, c.note == 1 ? u"new\nwords" : Title(1));
        }
        // The current note's thumbnail write, then the end, store what the file holds.
        ASSERT_TRUE(RunUntil([&] { return Doc().GetCurrentNote()->HasThumbnail(); }));
        Stop();
        if (c.accept) {
            NoteList notes(device.NoteFile().string());
            EXPECT_EQ(notes.LoadNote(static_cast<uint16_t>(c.note))->GetNoteString(c.tag),
                      u"new\nwords");
        } else {
            // Compares the whole file, thumbnails included, unlike the record comparisons in the
            // delete test.
            EXPECT_EQ(FileBytes(device.NoteFile()), before);
        }
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

TEST_F(ThumbnailListTest, TheAlarmButtonSetsTheAlarmOfItsRowsNoteWhichBecomesCurrent)
{
    WriteNotes(3);
    CJextoThumbnailListView& list = ShowList(0);
    ui::testing::Script script;
    // Accepts the dialog as it opens, without entering a time; its initial values must already
    // give an alarm.
    script.When([] { return dynamic_cast<CAlarmDialog*>(ui::Dialog::Running()) != nullptr; },
                [] { ui::Dialog::Running()->OnCommand(ID_SOFTKEY_ACCEPT); });
    script.Start();
    ASSERT_TRUE(list.OnCommand(IDC_LIST_ALARM[1]));
    EXPECT_TRUE(script.Done());
    // Note 0 was current before, so the button itself has to switch the document to its row's
    // note.
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 1);
    EXPECT_NE(Doc().GetCurrentNote()->GetAlarmTime(), 0u);
    EXPECT_EQ(list.GetAlarmButton(1)->GetBitmapId(), kPictureAlarm);
    EXPECT_FALSE(list.GetAlarmButton(1)->GetCaption().empty());
    // Rows 0 and 1 both started without an alarm, so this shows that only the tapped row changed.
    EXPECT_EQ(list.GetAlarmButton(0)->GetBitmapId(), kPictureNoAlarm);
    EXPECT_TRUE(list.GetScrollBar()->HasFocus());
    Stop();
    NoteList notes(device.NoteFile().string());
    EXPECT_NE(notes.LoadNote(1)->GetAlarmTime(), 0u);
    EXPECT_EQ(notes.LoadNote(0)->GetAlarmTime(), 0u);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// A tap on a row's delete icon takes the current note away: the caption shows the alarm of the
// note that is current afterwards, or none.
TEST_F(ThumbnailListTest, AfterTheListDeletesTheCurrentNoteTheCaptionFollowsTheNewOne)
{
    // The note after the deleted one takes over its record number. Deleting note 2 makes note 3
    // current, without an alarm; deleting note 1 makes note 2 current as record 1, with its alarm.
    struct Case {
        const char* what;
        int current;         // deleted too
        bool alarmAfterward; // note 2 alone has an alarm
    } const cases[] = {
        {"a note with an alarm", 2, false},
        {"the note before it", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        WriteNotes(kNotes);
        CJextoThumbnailListView& list = ShowList(c.current);
        // A due time of 0 means no alarm and is passed on as an empty optional.
        const auto captionFor = [](uint32_t due) {
            return AlarmCaption("Jexto", due ? std::optional<uint32_t>(due) : std::nullopt,
                                device::CurrentClock());
        };
        // As the note view left it.
        Frame().SetAlarmCaption(Doc().GetCurrentNote());
        // Makes sure the caption is right beforehand, so that a later match comes from the delete.
        ASSERT_EQ(Frame().Caption(), captionFor(Doc().GetCurrentNote()->GetDueTime()));
        const int row = ScrollTo(list, c.current);
        CDeleteButton& bin = *list.GetDeleteButton(row);
        ui::testing::Tap(bin.ClientToScreen(ui::testing::Centre(bin.ClientRect())));
        ASSERT_TRUE(RunUntil([&] { return Doc().CountNotes() == kNotes - 1; }));
        ui::testing::Flush();
        ASSERT_NE(Doc().GetCurrentNote(), nullptr);
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), c.current);
        const uint32_t due = Doc().GetCurrentNote()->GetDueTime();
        // Checked apart from the caption, whose expected text is built from this same value and
        // would agree with a wrong note as well.
        EXPECT_EQ(due != 0, c.alarmAfterward);
        EXPECT_EQ(Frame().Caption(), captionFor(due));
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-list-delete-caption-" +
                                    std::to_string(c.current) + ".png");
    }
}

} // namespace
