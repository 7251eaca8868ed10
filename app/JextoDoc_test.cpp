/*
 * Runs the document against a fake host and real note files in a temporary folder. Most tests
 * first write a file with MakeNotes, then build a document on it, give commands and read the
 * result back through the document or a fresh NoteList. No view is attached, so the hints the
 * document sends reach nobody and only its own work is checked.
 */
#include "JextoDoc.h"

#include "VoiceScratchFile.h"

#include "Note.h"
#include "StoreTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The fields are public so that a test can set the answers, some of them before the document
// exists, because its constructor already resets the current note and may ask for them. Broadcasts
// are collected in order rather than sent.
class FakeHost : public DocumentHost {
public:
    explicit FakeHost(const TempFolder& folder)
        : notePath(folder.Path("Notes.jxn")), voice(folder.Path("TempNote.wav"))
    {
    }
    std::string GetNoteFilePath() override { return notePath; }
    VoiceScratchFile& GetVoiceScratchFile() override { return voice; }
    bool IsOpenedWithIndex() const override { return openedWithIndex; }
    uint32_t ReadNextAlarmId() override { return nextAlarmId; }
    int GetLogPixelsX() override { return dpi; }
    void BroadcastShowNoteView(uint32_t wParam) override { showNoteView.push_back(wParam); }

    std::string notePath;
    VoiceScratchFile voice;
    bool openedWithIndex = false;
    uint32_t nextAlarmId = 0;
    int dpi = 96;
    std::vector<uint32_t> showNoteView;
};

// A note file with `count` notes, note i coloured i % 8.
void MakeNotes(const std::string& path, int count)
{
    NoteList list(path);
    for (int i = 0; i < count; ++i) {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        ASSERT_TRUE(note);
        note->SetColour(static_cast<uint16_t>(i % 8));
        ASSERT_TRUE(note->SaveRecord());
    }
    list.SaveSettingsAndClose();
}

class JextoDocTest : public ::testing::Test {
protected:
    // Declared before the host, which builds its paths from it, and so destroyed after it.
    TempFolder folder;
    FakeHost host{folder};
};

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
        // Each case starts from no file, or the notes of the case before would add to its count.
        std::filesystem::remove(host.notePath);
        MakeNotes(host.notePath, c.notes);
        CJextoDoc doc(host);
        // Any value but 0 would do: it shows that the reset, not the constructor, put the mode
        // back to 0.
        doc.SetBitmapMode(7);
        doc.ResetCurrentNote(c.asked);
        EXPECT_EQ(doc.HasNoNotes(), c.current < 0);
        EXPECT_EQ(doc.GetBitmapMode(), 0u);
        Note* note = doc.GetCurrentNote();
        if (c.current < 0) {
            EXPECT_EQ(note, nullptr);
        } else {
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
    // Two entries, one from the reset in the constructor and one from the call above. Each 1 is
    // the host's alarm id, not the number of the note asked for.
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
    // Changed in memory only. MakeNotes gave note 0 colour 0, so reading 5 back below would mean
    // the reset had let the old note write itself.
    note->SetColour(5);
    doc.ResetCurrentNote(2);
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
    // FreeCurrentNote makes no save call of its own, so the 6 read back below, where MakeNotes
    // stored 0, comes from the note writing itself as it goes.
    doc.FreeCurrentNote();
    EXPECT_FALSE(doc.IsNoteChanged());
    EXPECT_EQ(doc.GetNoteList().LoadNote(0)->GetColour(), 6);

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
        CJextoDoc doc(host);
        Note* note = doc.GetCurrentNote();
        note->SetColour(2);
        note->SetAlarmTime(1700000000);
        note->SetNoteString(NoteElementTag::NoteTitle, std::u16string_view(u"Shopping"));
        // Stored first, so the alarm and title are on file and clearing has to take them out
        // there, not just in memory.
        note->SaveRecord();
        // Only the file's existence matters here. The temporary stream closes at the end of the
        // statement, before the clear removes the file.
        std::ofstream(host.voice.Path()) << "RIFF";
        doc.ClearCurrentNote();
        EXPECT_FALSE(std::filesystem::exists(host.voice.Path()));
        EXPECT_FALSE(doc.IsNoteChanged());
    }
    // The inner block has ended the document by now, so this list reads what was left on file.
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
    // A folder stands where the scratch recording would be. It is empty, so a removal that also
    // took empty folders would delete it and fail the test.
    std::filesystem::create_directory(host.voice.Path());
    doc.ClearCurrentNote();
    EXPECT_TRUE(std::filesystem::is_directory(host.voice.Path()));
}

TEST_F(JextoDocTest, WithoutNotesTheCurrentNoteCommandsDoNothing)
{
    // No notes were made, so each command finds no current note and has to return early. The count
    // of 0 at the end shows that none of them created one.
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
    // Twice the fake's usual 96. The host is asked on each GetPenWidth call, so the widths in the
    // table hold for 192 only.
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
    // Opened while the document is still alive, so the values must have been written by the
    // setters themselves and not on closing. Tool 4 is expected because the loop above set it
    // last.
    NoteList list(host.notePath);
    EXPECT_EQ(list.LoadSettings().InkColour, 7);
    EXPECT_EQ(list.LoadSettings().PenTool, 4);
}

} // namespace
