/*
 * Runs CJextoDoc against real note files in a temporary folder and checks which note is current,
 * what reaches the file and what the user is told. FakeHost answers the document's questions from
 * plain fields, which a test sets before the call that needs them. MakeNotes gives the notes
 * predictable colours, so a colour read back shows which note, and which file, it came from.
 * RecordingBoxes stands in for the message boxes during each test, so texts are compared instead
 * of shown. Many tests open a second NoteList on the same path, either to read back what was
 * stored or, once started, to keep the document away from the file.
 */
#include "app/document/JextoDoc.h"

#include "app/core/VoiceScratchFile.h"

#include "Shared/FaultyFileSystem.h"
#include "Shared/Note.h"
#include "app/document/NoteFileMessages.h"
#include "Shared/StoreTesting.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

namespace {

// The fields are public so that a test can change an answer, or read what was recorded, while a
// document is using the host.
class FakeHost : public DocumentHost {
public:
    explicit FakeHost(const TempFolder& folder)
        : notePath(folder.Path("Notes.jxn")), voice(folder.Path("TempNote.wav"))
    {
    }
    std::string GetNoteFilePath() override { return notePath; }
    std::u16string GetNoteFileDevicePath() override { return u"\\My Documents\\Notes.jxn"; }
    // Null stands for the real file system; a test that wants faults sets `files` first.
    StoreFileSystem& GetNoteFileSystem() override { return files ? *files : PosixFileSystem(); }
    VoiceScratchFile& GetVoiceScratchFile() override { return voice; }
    bool IsOpenedWithIndex() const override { return openedWithIndex; }
    uint32_t ReadNextAlarmId() override { return nextAlarmId; }
    int GetLogPixelsX() override { return dpi; }
    // Nothing is sent. One element is kept per call, in order, so a test can check the number of
    // requests as well as their values.
    void BroadcastShowNoteView(uint32_t wParam) override { showNoteView.push_back(wParam); }

    std::string notePath;
    // Not owned: the test that sets it keeps the object alive for as long as a document may use
    // it.
    StoreFileSystem* files = nullptr;
    VoiceScratchFile voice;
    bool openedWithIndex = false;
    uint32_t nextAlarmId = 0;
    int dpi = 96;
    std::vector<uint32_t> showNoteView;
};

// A note file with `count` notes, note i coloured (i + shift) % 8.
void MakeNotes(const std::string& path, int count, StoreFileSystem& files = PosixFileSystem(),
               int shift = 0)
{
    NoteList list(path, files);
    for (int i = 0; i < count; ++i) {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        // A fatal assertion leaves only this function, not the calling test, and needs a function
        // returning void. After a failure the test would go on with fewer notes than it asked for.
        ASSERT_TRUE(note);
        // With shift 0, note 6 gets colour 6; with shift 1 it gets 7, and with shift 2 it gets 8 %
        // 8 = 0. The shift therefore tells apart files that hold the same number of notes.
        note->SetColour(static_cast<uint16_t>((i + shift) % 8));
        ASSERT_TRUE(note->SaveRecord());
    }
    list.SaveSettingsAndClose();
}

// The texts of the message boxes shown, answered with OK.
class RecordingBoxes : public device::MessagePresenter {
public:
    device::MessageAnswer Show(const device::MessageRequest& request) override
    {
        // Kept as UTF-8 so that it compares directly with the std::string texts from
        // NoteFileMessages.
        texts.push_back(device::ToUtf8(request.text));
        return device::MessageAnswer::Ok;
    }
    // Hands over the texts and leaves the list empty, so each call returns only the boxes shown
    // since the call before.
    std::vector<std::string> Take() { return std::exchange(texts, {}); }
    std::vector<std::string> texts;
};

class JextoDocTest : public ::testing::Test {
protected:
    // The presenter is set for the whole program and not per document, so each test installs its
    // own and TearDown takes it out again while `boxes` still exists.
    void SetUp() override { ui::UseMessagePresenter(&boxes); }
    void TearDown() override { ui::UseMessagePresenter(nullptr); }

    TempFolder folder;
    // Built from `folder`, which must therefore stay declared above it.
    FakeHost host{folder};
    RecordingBoxes boxes;
};

// Notes are numbered from 0, so in a file of 3 the highest is 2: asking for 3 or for -2 falls back
// to note 0, while asking for 2 gives note 2. In an empty file no number gives a note.
TEST_F(JextoDocTest, ResetChoosesTheNoteOrNoteZeroAndNoneInAnEmptyFile)
{
    struct Case {
        int notes;
        int asked;
        int current; // -1: none
    } const cases[] = {
        {5, 3, 3}, {3, 3, 0}, {3, -2, 0}, {3, 2, 2}, {0, 0, -1}, {0, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notes << " notes, note " << c.asked);
        // Each case starts without a file, so that its number of notes is exactly the one in the
        // table.
        std::filesystem::remove(host.notePath);
        MakeNotes(host.notePath, c.notes);
        CJextoDoc doc(host);
        // Any value but 0 would do: the 0 expected below then has to come from the reset.
        doc.SetBitmapMode(7);
        doc.ResetCurrentNote(c.asked);
        EXPECT_EQ(doc.HasNoNotes(), c.current < 0);
        EXPECT_EQ(doc.GetBitmapMode(), 0u);
        Note* note = doc.GetCurrentNote();
        if (c.current < 0) {
            EXPECT_EQ(note, nullptr);
        } else {
            // Fatal, because the next line dereferences the pointer.
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->GetRecordIndex(), c.current);
        }
    }
}

TEST_F(JextoDocTest, AnIndexStartAsksForTheNoteViewOnEachResetWithNotes)
{
    MakeNotes(host.notePath, 2);
    host.openedWithIndex = true;
    host.nextAlarmId = 1;
    CJextoDoc doc(host);
    doc.ResetCurrentNote(1);
    // The test resets only once, yet two requests are expected: at one request per reset, the
    // other belongs to the construction of the document.
    EXPECT_EQ(host.showNoteView, (std::vector<uint32_t>{1, 1}));
}

TEST_F(JextoDocTest, ResetLetsTheOldNoteGoUnwritten)
{
    // The callers reset after deleting the current note's record: writing it back then would
    // overwrite the note that took its number.
    MakeNotes(host.notePath, 3);
    CJextoDoc doc(host);
    Note* note = doc.GetCurrentNote();
    ASSERT_NE(note, nullptr);
    // Changed in memory only. MakeNotes stored note 0 with colour 0, so reading 0 back below shows
    // that the 5 never reached the file.
    note->SetColour(5);
    doc.ResetCurrentNote(2);
    // The reset may have ended the life of the object behind `note`, so the check loads record 0
    // afresh and does not use that pointer again.
    auto reread = doc.GetNoteList().LoadNote(0);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->GetColour(), 0);
}

TEST_F(JextoDocTest, FreeingWritesAChangedNoteAndSettingClearsTheChangedFlag)
{
    MakeNotes(host.notePath, 2);
    CJextoDoc doc(host);
    doc.GetCurrentNote()->SetColour(6);
    doc.SetNoteChanged(true);
    doc.FreeCurrentNote();
    EXPECT_FALSE(doc.IsNoteChanged());
    // The file held colour 0 before, so the 6 can only have been written by freeing the note.
    EXPECT_EQ(doc.GetNoteList().LoadNote(0)->GetColour(), 6);

    // Raised again by hand, so that the false below is the work of SetCurrentNote and not left
    // over from FreeCurrentNote.
    doc.SetNoteChanged(true);
    doc.SetCurrentNote(doc.GetNoteList().LoadNote(1));
    EXPECT_FALSE(doc.IsNoteChanged());
    EXPECT_EQ(doc.GetCurrentNote()->GetRecordIndex(), 1);
    doc.SetCurrentNote(nullptr);
    EXPECT_EQ(doc.GetBitmapMode(), 0u);
    // With none current, the next use loads note 0.
    EXPECT_EQ(doc.GetCurrentNote()->GetRecordIndex(), 0);
}

TEST_F(JextoDocTest, ClearKeepsOnlyTheColourAndRemovesTheScratchFile)
{
    MakeNotes(host.notePath, 3);
    {
        // The document is gone before the file is read again, so the checks after this block see
        // what was stored and not what was in memory.
        CJextoDoc doc(host);
        Note* note = doc.GetCurrentNote();
        note->SetColour(2);
        note->SetAlarmTime(1700000000);
        note->SetNoteString(NoteElementTag::NoteTitle, std::u16string_view(u"Shopping"));
        // Puts the title and the alarm into the file first; otherwise the clearing would have
        // nothing stored to remove.
        note->SaveRecord();
        // The temporary stream is closed at the end of this statement, so a finished regular file
        // lies at the path when the note is cleared.
        std::ofstream(host.voice.Path()) << "RIFF";
        doc.ClearCurrentNote();
        EXPECT_FALSE(std::filesystem::exists(host.voice.Path()));
        EXPECT_FALSE(doc.IsNoteChanged());
    }
    NoteList list(host.notePath);
    auto note = list.LoadNote(0);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->GetColour(), 2);
    EXPECT_EQ(note->GetAlarmTime(), 0u);
    EXPECT_FALSE(note->GetNoteString(NoteElementTag::NoteTitle));
}

TEST_F(JextoDocTest, ClearLeavesAnythingButARegularFileAlone)
{
    MakeNotes(host.notePath, 1);
    CJextoDoc doc(host);
    // An empty directory is the telling case: std::filesystem::remove would delete it, so this
    // catches a clear that removes whatever lies at the path.
    std::filesystem::create_directory(host.voice.Path());
    doc.ClearCurrentNote();
    EXPECT_TRUE(std::filesystem::is_directory(host.voice.Path()));
}

TEST_F(JextoDocTest, WithoutNotesTheCurrentNoteCommandsDoNothing)
{
    // No note file was laid down, so the document starts with an empty one. The count at the end
    // shows that none of the commands made a note as a side effect.
    CJextoDoc doc(host);
    EXPECT_TRUE(doc.HasNoNotes());
    doc.ClearCurrentNote();
    doc.SaveCurrentNote();
    doc.FreeCurrentNote();
    EXPECT_EQ(doc.GetCurrentNote(), nullptr);
    EXPECT_EQ(doc.GetNoteList().CountRecords(), 0);
}

TEST_F(JextoDocTest, PenPreferencesAreStoredAndThePenWidthIsScaled)
{
    MakeNotes(host.notePath, 1);
    // Twice the 96 that FakeHost starts with, so a width that was not scaled would not match. Tool
    // 2, for example, must give 38, which is 2 * 19.
    host.dpi = 192;
    struct Case {
        uint16_t tool;
        int width;
    } const cases[] = {{0, 2}, {1, 10}, {2, 38}, {3, 2}, {4, 6}};
    CJextoDoc doc(host);
    for (const Case& c : cases) {
        doc.SetPenTool(c.tool);
        EXPECT_EQ(doc.GetPenWidth(), c.width) << "tool " << c.tool;
    }
    doc.SetInkColour(7);
    // A second list reads the file while the document is still open, so both preferences must have
    // been stored when they were set and not only at the end.
    NoteList list(host.notePath);
    EXPECT_EQ(list.LoadSettings().InkColour, 7);
    // 4 is the last tool the loop chose; storing the ink colour afterwards must not disturb it.
    EXPECT_EQ(list.LoadSettings().PenTool, 4);
}

TEST_F(JextoDocTest, ANoteFileThatCannotBeReadAtTheStartIsNamedAndLeftAsItIs)
{
    using Kind = StoreProblem::Kind;
    // Lives outside the cases because the first one fills it from its lambda and the file must
    // stay held until the document has been tried.
    std::unique_ptr<NoteList> holder;
    struct Case {
        const char* what;
        std::function<void()> lay;
        Kind kind;
        const char* reason;
    } const cases[] = {
        {"held by another program",
         [&] {
             MakeNotes(host.notePath, 2);
             holder = std::make_unique<NoteList>(host.notePath);
             holder->Start();
         },
         Kind::CannotOpen, "another program is using it"},
        {"random bytes", [&] { WriteFileBytes(host.notePath, Repeat(0x9D, 5000)); },
         Kind::NotANoteFile, "it is not a note file, or its beginning is damaged"},
        {"another version",
         [&] {
             WriteFileBytes(host.notePath, Cat({U16(2), Repeat(0, 300)}));
         },
         Kind::NotANoteFile, "it is not a note file, or its beginning is damaged"},
        {"a folder in its place", [&] { std::filesystem::create_directory(host.notePath); },
         Kind::CannotOpen, "a folder has its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all, since a case can leave a folder at this path as well as a file.
        std::filesystem::remove_all(host.notePath);
        c.lay();
        const bool isFile = std::filesystem::is_regular_file(host.notePath);
        const Bytes before = isFile ? ReadFileBytes(host.notePath) : Bytes{};
        {
            // The block ends the document before the bytes are compared, so a write made while it
            // is destroyed would be noticed too.
            CJextoDoc doc(host);
            const auto problem = doc.UnreadableAtStart();
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->kind, c.kind);
            EXPECT_EQ(CannotReadNoteFileText(host.GetNoteFileDevicePath(), *problem),
                      std::string("The note file \\My Documents\\Notes.jxn cannot be read: ") +
                          c.reason +
                          ". It was left as it is, and Jexto ends now. Start Jexto again once the "
                          "file can be read.");
        }
        // Lets go of the file only after the document is gone, and before the next case lays down
        // its own. In the cases without a holder this does nothing.
        holder.reset();
        if (isFile) {
            EXPECT_EQ(ReadFileBytes(host.notePath), before) << "nothing was written";
        }
    }

    std::filesystem::remove_all(host.notePath);
    CJextoDoc doc(host);
    EXPECT_FALSE(doc.UnreadableAtStart()) << "a missing file is made on first use";
    EXPECT_TRUE(std::filesystem::exists(host.notePath));
    // Nothing was taken from `boxes` before this point, so the check covers the unreadable cases
    // above as well as the missing file.
    EXPECT_EQ(boxes.Take(), std::vector<std::string>{})
        << "the document leaves the telling to the start";
}

TEST_F(JextoDocTest, DamageBehindTheNotesIsFoundAtTheStartAndKept)
{
    MakeNotes(host.notePath, 5);
    Bytes file = ReadFileBytes(host.notePath);
    // 300 bytes over the middle of the file, from note 2's header on (notes of 12 + 118 bytes).
    const size_t firstNote = 284 + (file[280] | file[281] << 8);
    const size_t middle = firstNote + 2 * 130;
    // Five notes take 650 bytes. The damage covers bytes 260 to 559 of them: notes 2 and 3 whole
    // and the first 40 bytes of note 4. It must end inside the file, so that overwriting does not
    // run past the buffer.
    ASSERT_LT(middle + 300, file.size());
    std::fill_n(file.begin() + static_cast<long>(middle), 300, 0xEE);
    WriteFileBytes(host.notePath, file);
    // Everything from the damage to the end of the file, including the untouched rest of note 4.
    const Bytes damaged(file.begin() + static_cast<long>(middle), file.end());
    {
        CJextoDoc doc(host);
        EXPECT_EQ(doc.NotesBeforeDamage(), std::optional<uint16_t>(2));
        EXPECT_EQ(doc.CountNotes(), 2);
        uint16_t index = StoreRecord::kNoRecord;
        auto created = doc.GetNoteList().CreateNote(index);
        ASSERT_TRUE(created);
        // Notes 0 and 1 were readable, so the new note takes the next number, 2, as if the file
        // ended there.
        EXPECT_EQ(index, 2);
    }
    const Bytes after = ReadFileBytes(host.notePath);
    // Compared from the end, because the new note has pushed the damaged part further back.
    EXPECT_EQ(Bytes(after.end() - static_cast<long>(damaged.size()), after.end()), damaged)
        << "the damaged part stays behind the new note";
    EXPECT_EQ(DamagedNoteFileText(u"\\Notes.jxn", 2),
              "The note file \\Notes.jxn is damaged. The notes after note 2 could not be read; "
              "they are kept in the "
              "file as they are, and new notes are added before them.");

    MakeNotes(folder.Path("sound.jxn"), 3);
    host.notePath = folder.Path("sound.jxn");
    CJextoDoc sound(host);
    EXPECT_FALSE(sound.NotesBeforeDamage());
}

TEST_F(JextoDocTest, ANoteThatCannotBeStoredStaysCurrentIsToldAtEachFailureAndIsStoredLater)
{
    MakeNotes(host.notePath, 3);
    CJextoDoc doc(host);
    Note* note = doc.GetCurrentNote();
    ASSERT_NE(note, nullptr);
    note->SetColour(6);
    doc.SetNoteChanged(true);

    // Started only after the document has loaded note 0. The document does not hold the file
    // between uses, so the second list can take it and the stores that follow fail.
    auto holder = std::make_unique<NoteList>(host.notePath);
    ASSERT_TRUE(holder->Start());
    EXPECT_FALSE(doc.SaveCurrentNote());
    EXPECT_FALSE(doc.SwitchCurrentNote(1));
    EXPECT_FALSE(doc.FreeCurrentNote());
    EXPECT_EQ(doc.GetCurrentNote(), note) << "the note stays current";
    EXPECT_TRUE(doc.IsNoteChanged());
    EXPECT_EQ(note->GetColour(), 6);
    EXPECT_EQ(doc.CountNotes(), 3) << "a failed read is not an empty file";
    EXPECT_FALSE(doc.HasNoNotes());
    const std::string held = CannotStoreNoteText(
        host.GetNoteFileDevicePath(),
        {StoreProblem::Kind::CannotOpen, std::make_error_code(std::errc::device_or_resource_busy)});
    // One box each for saving, switching and freeing. Switching stops at the failed store, and the
    // two questions about the number of notes add no box.
    EXPECT_EQ(boxes.Take(), std::vector<std::string>(3, held)) << "said at each store that failed";

    holder.reset();
    EXPECT_TRUE(doc.SwitchCurrentNote(1));
    EXPECT_EQ(doc.GetCurrentNote()->GetRecordIndex(), 1);
    EXPECT_EQ(doc.GetNoteList().LoadNote(0)->GetColour(), 6)
        << "stored at the next store that could write";

    // A new failure after one that worked is told again.
    doc.GetCurrentNote()->SetColour(2);
    holder = std::make_unique<NoteList>(host.notePath);
    ASSERT_TRUE(holder->Start());
    EXPECT_FALSE(doc.SaveCurrentNote());
    EXPECT_EQ(boxes.Take().size(), 1u);
}

TEST_F(JextoDocTest, ANoteFileThatCannotBeReadKeepsTheNoteShownAndIsToldEachTime)
{
    MakeNotes(host.notePath, 3);
    CJextoDoc doc(host);
    ASSERT_TRUE(doc.SwitchCurrentNote(2));
    doc.SaveCurrentNote(); // nothing left to store: only the read fails below
    NoteList holder(host.notePath);
    ASSERT_TRUE(holder.Start());
    EXPECT_FALSE(doc.SwitchCurrentNote(0));
    EXPECT_FALSE(doc.SwitchCurrentNote(1));
    EXPECT_EQ(doc.GetCurrentNote()->GetRecordIndex(), 2);
    EXPECT_EQ(doc.CountNotes(), 3);
    const auto told = boxes.Take();
    // Fatal, because front() and back() must not be called on an empty vector.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), told.front());
    EXPECT_EQ(
        told.front(),
        "The note file \\My Documents\\Notes.jxn cannot be read just now: another program is using "
        "it. Nothing was lost: the note on the screen stays, and the other notes stay in the "
        "file.");
    holder.Stop();
    // True although the file has only notes 0 to 2: the result tells whether the file could be
    // used, not whether the note was found.
    EXPECT_TRUE(doc.SwitchCurrentNote(7)) << "a note that is not there, with a file that reads";
    EXPECT_EQ(doc.GetCurrentNote()->GetRecordIndex(), 0)
        << "none current: the next use loads note 0";
}

TEST_F(JextoDocTest, OnAFullDiskEveryStoreThatFailsSaysTheDiskIsFull)
{
    // Declared before the document, so it is destroyed after it and a last write still finds it.
    FaultyFileSystem files;
    host.files = &files;
    MakeNotes(host.notePath, 3, files);
    CJextoDoc doc(host);
    ASSERT_TRUE(doc.SwitchCurrentNote(1));
    files.SetFull(true);
    const std::string full =
        "Your note could not be stored. The note file \\My Documents\\Notes.jxn "
        "cannot be written: the disk is full. Nothing was lost: the note "
        "stays on the screen and is stored as soon as the file can be "
        "written again.";
    for (int store = 0; store < 2; ++store) {
        // Each round changes the colour, 5 and then 6, so that there is something to store; an
        // unchanged note would not meet the full disk.
        doc.GetCurrentNote()->SetColour(static_cast<uint16_t>(5 + store));
        EXPECT_FALSE(doc.SwitchCurrentNote(2));
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{full}) << "store " << store;
    }
    EXPECT_EQ(doc.GetCurrentNote()->GetRecordIndex(), 1);

    EXPECT_EQ(doc.CreateNote(), nullptr);
    // Only the failed creation is told here, although note 1 still has a colour waiting to be
    // stored.
    EXPECT_EQ(boxes.Take(), std::vector<std::string>{
                                "A new note could not be made. The note file \\My "
                                "Documents\\Notes.jxn cannot be written: the disk is full. The "
                                "note on the screen stays as it was."});
    EXPECT_EQ(doc.CountNotes(), 3);

    files.SetFull(false);
    EXPECT_TRUE(doc.SwitchCurrentNote(2));
    // Note 1 was made with colour 1; the 6 is the second of the two changes that could not be
    // stored above.
    EXPECT_EQ(doc.GetNoteList().LoadNote(1)->GetColour(), 6) << "stored once the disk has room";
    EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
}

TEST_F(JextoDocTest, ANoteFileReplacedUnderTheCurrentNoteKeepsOnlyItsOwnChangesAsANewNote)
{
    const std::string other = folder.Path("Other.jxn");
    const std::string said = "The note file \\My Documents\\Notes.jxn was replaced or changed by "
                             "another program while Jexto was running, so Jexto wrote nothing "
                             "into it. ";
    MakeNotes(host.notePath, 30);
    CJextoDoc doc(host);
    ASSERT_TRUE(doc.SwitchCurrentNote(5));
    Note* note = doc.GetCurrentNote();
    note->SetColour(3);
    // Fewer notes than the 30 of the first file, and colours shifted by one, so both the count and
    // the colours show which file is being read.
    MakeNotes(other, 10, PosixFileSystem(), 1);
    const Bytes otherBytes = ReadFileBytes(other);
    // Puts a different file at the path while the document still has note 5 of the old one in
    // memory.
    std::filesystem::rename(other, host.notePath);

    ASSERT_TRUE(doc.SwitchCurrentNote(6));
    EXPECT_EQ(boxes.Take(),
              std::vector<std::string>{said + "Your note was added to the end of that "
                                              "file as a new note, so nothing was "
                                              "lost."});
    NoteList list(host.notePath);
    // The 10 notes of the file in place and the changed note, which therefore has number 10.
    ASSERT_EQ(list.CountRecords(), 11);
    const Bytes inPlace = ReadFileBytes(host.notePath);
    ASSERT_GE(inPlace.size(), otherBytes.size());
    EXPECT_EQ(Bytes(inPlace.begin(), inPlace.begin() + static_cast<long>(otherBytes.size())),
              otherBytes)
        << "the other file's notes are as they were";
    EXPECT_EQ(list.LoadNote(10)->GetColour(), 3);
    EXPECT_EQ(doc.GetCurrentNote()->GetRecordIndex(), 6);
    // In this file note 6 has colour (6 + 1) % 8 = 7; in the one it replaced it had 6.
    EXPECT_EQ(doc.GetCurrentNote()->GetColour(), 7) << "the note of the file in place";

    // A note without changes of its own is let go: the file in place is what is shown next.
    doc.SaveCurrentNote();
    MakeNotes(other, 10, PosixFileSystem(), 2);
    std::filesystem::rename(other, host.notePath);
    // Sets the colour it already has, 7, so the note still matches what was read and there is
    // nothing to add to the new file.
    doc.GetCurrentNote()->SetColour(doc.GetCurrentNote()->GetColour());
    EXPECT_TRUE(doc.SaveCurrentNote());
    EXPECT_EQ(boxes.Take(),
              std::vector<std::string>{said + "Your note had no changes of its own, so nothing "
                                              "was lost; Jexto now shows the notes of the file in "
                                              "its place."});
    EXPECT_EQ(doc.GetCurrentNote()->GetColour(), 0) << "note 6 of the file in place";
    // Still 10: a note without changes must not be added, as the one above was.
    EXPECT_EQ(NoteList(host.notePath).CountRecords(), 10);
}

} // namespace
