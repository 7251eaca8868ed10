// Every change the store makes, interrupted at every step it takes: by a killed process, by a
// power cut that loses, garbles or keeps at random what was not synced, and by one failed call.
// After the crash the files are put on disk and opened with the real file layer; the note file
// must hold exactly the state before the change or the state after it, and no side file may stay.
#include "Shared/ChangeJournal.h"
#include "Shared/FaultyFileSystem.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Aftermath = FaultyFileSystem::Aftermath;

// The bytes climb by 7 and by one more per 256, so neighbouring blocks differ and data moved to
// the wrong place shows up. With seed 3, byte 0 is 3, byte 1 is 10 and byte 256 is 4, not 3 again.
Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return b;
}

Bytes SettingsBytes()
{
    const auto b = NoteSettings{}.ToBytes();
    return Bytes(b.begin(), b.end());
}

// Four notes made by the store itself: a title and an alarm, a body text and a label, a small
// drawing, and a bare header.
Bytes SmallNoteFile(const std::string& path)
{
    {
        // The inner scope destroys the list before the file is read back, so that whatever closing
        // it writes is in the returned bytes.
        NoteList list(path, PosixFileSystem(), Journaling::Off);
        list.LoadSettings();
        for (int i = 0; i < 4; ++i) {
            uint16_t index = StoreRecord::kNoRecord;
            auto note = list.CreateNote(index);
            if (i == 0) {
                note->SetNoteString(NoteElementTag::NoteTitle, u"Shopping");
                note->SetAlarmTime(1700000000);
            } else if (i == 1) {
                note->SetNoteString(NoteElementTag::BodyText,
                                    u"Milk, eggs and a long list of other things");
                TextLabelHeader label{0, 10, 20, 30, 40, 0, 0};
                note->AddTextLabel(label, u"label");
            } else if (i == 2) {
                BitmapHeader header;
                note->WriteBitmap(header, Pattern(16 * 8, 3), 8, 16, 16, 8, 1);
            }
            note->SaveRecord();
        }
    }
    return ReadFileBytes(path);
}

enum class Start {
    SmallFile,
    ShortSettings,
    LongSettings,
    EmptySettings,
    CutLastRecord,
    LargeTail,
    NoFile
};

// 1048576 + 65536 = 1114112 bytes. ChangeJournal::Save cuts an unsaved range of this length into
// two records, one of 1048576 bytes and one of 65536.
constexpr uint32_t kLargeTail = (1u << 20) + (64u << 10);

// `scratch` is a path the small file is built at; the other starts are put together in memory.
// NoFile gives empty bytes, so a caller has to tell a missing file by `start`, not by the result.
Bytes StartBytes(Start start, const std::string& scratch)
{
    // The second number of a spec grows with what follows the note header: 118 for the bare
    // header, 128 with 10 bytes behind it, 158 with 40.
    const std::vector<RecordSpec> notes = {{Cat({DefaultNoteHeader(), Pattern(40, 1)}), 158},
                                           {Cat({DefaultNoteHeader(), Pattern(10, 2)}), 128},
                                           {DefaultNoteHeader(), 118}};
    switch (start) {
    case Start::SmallFile:
        return SmallNoteFile(scratch);
    case Start::ShortSettings:
        return NoteFileBytes(4, Pattern(150, 9), notes);
    case Start::LongSettings:
        return NoteFileBytes(4, Pattern(250, 9), notes);
    case Start::EmptySettings:
        return NoteFileBytes(0, {}, notes);
    case Start::CutLastRecord: {
        // The last record's slack runs 60 bytes past the end of the file.
        Bytes bytes = NoteFileBytes(4, SettingsBytes(), notes);
        bytes.resize(bytes.size() - 60);
        return bytes;
    }
    case Start::LargeTail:
        // More than one move batch and journal record (1 MiB each) behind the note that grows.
        return NoteFileBytes(4, SettingsBytes(),
                             {{DefaultNoteHeader(), 118}, {Pattern(kLargeTail, 4), kLargeTail}});
    case Start::NoFile:
        break;
    }
    return {};
}

// LoadSettings hands back the settings, not whether a conversion worked, so the operations report
// success through this look at the block's head in the file. Kind and size are compared only if
// the head could be read, and Stop is owed only after a Start that succeeded.
bool SettingsAreCurrent(NoteList& list)
{
    if (!list.Start())
        return false;
    uint16_t kind = 0;
    uint32_t size = 0;
    const bool ok = list.ReadSettingsHead(kind, size) && kind == NoteSettings::kKind &&
                    size == NoteSettings::kSize;
    list.Stop();
    return ok;
}

// 300 characters are far more than the small notes hold, so the records behind note `n` have to
// move. A note that fails to load, change or save makes the result false.
bool GrowNote(NoteList& list, uint16_t n)
{
    auto note = list.LoadNote(n);
    return note && note->SetNoteString(NoteElementTag::BodyText, std::u16string(300, u'x')) &&
           note->SaveRecord();
}

// `run` is called once on the real file layer and then again for each step that is made to crash
// or fail. It must therefore keep no state between calls and make the same bytes each time, and it
// may return true only when the whole change was made.
struct Operation {
    const char* name;
    Start start;
    // Runs the change; whether it reports success.
    std::function<bool(NoteList&)> run;
};

const Operation kOperations[] = {
    {"AppendANote", Start::SmallFile,
     [](NoteList& list) {
         uint16_t index = StoreRecord::kNoRecord;
         return list.CreateNote(index) != nullptr;
     }},
    {"AppendBehindACutLastNote", Start::CutLastRecord,
     [](NoteList& list) {
         uint16_t index = StoreRecord::kNoRecord;
         return list.CreateNote(index) != nullptr;
     }},
    {"GrowANoteInTheMiddle", Start::SmallFile, [](NoteList& list) { return GrowNote(list, 1); }},
    {"GrowTheLastNote", Start::SmallFile, [](NoteList& list) { return GrowNote(list, 3); }},
    {"GrowANoteInFrontOfMegabytes", Start::LargeTail,
     [](NoteList& list) { return GrowNote(list, 0); }},
    {"SaveNotesTogether", Start::SmallFile,
     [](NoteList& list) {
         // Two notes grow and one is rewritten in place, in one change.
         std::vector<std::unique_ptr<Note>> notes;
         // These pointers borrow from `notes`, which must outlive the save. Growing that vector
         // moves the unique_ptrs but not the notes, so the pointers stay good. The order is that
         // of the loop: notes[0] is record 2, notes[1] record 0 and notes[2] record 3.
         std::vector<StoreRecord*> records;
         for (uint16_t n : {2, 0, 3}) {
             notes.push_back(list.LoadNote(n));
             if (!notes.back())
                 return false;
             records.push_back(notes.back().get());
         }
         return notes[0]->SetNoteString(NoteElementTag::BodyText, std::u16string(300, u'x')) &&
                notes[1]->SetColour(5) &&
                notes[2]->SetNoteString(NoteElementTag::NoteTitle, std::u16string(90, u'y')) &&
                StoreRecord::SaveRecords(records);
     }},
    {"SaveNotesTogetherInFrontOfMegabytes", Start::LargeTail,
     [](NoteList& list) {
         const Bytes front = Pattern(700, 5);
         const Bytes back = Pattern(kLargeTail + 30, 6);
         // Both records grow in one call: the first to 700 bytes, the second from 1114112 to
         // 1114142, so megabytes are rewritten and moved in the same change.
         const RecordWrite writes[] = {{0, 0, front, {}}, {1, 0, back, {}}};
         return list.WriteRecords(writes);
     }},
    {"RewriteANoteInPlace", Start::SmallFile,
     [](NoteList& list) {
         auto note = list.LoadNote(2);
         return note && note->SetAlarmTime(12345) && note->SetColour(3) && note->SaveRecord();
     }},
    {"DeleteANoteInTheMiddle", Start::SmallFile,
     [](NoteList& list) { return list.DeleteRecord(1); }},
    {"DeleteTheLastNote", Start::SmallFile, [](NoteList& list) { return list.DeleteRecord(3); }},
    {"DeleteANoteInFrontOfMegabytes", Start::LargeTail,
     [](NoteList& list) { return list.DeleteRecord(0); }},
    {"InsertBeforeTheFirstNote", Start::SmallFile,
     [](NoteList& list) {
         Note record;
         uint16_t index = 0;
         return list.InsertRecord(index, 30, record);
     }},
    {"ConvertAShorterSettingsBlock", Start::ShortSettings,
     [](NoteList& list) {
         list.LoadSettings();
         // The head is read from the file again, so settings converted in memory but never written
         // count as a failure.
         return SettingsAreCurrent(list);
     }},
    {"ConvertALongerSettingsBlock", Start::LongSettings,
     [](NoteList& list) {
         list.LoadSettings();
         return SettingsAreCurrent(list);
     }},
    {"SaveChangedPreferences", Start::SmallFile,
     [](NoteList& list) {
         // LoadSettings returns a reference to the list's own settings; the assignment changes
         // those, and SaveSettings then writes them.
         list.LoadSettings().InkColour = 3;
         return list.SaveSettings();
     }},
    {"SavePreferencesIntoAnEmptyBlock", Start::EmptySettings,
     [](NoteList& list) { return list.SaveSettings() && SettingsAreCurrent(list); }},
    {"FirstUse", Start::NoFile,
     [](NoteList& list) {
         list.LoadSettings();
         return SettingsAreCurrent(list);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Operation. Without it a failing test would show the parameter as raw bytes.
void PrintTo(const Operation& op, std::ostream* out)
{
    *out << op.name;
}

// The seed fixes the random part of an aftermath, so a failure can be repeated. The mixed power
// cut is tried with three seeds, since one seed shows only one mixture of kept and lost writes.
struct Crash {
    Aftermath aftermath;
    uint32_t seed;
    const char* name;
};

const Crash kCrashes[] = {
    {Aftermath::Kill, 0, "killed"},
    {Aftermath::PowerCutLosing, 0, "power cut losing unsynced writes"},
    {Aftermath::PowerCutGarbling, 1, "power cut garbling unsynced writes"},
    {Aftermath::PowerCutMixed, 2, "power cut, mixed 2"},
    {Aftermath::PowerCutMixed, 3, "power cut, mixed 3"},
    {Aftermath::PowerCutMixed, 4, "power cut, mixed 4"},
};

// SetUp works out the two states a change may leave behind, m_old and m_new. The tests then run
// the same change on a FaultyFileSystem and compare the outcome with these bytes.
class CrashSafetyTest : public ::testing::TestWithParam<Operation> {
protected:
    // A fatal failure in here keeps GoogleTest from running the test body, so no test compares
    // against an m_new that a broken change made.
    void SetUp() override
    {
        TempFolder scratch;
        const Operation& op = GetParam();
        m_old = StartBytes(op.start, scratch.Path("start.dat"));
        m_oldExists = op.start != Start::NoFile;
        // The state after the change, made by the real file layer without a crash.
        const std::string real = scratch.Path("real.dat");
        if (m_oldExists)
            WriteFileBytes(real, m_old);
        {
            // The list must be gone before the file is read, so that m_new includes what closing
            // writes.
            NoteList list(real);
            ASSERT_TRUE(op.run(list)) << "the change itself must work";
        }
        m_new = ReadFileBytes(real);
        // A missing note file is laid out by the first open whatever else happened.
        if (!m_oldExists)
            m_old = Cat({U16(1), Repeat(0, 282)});
    }

    // Runs the change on a faulty file system prepared by `prepare`; what the change reported.
    bool RunOn(FaultyFileSystem& files)
    {
        if (m_oldExists)
            files.PutFile(m_path, m_old);
        // The return value is settled before the list is destroyed, while anything its destructor
        // still writes reaches `files` before the caller looks. CrashAtStep or FailStep has to be
        // set before this call.
        NoteList list(m_path, files);
        return GetParam().run(list);
    }

    // Puts the files a crash left on disk and opens them with the real layer; "" when the note file
    // then holds the old or the new state and no side file is left, else what is wrong.
    std::string CheckAfter(const std::map<std::string, Bytes>& files)
    {
        // What the last check left must go first: the loop below writes only the files that
        // survived this crash, and an older journal would otherwise be taken for one of them.
        std::filesystem::remove(m_path);
        std::filesystem::remove(m_journal);
        for (const auto& [path, bytes] : files)
            WriteFileBytes(path, bytes);
        {
            // A plain RecordStore recovers the file but loads no settings, so no conversion can
            // hide what recovery itself left behind.
            RecordStore reopened(m_path);
            if (!reopened.Start())
                return "the note file does not open";
            reopened.Stop();
        }
        if (std::filesystem::exists(m_journal))
            return "the journal is left behind";
        const Bytes now = ReadFileBytes(m_path);
        if (now != m_old && now != m_new)
            return "the note file holds neither state (" + std::to_string(now.size()) + " bytes)";
        return {};
    }

    // Members are initialised in the order they are declared, so the folder must come before the
    // path, and the path before the journal's path. As m_path lies in a real folder, files from
    // the in-memory layer can be written to disk under their own names.
    TempFolder m_folder;
    std::string m_path = m_folder.Path("notes.dat");
    std::string m_journal = ChangeJournal::PathFor(m_path);
    Bytes m_old;
    Bytes m_new;
    bool m_oldExists = true;
};

// A run without a fault counts the steps; the change is then run afresh for each of them, with the
// crash at that step.
TEST_P(CrashSafetyTest, EveryCrashPointLeavesTheOldOrTheNewState)
{
    uint64_t steps = 0;
    {
        FaultyFileSystem files;
        ASSERT_TRUE(RunOn(files));
        ASSERT_EQ(files.FileBytes(m_path), m_new) << "the in-memory layer acts as the real one";
        ASSERT_FALSE(files.FileBytes(m_journal)) << "the journal is gone after success";
        steps = files.Steps();
    }
    // With no steps the loop below would check nothing and still pass.
    ASSERT_GT(steps, 0u);
    int failures = 0;
    for (uint64_t step = 0; step < steps; ++step) {
        FaultyFileSystem files;
        files.CrashAtStep(step);
        RunOn(files);
        // A run that ends without crashing took fewer steps than the counting run, and its check
        // would say nothing about this step.
        ASSERT_TRUE(files.Crashed());
        // One crashed run serves for all the aftermaths, because AfterCrash works out the
        // surviving files anew for each kind and seed.
        for (const Crash& crash : kCrashes) {
            const std::string wrong = CheckAfter(files.AfterCrash(crash.aftermath, crash.seed));
            // Wrong outcomes are all counted but only the first five are described. With eight of
            // them, five messages appear and the check at the end reports 8.
            if (!wrong.empty() && ++failures <= 5)
                ADD_FAILURE() << "crash at step " << step << " of " << steps << ", " << crash.name
                              << ": " << wrong;
        }
    }
    EXPECT_EQ(failures, 0);
}

// Here the process lives on after one call has failed, so the store itself has to undo the change.
// The files are judged as the run leaves them, with no reopening that could recover them.
TEST_P(CrashSafetyTest, AFailedStepUndoesTheWholeChange)
{
    uint64_t steps = 0;
    {
        FaultyFileSystem files;
        RunOn(files);
        steps = files.Steps();
    }
    for (uint64_t step = 0; step < steps; ++step) {
        SCOPED_TRACE("failed step " + std::to_string(step));
        FaultyFileSystem files;
        files.FailStep(step);
        const bool reported = RunOn(files);
        const auto now = files.FileBytes(m_path);
        EXPECT_FALSE(files.FileBytes(m_journal));
        // The note file may be absent only if there was none at the start and making it failed;
        // such a run must not claim success.
        if (!now) {
            EXPECT_FALSE(m_oldExists);
            EXPECT_FALSE(reported);
            continue;
        }
        // A note that failed to save tries once more when it is destroyed, so an unreported
        // change may still have been made, but never half of one.
        EXPECT_TRUE(*now == m_old || *now == m_new);
        if (reported) {
            EXPECT_EQ(*now, m_new);
        }
    }
}

// The operation's name becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Changes, CrashSafetyTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

class JournalTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.Path("notes.dat");
    std::string journal = ChangeJournal::PathFor(path);

    // The files a killed process leaves half-way through growing note 1 of the small file.
    std::map<std::string, Bytes> InterruptedGrowth(const Bytes& start)
    {
        // The steps are read while the list is still open, so they end with the change itself and
        // leave out anything closing would add.
        uint64_t steps = 0;
        {
            FaultyFileSystem files;
            files.PutFile(path, start);
            NoteList list(path, files);
            GrowNote(list, 1);
            steps = files.Steps();
        }
        FaultyFileSystem files;
        files.PutFile(path, start);
        // Steps count from 0, so of 20 steps this would pick step 17. The distance depends on how
        // a change ends; if that sequence changes, the two expectations below show whether the
        // crash still falls in the right place.
        files.CrashAtStep(steps - 3); // the note file is changed, the journal not yet gone
        NoteList list(path, files);
        GrowNote(list, 1);
        auto left = files.AfterCrash(Aftermath::Kill, 0);
        EXPECT_EQ(left.count(journal), 1u);
        // If the note file still equalled its start, recovery would have nothing to undo and the
        // tests built on this would prove nothing.
        EXPECT_NE(left[path], start);
        return left;
    }
};

// Replaying may be cut short and begun again because records hold old bytes for fixed offsets, so
// writing them twice gives the same file. Recover removes the journal only after the note file has
// been restored and synced.
TEST_F(JournalTest, ACrashDuringRecoveryIsRecoveredNextTime)
{
    const Bytes start = SmallNoteFile(folder.Path("start.dat"));
    const auto interrupted = InterruptedGrowth(start);
    uint64_t steps = 0;
    {
        FaultyFileSystem files;
        for (const auto& [p, bytes] : interrupted)
            files.PutFile(p, bytes);
        RecordStore store(path, files);
        ASSERT_TRUE(store.Start());
        store.Stop();
        EXPECT_EQ(files.FileBytes(path), start);
        steps = files.Steps();
    }
    for (uint64_t step = 0; step < steps; ++step) {
        for (const Crash& crash : kCrashes) {
            SCOPED_TRACE(std::to_string(step) + ", " + crash.name);
            FaultyFileSystem files;
            for (const auto& [p, bytes] : interrupted)
                files.PutFile(p, bytes);
            files.CrashAtStep(step);
            {
                RecordStore store(path, files);
                EXPECT_FALSE(store.Start());
            }
            // Nothing is removed beforehand: the round before has to end with the journal gone,
            // and the note file is overwritten here.
            for (const auto& [p, bytes] : files.AfterCrash(crash.aftermath, crash.seed))
                WriteFileBytes(p, bytes);
            RecordStore store(path);
            ASSERT_TRUE(store.Start());
            store.Stop();
            EXPECT_EQ(ReadFileBytes(path), start);
            EXPECT_FALSE(std::filesystem::exists(journal));
        }
    }
}

TEST_F(JournalTest, AHeldFileIsNeverRecoveredBehindItsHolder)
{
    const Bytes start = SmallNoteFile(folder.Path("start.dat"));
    const auto interrupted = InterruptedGrowth(start);
    for (const auto& [p, bytes] : interrupted)
        WriteFileBytes(p, bytes);
    // Another program holds the note file.
    const int holder = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // A flock lock belongs to the open file description, so this handle shuts out the store even
    // within one process. LOCK_NB makes a lock that cannot be had fail at once instead of hanging
    // the test.
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    {
        NoteList list(path);
        EXPECT_FALSE(list.Start());
        EXPECT_EQ(list.CountRecords(), 0);
    }
    // Both files must be unchanged to the byte, since replaying the journal now could undo a
    // change the holder is still making.
    EXPECT_EQ(ReadFileBytes(path), interrupted.at(path));
    EXPECT_EQ(ReadFileBytes(journal), interrupted.at(journal));
    ::close(holder);
    // Closing the holder's handle released its lock, so this open may replay the journal and finds
    // the four notes of the start state.
    NoteList list(path);
    EXPECT_EQ(list.CountRecords(), 4);
    EXPECT_EQ(ReadFileBytes(path), start);
    EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(JournalTest, AJournalBesideAMissingFileIsNeverReplayed)
{
    const Bytes start = SmallNoteFile(folder.Path("start.dat"));
    const auto interrupted = InterruptedGrowth(start);
    WriteFileBytes(journal, interrupted.at(journal));
    RecordStore store(path);
    ASSERT_TRUE(store.Start());
    store.Stop();
    // A new note file is 2 + 282 = 284 bytes; any old note data in it would mean the journal had
    // been replayed.
    EXPECT_EQ(ReadFileBytes(path), Cat({U16(1), Repeat(0, 282)}));
    EXPECT_FALSE(std::filesystem::exists(journal));
}

// This journal checks out, so its coverage decides: the saved ranges must lead from the file's
// present size to the original size without a gap. For a file of 300 bytes, an original size of
// 1000 and a first range at 500, coverage stays at 300, so nothing is replayed and Recover just
// removes the journal.
TEST_F(JournalTest, AJournalThatCannotBelongToTheFileIsRemovedUnread)
{
    const Bytes start = SmallNoteFile(folder.Path("start.dat"));
    const auto interrupted = InterruptedGrowth(start);
    // Another, shorter note file took the place of the one the journal was kept for.
    const Bytes other = NoteFileBytes(4, SettingsBytes(), {});
    WriteFileBytes(path, other);
    WriteFileBytes(journal, interrupted.at(journal));
    NoteList list(path);
    EXPECT_EQ(list.CountRecords(), 0);
    EXPECT_EQ(ReadFileBytes(path), other);
    EXPECT_FALSE(std::filesystem::exists(journal));
}

// The start file comes from the store itself, so its settings need no conversion on loading.
// Neither reading a title nor saving an unchanged note or unchanged settings may then cost a step.
TEST_F(JournalTest, ReadingAndSavingUnchangedNotesWritesNothing)
{
    FaultyFileSystem files;
    files.PutFile(path, SmallNoteFile(folder.Path("start.dat")));
    {
        NoteList list(path, files);
        list.LoadSettings();
        for (uint16_t n = 0; n < list.CountRecords(); ++n) {
            auto note = list.LoadNote(n);
            ASSERT_TRUE(note);
            note->GetNoteString(NoteElementTag::NoteTitle);
            EXPECT_TRUE(note->SaveRecord());
        }
        list.SaveSettingsAndClose();
    }
    // Checked after the list is destroyed, so that a write made on closing would count too.
    // PutFile and reads add no steps.
    EXPECT_EQ(files.Steps(), 0u) << "no write, no sync, no journal";
}

} // namespace
