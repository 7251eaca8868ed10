/*
 * Drives NoteList against real files in a temporary folder and checks both what it returns and the
 * exact bytes it leaves on disk. Most tests write a file image with a chosen settings block and
 * records, run a few calls, then compare records or the whole file with bytes built by hand. A
 * second store on the same path, holding a bracket open, plays the other program that keeps the
 * file locked. The later tests swap the file between two operations and check that a note read
 * from the old one cannot be written into the new one.
 */
#include "Shared/NoteList.h"

#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

// Spells out the 200 bytes by hand instead of calling ToBytes, so a field that moves in
// NoteSettings fails the comparison with the file.
Bytes DefaultSettings()
{
    Bytes b(200, 0);
    // Low byte first, as the file stores it: put16(186, 15) gives 0F 00.
    auto put16 = [&](size_t at, uint16_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, static_cast<uint16_t>(v));
        put16(at + 2, static_cast<uint16_t>(v >> 16));
    };
    put16(0, 4);
    put16(6, 0xFFFF);
    put16(8, 4);
    const std::u16string name = u"Default";
    // The name starts at 106, behind the five 16-bit fields and 96 reserved bytes (10 + 96). Its
    // 33 characters take 66 bytes, so PlayTime follows at 172.
    for (size_t i = 0; i < name.size(); ++i)
        put16(106 + 2 * i, name[i]);
    put32(172, 1);
    put32(180, 10);
    b[184] = 1;
    b[185] = 1;
    put16(186, 15);
    put32(192, 2);
    return b;
}

// Bytes rise by 3 from the seed and wrap at 256: Pattern(4, 9) is 9, 12, 15, 18. Different seeds
// below 256 differ at every position, so a record read from the wrong place shows up.
Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 3);
    return b;
}

class NoteListTest : public ::testing::Test {
protected:
    // Must stay declared before the path, whose initialiser uses it.
    TempFolder folder;
    std::string path = folder.Path("notes.dat");
};

TEST_F(NoteListTest, FirstUseMakesTheDefaultPreferencesRecord)
{
    NoteList list(path);
    NoteSettings& settings = list.LoadSettings();
    EXPECT_EQ(settings, NoteSettings{});
    EXPECT_EQ(settings.AlarmSoundName(), u"Default");
    // The version word and 276 zeros fill bytes 0 to 277, the kind lies at 278, the size at 280
    // and the contents at 284, which makes 484 bytes in all.
    EXPECT_EQ(ReadFileBytes(path),
              Cat({U16(1), Repeat(0, 276), U16(4), U32(200), DefaultSettings()}));
    EXPECT_EQ(NoteSettings{}.ToBytes(),
              NoteSettings::FromBytes(NoteSettings{}.ToBytes()).ToBytes());
}

TEST_F(NoteListTest, OlderSettingsBlocksAreConvertedKeepingEveryNote)
{
    // Each entry is the contents and the capacity reserved for them, here the length plus 100
    // spare bytes.
    const std::vector<RecordSpec> notes = {{Pattern(30, 1), 130}, {Pattern(18, 2), 118}};
    struct Case {
        const char* what;
        uint16_t kind;
        size_t size;
    };
    const Case cases[] = {
        {"shorter record", 4, 150},
        {"longer record", 4, 250},
        {"another kind of the right size", 0, 200},
        {"empty block", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes stored = Pattern(c.size, 9);
        WriteFileBytes(path, NoteFileBytes(c.kind, stored, notes));
        NoteList list(path);
        NoteSettings::Bytes expected = NoteSettings{}.ToBytes();
        // Stored bytes win over the defaults as far as they reach: 150 stored bytes leave 150 to
        // 199 at their defaults, 250 lose their last 50, and an empty block gives pure defaults.
        std::copy_n(stored.begin(), std::min<size_t>(c.size, 200), expected.begin());
        // Taken before the name's last character is cleared below, because the conversion keeps
        // the stored bytes in the file as they were and only the copy in memory gets the
        // terminator.
        const Bytes expectedFile = NoteFileBytes(4, Bytes(expected.begin(), expected.end()), notes);
        expected[106 + 64] = 0; // in memory the name is always terminated
        expected[106 + 65] = 0;
        EXPECT_EQ(list.LoadSettings().ToBytes(), expected);
        EXPECT_EQ(ReadFileBytes(path), expectedFile);
        EXPECT_EQ(list.CountRecords(), 2);
        EXPECT_EQ(RecordBytes(list, 1), Pattern(18, 2));
    }
}

TEST_F(NoteListTest, ConversionInsideABracketDoesNotLeaveAStaleCurrentRecord)
{
    WriteFileBytes(
        path, NoteFileBytes(4, Pattern(150, 9), {{Pattern(30, 1), 130}, {Pattern(18, 2), 118}}));
    NoteList list(path);
    ASSERT_TRUE(list.Start());
    // Counting walks the chain and leaves record 1 cached. The conversion then moves the records
    // up by 50 bytes, and with the bracket open no reopening clears the cache, so an offset kept
    // from before would miss the record.
    EXPECT_EQ(list.CountRecords(), 2);
    list.LoadSettings();
    EXPECT_EQ(RecordBytes(list, 1), Pattern(18, 2));
    list.Stop();
}

TEST_F(NoteListTest, UnsavedChangesAreLostAtTheNextLoad)
{
    NoteList list(path);
    // The change goes into the in-memory record only; the next load reads the file again and
    // brings back 0xFFFF.
    list.LoadSettings().InkColour = 3;
    EXPECT_EQ(list.LoadSettings().InkColour, 0xFFFF);
    list.LoadSettings().InkColour = 3;
    ASSERT_TRUE(list.SaveSettings());
    EXPECT_EQ(list.LoadSettings().InkColour, 3);
}

TEST_F(NoteListTest, CreateAppendsAndLoadFindsOnlyExistingNotes)
{
    NoteList list(path);
    for (int i = 0; i < 5; ++i) {
        uint16_t index = 0xFFFF;
        ASSERT_TRUE(list.CreateNote(index));
    }
    const size_t before = ReadFileBytes(path).size();
    uint16_t index = 0xFFFF;
    auto note = list.CreateNote(index);
    ASSERT_TRUE(note);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(note->GetRecordIndex(), 5);
    EXPECT_EQ(list.CountRecords(), 6);
    const Bytes file = ReadFileBytes(path);
    // A new note adds a 12-byte record header, its 18-byte note header and 100 spare bytes.
    ASSERT_EQ(file.size(), before + 12 + 118);
    EXPECT_EQ(Bytes(file.end() - 118, file.end() - 100), DefaultNoteHeader());

    // Six notes are numbered 0 to 5, so 6 is the first number that must fail.
    EXPECT_FALSE(list.LoadNote(6));
    auto loaded = list.LoadNote(5);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsChanged()) << "loading ensures a header, which counts as a change";
}

TEST_F(NoteListTest, ANoteHeaderIsReadAsLoadingWouldGiveItAndNothingIsWritten)
{
    const Bytes header = Pattern(18, 4);
    const Bytes file =
        NoteFileBytes(4, DefaultSettings(),
                      {{Cat({header, Pattern(5000, 1)}), 5100}, {{}, 100}, {Pattern(5, 2), 105}});
    WriteFileBytes(path, file);
    NoteList list(path);
    struct Case {
        uint16_t note;
        std::optional<Bytes> header;
    } const cases[] = {
        {0, header},              // a note with a large body
        {1, DefaultNoteHeader()}, // an empty record
        {2, std::nullopt},        // too short for a header
        {3, std::nullopt},        // not there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const auto read = list.ReadNoteHeader(c.note);
        EXPECT_EQ(read ? std::optional<Bytes>(Bytes(read->begin(), read->end())) : std::nullopt,
                  c.header);
    }
    EXPECT_EQ(ReadFileBytes(path), file);
}

TEST_F(NoteListTest, EmptyRecordLoadsWithTheDefaultHeader)
{
    // One record of length 0 with room for 100 bytes: it exists, but holds no note header.
    WriteFileBytes(path, NoteFileBytes(0, {}, {{{}, 100}}));
    NoteList list(path);
    auto note = list.LoadNote(0);
    ASSERT_TRUE(note);
    EXPECT_EQ(BytesOf(*note), DefaultNoteHeader());
}

TEST_F(NoteListTest, SavingBeforeAnyLoadNeverOverwritesRecords)
{
    WriteFileBytes(path, NoteFileBytes(0, {}, {{Pattern(18, 1), 118}}));
    NoteList list(path);
    list.LoadSettings().PenTool = 1; // the user's choice, made without a successful load
    NoteList holder(path);
    ASSERT_TRUE(holder.Start());
    list.LoadSettings(); // held: nothing read
    holder.Stop();
    // This load succeeds and refreshes the in-memory record, so the choice has to be made again
    // before saving.
    list.LoadSettings().PenTool = 1;
    ASSERT_TRUE(list.SaveSettings());
    EXPECT_EQ(list.CountRecords(), 1);
    EXPECT_EQ(RecordBytes(list, 0), Pattern(18, 1));
    EXPECT_EQ(list.LoadSettings().PenTool, 1);
}

TEST_F(NoteListTest, ClosingWithoutEverReadingKeepsTheStoredPreferences)
{
    {
        NoteList first(path);
        // Differs from the default of 15, so writing defaults over the stored record would change
        // the file.
        first.LoadSettings().AlarmVolume = 7;
        ASSERT_TRUE(first.SaveSettings());
    }
    const Bytes before = ReadFileBytes(path);
    {
        NoteList list(path);
        NoteList holder(path);
        ASSERT_TRUE(holder.Start());
        list.LoadSettings();
        // Released before the close, so the file could be written again: it stays unchanged
        // because the store holds back, not because it is locked out.
        holder.Stop();
        list.SaveSettingsAndClose();
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(NoteListTest, SavingIntoAnEmptyBlockWithNotesBehindItGrowsTheBlock)
{
    WriteFileBytes(path, NoteFileBytes(0, {}, {{Pattern(18, 1), 118}, {Pattern(40, 5), 140}}));
    NoteList list(path);
    NoteList holder(path);
    ASSERT_TRUE(holder.Start());
    list.LoadSettings().AlarmVolume = 3; // held: nothing read, the block stays empty
    holder.Stop();
    ASSERT_TRUE(list.SaveSettings());

    NoteList reader(path);
    EXPECT_EQ(reader.LoadSettings().AlarmVolume, 3);
    ASSERT_EQ(reader.CountRecords(), 2);
    EXPECT_EQ(RecordBytes(reader, 0), Pattern(18, 1));
    EXPECT_EQ(RecordBytes(reader, 1), Pattern(40, 5));
    // 484 bytes up to the end of the grown block, then two records with their 12-byte headers: 12
    // + 118 and 12 + 140.
    EXPECT_EQ(ReadFileBytes(path).size(), 484u + 130 + 152);
}

TEST_F(NoteListTest, SaveRefusesABlockOfAnotherStoredSize)
{
    const Bytes before = NoteFileBytes(4, Pattern(150, 9), {{Pattern(18, 1), 118}});
    WriteFileBytes(path, before);
    NoteList list(path);
    // The stored block has 150 bytes and the record 200. Writing it without converting first would
    // run over the start of the first note.
    EXPECT_FALSE(list.SaveSettings());
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(NoteListTest, DamagedSettingsSizeLeavesTheFileUntouched)
{
    Bytes before = NoteFileBytes(4, Pattern(150, 9), {{Pattern(18, 1), 118}});
    // The size field starts at 280, low byte first; its two upper bytes are already zero.
    before[280] = 0x00;
    before[281] = 0x10; // 4096: runs past the end of the file
    WriteFileBytes(path, before);
    NoteList list(path);
    // The file ends at 284 + 150 + 130 = 564, far short of 284 + 4096, so opening it fails and
    // each call below fails with it.
    EXPECT_EQ(list.LoadSettings(), NoteSettings{});
    EXPECT_FALSE(list.SaveSettings());
    uint16_t index = 0xFFFF;
    EXPECT_FALSE(list.CreateNote(index));
    EXPECT_EQ(ReadFileBytes(path), before);
}

} // namespace

namespace {

// A note file of `count` notes, note i coloured (i + shift) % 8.
void WriteNotes(const std::string& path, int count, int shift = 0)
{
    // Without this, the notes would be appended to those of an earlier round.
    std::filesystem::remove(path);
    NoteList list(path);
    list.LoadSettings();
    for (int i = 0; i < count; ++i) {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        ASSERT_TRUE(note);
        note->SetColour(static_cast<uint16_t>((i + shift) % 8));
        ASSERT_TRUE(note->SaveRecord());
    }
    list.CloseFile();
}

TEST_F(NoteListTest, AFileReplacedBetweenOperationsGetsNothingThatWasReadFromTheOldOne)
{
    const std::string other = folder.Path("other.jxn");
    // Shifted by one so that the same number has another colour in each file: note 5 has 5 here
    // without the shift and 6 with it.
    WriteNotes(other, 10, 1);
    const Bytes otherBytes = ReadFileBytes(other);
    struct Case {
        const char* what;
        std::function<void()> replace;
        Bytes inPlace; // what the file holds afterwards
    } const cases[] = {
        {"moved over it", [&] { std::filesystem::rename(other, path); }, otherBytes},
        {"copied in place",
         [&] {
             std::filesystem::copy_file(other, path,
                                        std::filesystem::copy_options::overwrite_existing);
         },
         otherBytes},
        {"cut to nothing", [&] { std::filesystem::resize_file(path, 0); }, Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteNotes(path, 30);
        // Written anew each round because the rename takes the file away; the same arguments give
        // the same bytes as the copy read above.
        WriteNotes(other, 10, 1);
        NoteList list(path);
        list.LoadSettings();
        auto note = list.LoadNote(5);
        ASSERT_TRUE(note);
        note->SetColour(3);
        c.replace();
        const Bytes before = ReadFileBytes(path);
        ASSERT_EQ(before, c.inPlace);

        // Saving reopens the file, finds that the records read earlier no longer match their
        // fingerprints and starts a new generation. The note still carries the old one, so the
        // write is refused.
        EXPECT_FALSE(note->SaveRecord());
        EXPECT_EQ(list.Problem().kind, StoreProblem::Kind::Replaced);
        EXPECT_FALSE(list.DeleteRecord(5, note->Generation()));
        list.LoadSettings().InkColour = 6;
        EXPECT_TRUE(list.SaveSettings()) << "preferences read from the file in place";
        list.LoadSettings();
        // The emptied file grows to a header and a settings block, 284 + 200 bytes; the other file
        // already has its block and keeps its size.
        EXPECT_EQ(ReadFileBytes(path).size(), std::max<size_t>(before.size(), 484));

        // The note's own change is kept behind the notes of the file in place.
        EXPECT_TRUE(note->HasOwnChanges());
        Note kept;
        uint16_t index = StoreRecord::kNoRecord;
        ASSERT_TRUE(list.AppendRecord(index, note->GetRecordKind(), note->Bytes(), kept));
        // The append goes behind the ten notes of the other file, or becomes the first record of
        // the emptied one.
        EXPECT_EQ(index, c.inPlace.empty() ? 0 : 10);
        EXPECT_TRUE(kept.SaveRecord());
        list.CloseFile();
        NoteList reread(path);
        EXPECT_EQ(reread.CountRecords(), index + 1);
        EXPECT_EQ(reread.LoadNote(index)->GetColour(), 3);
        if (!c.inPlace.empty()) {
            EXPECT_EQ(reread.LoadNote(5)->GetColour(), 6) << "the other file's note 5 is kept";
        }
    }
}

TEST_F(NoteListTest, ItsOwnWritesThroughAnotherCopyOfARecordAreNotTakenForAnotherFile)
{
    WriteNotes(path, 3);
    NoteList list(path);
    auto shown = list.LoadNote(1);
    auto other = list.LoadNote(1);
    ASSERT_TRUE(shown && other);
    other->SetAlarmTime(1800000000);
    // The store replaces its fingerprint of record 1 with that of the new bytes, so the next
    // opening still recognises the file and the first copy stays valid.
    ASSERT_TRUE(other->SaveRecord());
    shown->SetColour(6);
    EXPECT_TRUE(shown->SaveRecord());
    EXPECT_FALSE(shown->HasOwnChanges());
    EXPECT_EQ(list.LoadNote(1)->GetColour(), 6);

    // Another program that writes the very bytes this store knows leaves it the same file.
    const Bytes bytes = ReadFileBytes(path);
    // Removing and rewriting makes a new file, so its identity alone may not match; the store then
    // compares the contents it knows, finds them equal and keeps its generation.
    std::filesystem::remove(path);
    WriteFileBytes(path, bytes);
    shown->SetColour(7);
    EXPECT_TRUE(shown->SaveRecord());
}

} // namespace
