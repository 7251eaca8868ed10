/*
 * Checks RecordStore against exact file bytes: a test lays out a file, runs store calls on it and
 * compares both the results and the bytes left behind. The layout expected here is a 284-byte
 * settings head, an optional settings block, then a chain of records, each a 12-byte header
 * (marker 1, length, capacity, kind) followed by its capacity. Record calls work without Start and
 * Stop, while the gap calls are made inside such a bracket. Tests of failing writes put a
 * FaultyFileSystem under the store; the others use real files in a temporary folder.
 */
#include "Shared/RecordStore.h"

#include "Shared/FaultyFileSystem.h"
#include "Shared/Note.h"
#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

// As an index this lies past the last record in these tests, so an insertion appends and puts the
// real number in the caller's variable. A refused insertion leaves the value as it was.
constexpr uint16_t kAppend = 0xFFFF;

// The smallest complete file: version 1 in two bytes and 282 zeros, 284 bytes in all. With no
// settings block the first record header therefore starts at offset 284, the number used
// throughout these tests.
Bytes NewFile()
{
    return Cat({U16(1), Repeat(0, 282)});
}

// Gives each test a folder of its own. The path is only a name at first: a test that needs
// existing contents must write them before the store opens the file.
class RecordStoreTest : public ::testing::Test {
protected:
    // Must stay declared before the path, whose initializer calls it; members are initialized in
    // declaration order.
    TempFolder folder;
    std::string path = folder.Path("notes.dat");
};

TEST_F(RecordStoreTest, FirstStartLaysOutAnEmptyFile)
{
    // A file too short for the head counts as new: the last case has 2 + 279 = 281 bytes, three
    // short of 284, and is laid out afresh instead of being refused.
    struct Case {
        const char* what;
        bool exists;
        Bytes before;
    };
    const Case cases[] = {
        {"missing file", false, {}},
        {"empty file", true, {}},
        {"file ending inside the settings head", true, Cat({U16(1), Repeat(0, 279)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left, so that the missing-file case really starts without
        // a file.
        std::remove(path.c_str());
        if (c.exists)
            WriteFileBytes(path, c.before);
        RecordStore store(path);
        ASSERT_TRUE(store.Start());
        EXPECT_EQ(store.CountRecords(), 0);
        store.Stop();
        EXPECT_EQ(ReadFileBytes(path), NewFile());
    }
}

TEST_F(RecordStoreTest, FileOfAnotherVersionIsNeverChanged)
{
    // Apart from its version number 2, this is a well-formed file with one record of capacity 100.
    // The version alone must therefore cause each refusal, and the record must not be counted.
    const Bytes before =
        Cat({U16(2), Repeat(0, 282), U16(1), U32(0), U32(100), U16(0), Repeat(0, 100)});
    WriteFileBytes(path, before);
    RecordStore store(path);
    Note record;
    uint16_t index = kAppend;
    EXPECT_FALSE(store.Start());
    EXPECT_EQ(store.CountRecords(), 0);
    EXPECT_FALSE(store.InsertRecord(index, 18, record));
    EXPECT_FALSE(store.WriteRecord(0, 0, Bytes(4)));
    EXPECT_FALSE(store.DeleteRecord(0));
    EXPECT_EQ(ReadFileBytes(path), before);
}

// A new record gets 100 bytes of slack beyond the length asked for: 18 gives a capacity of 118, so
// the file ends at 284 + 12 + 118 = 414 bytes. The call needs no earlier Start, even though the
// file does not exist yet.
TEST_F(RecordStoreTest, AppendingToANewFileWritesHeaderAndZeroedCapacity)
{
    RecordStore store(path);
    Note record;
    uint16_t index = kAppend;
    ASSERT_TRUE(store.InsertRecord(index, 18, record));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(record.GetRecordIndex(), 0);
    EXPECT_EQ(BytesOf(record), Repeat(0, 18));
    EXPECT_EQ(ReadFileBytes(path),
              Cat({NewFile(), U16(1), U32(18), U32(118), U16(0), Repeat(0, 118)}));
}

TEST_F(RecordStoreTest, InsertPastTheLastRecordAppends)
{
    WriteFileBytes(path, NoteFileBytes(0, {}, {{Bytes{1}, 101}, {Bytes{2}, 101}, {Bytes{3}, 101}}));
    RecordStore store(path);
    // Covers an index far past the end and one just behind the last record. The first round raises
    // the count from 3 to 4, so the 4 asked for in the second round equals the count by then.
    for (uint16_t asked : {kAppend, uint16_t{4}}) {
        Note record;
        uint16_t index = asked;
        const uint16_t count = store.CountRecords();
        ASSERT_TRUE(store.InsertRecord(index, 5, record));
        EXPECT_EQ(index, count);
        EXPECT_EQ(store.CountRecords(), count + 1);
    }
    EXPECT_EQ(RecordBytes(store, 0), Bytes{1});
    EXPECT_EQ(RecordBytes(store, 2), Bytes{3});
}

// The new record takes the number asked for and the old record 1 becomes record 2. Writing to the
// new one afterwards shows that its neighbours' bytes are not touched.
TEST_F(RecordStoreTest, InsertBeforeARecordRenumbersTheRest)
{
    WriteFileBytes(path, NoteFileBytes(0, {}, {{Bytes{1}, 101}, {Bytes{2}, 101}}));
    RecordStore store(path);
    Note record;
    uint16_t index = 1;
    ASSERT_TRUE(store.InsertRecord(index, 3, record));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(store.WriteRecord(1, 0, Bytes{9, 9, 9}));
    EXPECT_EQ(store.CountRecords(), 3);
    EXPECT_EQ(RecordBytes(store, 0), Bytes{1});
    EXPECT_EQ(RecordBytes(store, 1), (Bytes{9, 9, 9}));
    EXPECT_EQ(RecordBytes(store, 2), Bytes{2});
}

TEST_F(RecordStoreTest, RewritingGrowsOnlyWhenCapacityIsExceeded)
{
    // Record 0 holds 50 bytes in a capacity of 150, so 20 bytes fit in place and 200 do not.
    // Record 1 is there to show that it moves intact when record 0 grows.
    WriteFileBytes(path, NoteFileBytes(0, {}, {{Repeat(1, 50), 150}, {Repeat(2, 10), 110}}));
    RecordStore store(path);
    const size_t before = ReadFileBytes(path).size();

    ASSERT_TRUE(store.WriteRecord(0, 0, Repeat(3, 20)));
    EXPECT_EQ(ReadFileBytes(path).size(), before) << "shorter rewrite keeps its capacity";
    EXPECT_EQ(RecordBytes(store, 0), Repeat(3, 20));

    ASSERT_TRUE(store.WriteRecord(0, 0, Repeat(4, 200)));
    // Growth sets the capacity to the new length plus 100, here 300, so the file gains 300 - 150 =
    // 150 bytes rather than the 50 missing ones.
    EXPECT_EQ(ReadFileBytes(path).size(), before + (200 + 100 - 150));
    EXPECT_EQ(RecordBytes(store, 0), Repeat(4, 200));
    EXPECT_EQ(RecordBytes(store, 1), Repeat(2, 10));
    const Bytes file = ReadFileBytes(path);
    // The 12 header bytes of record 0, which must carry the new length and the new capacity
    // together; a stale capacity would misplace the header of record 1.
    EXPECT_EQ(Bytes(file.begin() + 284, file.begin() + 296),
              Cat({U16(1), U32(200), U32(300), U16(0)}));
}

// Bytes that tell every position apart, so that a byte moved to the wrong place shows.
Bytes Distinct(size_t n, uint8_t seed)
{
    // The factor 7 is odd, so the low byte takes 256 different values before it repeats, and the
    // shifted term then moves the pattern by one. With seed 1, byte 0 is 31, byte 1 is 38 and byte
    // 256 is 32, so a shift by a whole 256-byte block shows too.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed * 31 + i * 7 + (i >> 8));
    return b;
}

// Uses the one-by-one result as the reference for WriteRecords: both files start from the same
// bytes and must end identical, including slack and capacities, which reading the records back
// would not reveal.
TEST_F(RecordStoreTest, WritingRecordsTogetherLeavesTheFileAsWritingThemOneByOne)
{
    // Capacities sit 20 bytes above the lengths, so the cases can pick sizes just below or above
    // them. A 61-byte write to record 0 exceeds its 60 and grows it, while 40 bytes stay in place.
    const std::vector<RecordSpec> four = {
        {Distinct(40, 1), 60}, {Distinct(30, 2), 50}, {Distinct(20, 3), 40}, {Distinct(10, 4), 30}};
    const Bytes small = NoteFileBytes(4, Distinct(20, 9), four);
    // The last record's slack runs 10 bytes past the end of the file.
    const Bytes cut(small.begin(), small.end() - 10);
    // Record 1 has no slack and is over a mebibyte long, so growing record 0 has to move that much
    // data, and the 3500-byte remainder in the last case makes record 1 grow as well.
    const Bytes large = NoteFileBytes(
        0, {}, {{Distinct(50, 5), 150}, {Distinct((1 << 20) + 3000, 6), (1 << 20) + 3000}});
    struct Write {
        uint16_t n;
        uint16_t kind;
        Bytes data;
    };
    // The file is held by reference, so the byte vectors named in the cases must outlive the
    // table.
    struct Case {
        const char* what;
        const Bytes& file;
        std::vector<Write> writes;
    };
    // Order within a case matters. In the third one, 80 bytes exceed record 1's capacity of 50 and
    // raise it to 180, and the later 250 exceed that again, so the final capacity depends on both
    // writes, not just on the last.
    const Case cases[] = {
        {"two records grow", small, {{0, 0, Distinct(200, 10)}, {2, 0, Distinct(100, 11)}}},
        {"every record grows, the gaps reaching past the end of the file",
         small,
         {{0, 0, Distinct(500, 12)},
          {1, 0, Distinct(300, 13)},
          {2, 0, Distinct(90, 14)},
          {3, 0, Distinct(2000, 15)}}},
        {"one record grows twice, another is rewritten in place with its kind",
         small,
         {{1, 0, Distinct(80, 16)}, {3, 2, Distinct(5, 17)}, {1, 0, Distinct(250, 18)}}},
        {"an earlier record grows over the slack of one already grown",
         small,
         {{1, 0, Distinct(60, 19)}, {0, 0, Distinct(700, 20)}}},
        {"a record shrinks in place while another grows",
         small,
         {{2, 0, Distinct(3, 21)}, {0, 1, Distinct(61, 22)}}},
        {"nothing grows", small, {{2, 1, Distinct(15, 23)}, {0, 0, Distinct(40, 1)}}},
        {"a last record cut short grows",
         cut,
         {{3, 0, Distinct(100, 24)}, {1, 0, Distinct(100, 25)}}},
        {"megabytes move behind the first record",
         large,
         {{0, 0, Distinct(400, 26)}, {1, 0, Distinct((1 << 20) + 3500, 27)}}},
    };
    const std::string together = folder.Path("together.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, c.file);
        WriteFileBytes(together, c.file);
        {
            // The reference store lives only in this inner scope, so it is gone before the second
            // store starts on the other file.
            RecordStore store(path);
            for (const Write& w : c.writes)
                ASSERT_TRUE(store.WriteRecord(w.n, w.kind, w.data));
        }
        std::vector<RecordWrite> writes;
        for (const Write& w : c.writes)
            writes.push_back({w.n, w.kind, w.data, {}});
        RecordStore store(together);
        ASSERT_TRUE(store.WriteRecords(writes));
        EXPECT_EQ(ReadFileBytes(together), ReadFileBytes(path));
        // Compares contents, not addresses; only the large file has two records.
        EXPECT_EQ(store.CountRecords(), c.file == large ? 2 : 4);
    }
}

// The first write is valid and would grow record 0 from a capacity of 60, but the second names
// record 2 where only 0 and 1 exist. The whole batch must be refused before the first write leaves
// a trace.
TEST_F(RecordStoreTest, RecordsWrittenTogetherAreAllWrittenOrNone)
{
    const Bytes before = NoteFileBytes(0, {}, {{Distinct(40, 1), 60}, {Distinct(30, 2), 50}});
    WriteFileBytes(path, before);
    RecordStore store(path);
    const Bytes grown = Distinct(300, 3);
    const RecordWrite missing[] = {{0, 0, grown, {}}, {2, 0, grown, {}}};
    EXPECT_FALSE(store.WriteRecords(missing)) << "there is no record 2";
    EXPECT_EQ(ReadFileBytes(path), before);
}

// The insertion creates the record with kind 0, and the kind comes from the later write. Reading
// into a second Note makes sure the 7 comes from the file and not from the object used for
// inserting.
TEST_F(RecordStoreTest, RecordKindSurvivesWritesAndReads)
{
    RecordStore store(path);
    Note record;
    uint16_t index = kAppend;
    ASSERT_TRUE(store.InsertRecord(index, 4, record));
    ASSERT_TRUE(store.WriteRecord(0, 7, Bytes{1, 2, 3, 4}));
    Note again;
    ASSERT_TRUE(store.ReadRecord(0, again));
    EXPECT_EQ(again.GetRecordKind(), 7);
}

TEST_F(RecordStoreTest, DeletingRemovesTheRecordAndItsCapacity)
{
    // Each record takes 12 + 101 = 113 bytes, so a deletion must shorten the file by exactly that
    // much.
    const std::vector<RecordSpec> three = {{Bytes{1}, 101}, {Bytes{2}, 101}, {Bytes{3}, 101}};
    WriteFileBytes(path, NoteFileBytes(0, {}, three));
    RecordStore store(path);

    ASSERT_TRUE(store.DeleteRecord(1));
    EXPECT_EQ(store.CountRecords(), 2);
    EXPECT_EQ(RecordBytes(store, 1), Bytes{3});
    EXPECT_EQ(ReadFileBytes(path), NoteFileBytes(0, {}, {three[0], three[2]}));

    // The old record 2 has moved up to number 1, so the same index now deletes the last record,
    // with nothing behind it to move. One record remains, and index 1 is refused from here on by
    // deletes, writes and reads.
    ASSERT_TRUE(store.DeleteRecord(1));
    EXPECT_EQ(ReadFileBytes(path).size(), 284u + 113u) << "the last record's offset";
    EXPECT_FALSE(store.DeleteRecord(1));
    EXPECT_FALSE(store.WriteRecord(1, 0, Bytes{1}));
    Note untouched;
    EXPECT_FALSE(store.ReadRecord(1, untouched));
    // A refused read must leave the caller's object without a record number.
    EXPECT_EQ(untouched.GetRecordIndex(), StoreRecord::kNoRecord);
}

// Tests the primitive that shifts everything behind an offset, in both directions. The gap sizes
// lie on both sides of the 1100-byte tail: with 1200 the old and new places of the tail do not
// overlap, while with 500, 30 and 1 they do, so copying in the wrong order would overwrite bytes
// not yet moved.
TEST_F(RecordStoreTest, GapsMoveTheRestOfTheFile)
{
    Bytes tail(1100);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<uint8_t>(i * 7 + 1);
    const Bytes head = NewFile();
    for (uint64_t gap : {uint64_t{1200}, uint64_t{500}, uint64_t{30}, uint64_t{1}}) {
        SCOPED_TRACE(gap);
        WriteFileBytes(path, Cat({head, tail}));
        RecordStore store(path);
        ASSERT_TRUE(store.Start());
        ASSERT_TRUE(store.InsertGap(284, gap));
        store.Stop();
        const Bytes file = ReadFileBytes(path);
        ASSERT_EQ(file.size(), 284 + gap + 1100);
        EXPECT_EQ(Bytes(file.begin() + 284 + static_cast<long>(gap), file.end()), tail);
        // The gap keeps its old bytes where there were any.
        const size_t kept = std::min<size_t>(gap, 1100);
        EXPECT_EQ(Bytes(file.begin() + 284, file.begin() + 284 + static_cast<long>(kept)),
                  Bytes(tail.begin(), tail.begin() + static_cast<long>(kept)));

        ASSERT_TRUE(store.Start());
        // Removing the same gap must undo the insertion exactly, file length included.
        ASSERT_TRUE(store.RemoveGap(284, gap));
        store.Stop();
        EXPECT_EQ(ReadFileBytes(path), Cat({head, tail}));
    }
}

TEST_F(RecordStoreTest, GapAtTheEndExtendsWithZerosAndEmptyGapsChangeNothing)
{
    WriteFileBytes(path, NewFile());
    RecordStore store(path);
    ASSERT_TRUE(store.Start());
    // Offset 284 is the very end of the file, which is a valid place for a gap; a length of zero
    // succeeds without a change.
    EXPECT_TRUE(store.InsertGap(284, 0));
    EXPECT_TRUE(store.RemoveGap(284, 0));
    EXPECT_EQ(ReadFileBytes(path), NewFile());
    ASSERT_TRUE(store.InsertGap(284, 1300));
    EXPECT_EQ(ReadFileBytes(path), Cat({NewFile(), Repeat(0, 1300)}));
    // The file is now 284 + 1300 = 1584 bytes long, so offset 1585 is the first one refused.
    EXPECT_FALSE(store.InsertGap(284 + 1301, 10)) << "past the end of the file";
    ASSERT_TRUE(store.RemoveGap(284, 5000));
    EXPECT_EQ(ReadFileBytes(path), NewFile()) << "a gap past the end cuts the file at its start";
    store.Stop();
}

TEST_F(RecordStoreTest, ChainEndsAtTheFirstIncompleteOrUnmarkedHeader)
{
    const Bytes twoRecords = NoteFileBytes(0, {}, {{Bytes{1}, 101}, {Bytes{2}, 101}});
    struct Case {
        const char* what;
        Bytes trailer;
    };
    // The third trailer has a complete header with marker 1 and is counted although its capacity
    // is not there. Its contents would start at 522; adding 0xFFFFFFF0 in 32 bits would wrap to
    // 506, back inside the file, so the walk needs wider offsets to end.
    const Case cases[] = {
        {"fragment shorter than a header", Repeat(1, 11)},
        {"header whose marker is not 1", Cat({U16(2), U32(1), U32(101), U16(0), Repeat(0, 101)})},
        {"header whose capacity runs far past the end",
         Cat({U16(1), U32(1), U32(0xFFFFFFF0), U16(0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, Cat({twoRecords, c.trailer}));
        RecordStore store(path);
        // The size check comes first because the 11-byte fragment also begins with a 1 but is too
        // short to be a header.
        const bool countsTrailer = c.trailer.size() >= 12 && c.trailer[0] == 1;
        EXPECT_EQ(store.CountRecords(), countsTrailer ? 3 : 2);
    }
}

// The new record must go where the chain ends, not at the end of the file. Placed behind the 7
// stray bytes it could not be reached, since the walk stops at them; the fragment is pushed back
// and kept instead.
TEST_F(RecordStoreTest, AppendGoesBehindTheLastRecordNotBehindAFragment)
{
    const Bytes fragment = Repeat(0xAB, 7);
    WriteFileBytes(path, Cat({NoteFileBytes(0, {}, {{Bytes{1}, 101}}), fragment}));
    RecordStore store(path);
    Note record;
    uint16_t index = kAppend;
    ASSERT_TRUE(store.InsertRecord(index, 2, record));
    ASSERT_TRUE(store.WriteRecord(index, 0, Bytes{5, 6}));
    EXPECT_EQ(store.CountRecords(), 2);
    EXPECT_EQ(RecordBytes(store, 1), (Bytes{5, 6}));
    const Bytes file = ReadFileBytes(path);
    EXPECT_EQ(Bytes(file.end() - 7, file.end()), fragment);
}

TEST_F(RecordStoreTest, ALastRecordCutShortOfItsCapacityTakesNotesBehindIt)
{
    // The file ends 30 bytes into the slack of record 1, or inside its contents.
    const Bytes whole = NoteFileBytes(0, {}, {{Bytes{1}, 101}, {Repeat(7, 20), 120}});
    // Record 1 has 20 bytes of contents in a capacity of 120. Cutting 90 leaves 30 bytes, cutting
    // 100 leaves exactly the contents, and cutting 105 leaves 15, so 5 bytes of contents are lost
    // and the store must refuse to build on the record.
    struct Case {
        const char* what;
        size_t cut;      // bytes cut from the end of the file
        bool takesNotes; // the contents still fit
    } const cases[] = {
        {"cut inside the slack", 90, true},
        {"cut at the end of the contents", 100, true},
        {"cut inside the contents", 105, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes cut(whole.begin(), whole.end() - static_cast<long>(c.cut));
        WriteFileBytes(path, cut);
        RecordStore store(path);
        // The cut record still counts in each case, because its header is whole.
        ASSERT_EQ(store.CountRecords(), 2);
        Note record;
        uint16_t index = kAppend;
        EXPECT_EQ(store.InsertRecord(index, 2, record), c.takesNotes);
        if (!c.takesNotes) {
            EXPECT_EQ(ReadFileBytes(path), cut);
            EXPECT_FALSE(store.WriteRecord(1, 0, Repeat(8, 300))) << "nor grow";
            EXPECT_EQ(ReadFileBytes(path), cut);
            continue;
        }
        EXPECT_EQ(index, 2);
        // Record 2 is written before record 1 grows, so the growth has to carry it along; the
        // reads below would show it if the missing slack had been reckoned as present.
        ASSERT_TRUE(store.WriteRecord(2, 0, Bytes{5, 6}));
        ASSERT_TRUE(store.WriteRecord(1, 0, Repeat(8, 300))) << "the cut record grows too";
        ASSERT_EQ(store.CountRecords(), 3);
        EXPECT_EQ(RecordBytes(store, 0), Bytes{1});
        EXPECT_EQ(RecordBytes(store, 1), Repeat(8, 300));
        EXPECT_EQ(RecordBytes(store, 2), (Bytes{5, 6}));
    }
}

TEST_F(RecordStoreTest, AFileThatCannotBeUsedSaysWhyAndStaysAsItIs)
{
    using Kind = StoreProblem::Kind;
    std::unique_ptr<RecordStore> holder;
    const std::string missingFolder = folder.Path("missing/notes.dat");
    // A case names the path to open, a step that prepares it, and the kind and system error to
    // expect. Files with unusable contents carry an empty error, since no system call failed.
    struct Case {
        const char* what;
        std::string at;
        std::function<void()> lay; // puts the file in place
        Kind kind;
        std::error_code error;
    } const cases[] = {
        {"held by another store", path,
         [&] {
             WriteFileBytes(path, NoteFileBytes(0, {}, {{Bytes{1}, 101}}));
             // Held outside the lambda so that the lock lasts while the store under test tries to
             // open the same file.
             holder = std::make_unique<RecordStore>(path);
             holder->Start();
         },
         Kind::CannotOpen, std::make_error_code(std::errc::device_or_resource_busy)},
        {"a folder in its place", path, [&] { std::filesystem::create_directory(path); },
         Kind::CannotOpen, std::make_error_code(std::errc::is_a_directory)},
        {"in a folder that does not exist", missingFolder, [] {}, Kind::CannotOpen,
         std::make_error_code(std::errc::no_such_file_or_directory)},
        {"another version",
         path,
         [&] {
             WriteFileBytes(path, Cat({U16(7), Repeat(0, 400)}));
         },
         Kind::NotANoteFile,
         {}},
        {"random bytes",
         path,
         [&] { WriteFileBytes(path, Repeat(0xC3, 3000)); },
         Kind::NotANoteFile,
         {}},
        {"a settings block past the end",
         path,
         [&] {
             // A complete 284-byte head that announces a 5000-byte settings block, none of which
             // is there.
             WriteFileBytes(path, Cat({U16(1), Repeat(0, 276), U16(4), U32(5000)}));
         },
         Kind::NotANoteFile,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also clears the folder that one case puts in the file's place, which a plain file
        // removal might not do.
        std::filesystem::remove_all(path);
        c.lay();
        const bool isFile = std::filesystem::is_regular_file(c.at);
        // Taken after the preparation, so it records the state the store finds. It can be read
        // even while another store holds the file, because the lock is advisory.
        const Bytes before = isFile ? ReadFileBytes(c.at) : Bytes{};
        RecordStore store(c.at);
        EXPECT_FALSE(store.Start());
        EXPECT_EQ(store.Problem().kind, c.kind);
        EXPECT_EQ(store.Problem().error, c.error);
        EXPECT_EQ(std::filesystem::is_regular_file(c.at), isFile) << "nothing is made";
        if (isFile) {
            EXPECT_EQ(ReadFileBytes(c.at), before) << "nor changed";
        }
        // Releases the lock before the next case lays a file at the same path.
        holder.reset();
    }
    std::filesystem::remove_all(path);
    RecordStore store(path);
    EXPECT_TRUE(store.Start()) << "a missing file is made";
    EXPECT_EQ(store.Problem().kind, Kind::None);
}

TEST_F(RecordStoreTest, AFailedWriteSaysSoAndTheNextOpenClearsIt)
{
    FaultyFileSystem files;
    files.PutFile(path, NoteFileBytes(0, {}, {{Bytes{1}, 101}}));
    RecordStore store(path, files);
    ASSERT_EQ(store.CountRecords(), 1);
    // Counting the records has already used up some steps. Passing the number reached so far puts
    // the fault into the write that follows instead of the opening before it.
    files.FailStep(files.Steps());
    EXPECT_FALSE(store.WriteRecord(0, 0, Repeat(9, 500)));
    EXPECT_EQ(store.Problem().kind, StoreProblem::Kind::CannotWrite);
    // This read opens the file again, which resets the problem, so the failure has to be checked
    // before it.
    EXPECT_EQ(RecordBytes(store, 0), Bytes{1});
    EXPECT_EQ(store.Problem().kind, StoreProblem::Kind::None);
}

TEST_F(RecordStoreTest, AFullDiskIsToldAsAFullDiskWhicheverWriteMeetsItFirst)
{
    // The journal is written before the note file, so on a full disk its write fails first.
    struct Case {
        // Neither the in-place rewrite, 2 bytes into a capacity of 101, nor the delete makes the
        // note file longer, yet both must report the full disk.
        const char* what;
        std::function<bool(RecordStore&)> change;
    } const cases[] = {
        {"a rewrite in place",
         [](RecordStore& s) {
             return s.WriteRecord(0, 0, Bytes{7, 7});
         }},
        {"a growth", [](RecordStore& s) { return s.WriteRecord(0, 0, Repeat(7, 500)); }},
        {"an append",
         [](RecordStore& s) {
             uint16_t index = kAppend;
             Note record;
             return s.InsertRecord(index, 18, record);
         }},
        {"a delete", [](RecordStore& s) { return s.DeleteRecord(0); }},
        {"the settings block",
         [](RecordStore& s) {
             const Bytes block = Repeat(3, 4);
             return s.WriteSettingsBlock(block.data(), 4, 4, false, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFileSystem files;
        const Bytes before = NoteFileBytes(0, {}, {{Bytes{1}, 101}, {Bytes{2}, 101}});
        files.PutFile(path, before);
        RecordStore store(path, files);
        ASSERT_EQ(store.CountRecords(), 2);
        // Set only after a successful count, so the refusal belongs to the change and not to the
        // first opening.
        files.SetFull(true);
        EXPECT_FALSE(c.change(store));
        EXPECT_EQ(store.Problem().kind, StoreProblem::Kind::CannotWrite);
        EXPECT_EQ(store.Problem().error, std::make_error_code(std::errc::no_space_on_device));
        EXPECT_EQ(files.FileBytes(path), before);
    }
}

// The count runs from the end of the last record, or from the end of the settings if there is
// none, to the end of the file. With 400 bytes of 0xEE behind two records it is 400, and asking
// must leave those bytes in place.
TEST_F(RecordStoreTest, BytesBehindTheLastRecordAreCountedNotCut)
{
    const Bytes twoRecords = NoteFileBytes(0, {}, {{Bytes{1}, 101}, {Bytes{2}, 101}});
    struct Case {
        const char* what;
        Bytes file;
        uint64_t behind;
    } const cases[] = {
        {"a sound file", twoRecords, 0},
        {"a fragment shorter than a header", Cat({twoRecords, Repeat(1, 11)}), 11},
        {"an overwritten header", Cat({twoRecords, Repeat(0xEE, 400)}), 400},
        {"an empty file", NewFile(), 0},
        {"damage right behind the settings block", Cat({NewFile(), Repeat(0xEE, 40)}), 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, c.file);
        RecordStore store(path);
        EXPECT_EQ(store.BytesBehindRecords(), c.behind);
        EXPECT_EQ(ReadFileBytes(path), c.file);
    }
}

// Counting and reading have different demands: a whole header with marker 1 is enough to be
// counted, but the contents must fit both the capacity and the file before they are read.
TEST_F(RecordStoreTest, DamagedRecordHeadersAreNotRead)
{
    struct Case {
        const char* what;
        uint32_t length;
        uint32_t capacity;
        size_t bytesPresent;
    };
    // The second case passes the comparison of length with capacity, so only the check against the
    // 40 bytes present can refuse it.
    const Case cases[] = {
        {"length above capacity", 200, 100, 100},
        {"length running past the end of the file", 0x7FFFFFFF, 0xFFFFFFFF, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(path, Cat({NewFile(), U16(1), U32(c.length), U32(c.capacity), U16(0),
                                  Repeat(3, c.bytesPresent)}));
        RecordStore store(path);
        EXPECT_EQ(store.CountRecords(), 1);
        Note record;
        EXPECT_FALSE(store.ReadRecord(0, record));
    }
}

TEST_F(RecordStoreTest, SettingsBlockRunningPastTheEndIsDamage)
{
    // The block length is the largest 32-bit value. Added to 284 in 32 bits it would wrap to 283,
    // inside this 584-byte file, and the damage would go unnoticed.
    const Bytes before = Cat({U16(1), Repeat(0, 276), U16(4), U32(0xFFFFFFFF), Repeat(1, 300)});
    WriteFileBytes(path, before);
    RecordStore store(path);
    EXPECT_FALSE(store.Start());
    EXPECT_FALSE(store.WriteSettingsBlock(nullptr, 0, 0, false, true));
    EXPECT_EQ(ReadFileBytes(path), before);
}

// Start calls are counted: after two of them one Stop keeps the file open and locked, and the
// second lets go of it.
TEST_F(RecordStoreTest, BracketsNestAndHoldTheFileExclusively)
{
    RecordStore store(path);
    RecordStore other(path);
    ASSERT_TRUE(store.Start());
    ASSERT_TRUE(store.Start());
    store.Stop();
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(other.Start()) << "a second store in this process is refused";
    Note record;
    uint16_t index = kAppend;
    EXPECT_FALSE(other.InsertRecord(index, 18, record));
    // A refused insertion must leave both of the caller's objects alone, so that a retry still
    // means append.
    EXPECT_EQ(index, kAppend);
    EXPECT_EQ(record.GetRecordIndex(), StoreRecord::kNoRecord);
    EXPECT_EQ(other.CountRecords(), 0);
    store.Stop();
    EXPECT_FALSE(store.IsOpen());
    // A surplus Stop must not push the count below zero, or the next Start would be out of
    // balance.
    store.Stop();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(other.Start());
    other.Stop();
}

TEST_F(RecordStoreTest, NestingStopsAtItsLimit)
{
    RecordStore store(path);
    int opened = 0;
    // The bound of 200 ends the loop even if no limit is enforced; the test then fails instead of
    // hanging.
    while (opened < 200 && store.Start())
        ++opened;
    EXPECT_EQ(opened, 127);
    // Stops 126 times, leaving one bracket open. The refused 128th Start must not have been
    // counted, or the final Stop would not close the file.
    for (int i = 1; i < opened; ++i)
        store.Stop();
    EXPECT_TRUE(store.IsOpen());
    store.Stop();
    EXPECT_FALSE(store.IsOpen());
}

TEST_F(RecordStoreTest, ExistingFileIsNeverReplacedWhenItCannotBeOpened)
{
    // A folder stands for a file that exists but cannot be opened for writing.
    const std::string folderPath = folder.Path("held");
    ASSERT_EQ(::mkdir(folderPath.c_str(), 0755), 0);
    RecordStore store(folderPath);
    EXPECT_FALSE(store.Start());
    RecordStore missingFolder(folder.Path("no/such/notes.dat"));
    EXPECT_FALSE(missingFolder.Start());
}

TEST_F(RecordStoreTest, CountsThousandsOfRecordsInOneWalk)
{
    // Capacity 1 keeps each record at 13 bytes, so a long chain makes a small file.
    std::vector<RecordSpec> records(3000, RecordSpec{Bytes{7}, 1});
    WriteFileBytes(path, NoteFileBytes(0, {}, records));
    RecordStore store(path);
    ASSERT_TRUE(store.Start());
    EXPECT_EQ(store.CountRecords(), 3000);
    // Reading the last record and then the first makes the store go backwards in the chain within
    // one bracket.
    EXPECT_EQ(RecordBytes(store, 2999), Bytes{7});
    EXPECT_EQ(RecordBytes(store, 0), Bytes{7});
    store.Stop();
}

// A position or count kept between calls must not go stale while the file stays open. Each step
// changes the chain in a different place and then counts again.
TEST_F(RecordStoreTest, CountingAgainInsideABracketFollowsEveryChange)
{
    std::vector<RecordSpec> records(300, RecordSpec{Bytes{7}, 1});
    WriteFileBytes(path, NoteFileBytes(0, {}, records));
    RecordStore store(path);
    ASSERT_TRUE(store.Start());
    EXPECT_EQ(store.CountRecords(), 300);
    EXPECT_EQ(RecordBytes(store, 150), Bytes{7});
    EXPECT_EQ(store.CountRecords(), 300) << "from a record in the middle";
    Note record;
    uint16_t index = 0;
    ASSERT_TRUE(store.InsertRecord(index, 4, record));
    EXPECT_EQ(store.CountRecords(), 301) << "after an insertion in front";
    // After the insertion the records run from 0 to 300, so this removes the last one; the next
    // deletion takes one near the front, leaving 299.
    ASSERT_TRUE(store.DeleteRecord(300));
    ASSERT_TRUE(store.DeleteRecord(5));
    EXPECT_EQ(store.CountRecords(), 299) << "after deletions";
    ASSERT_TRUE(store.WriteRecord(3, 0, Repeat(1, 700)));
    EXPECT_EQ(store.CountRecords(), 299) << "after a growth";
    store.Stop();
}

} // namespace
