// A file of numbered variable-length records behind a fixed 278-byte file header and one settings
// block. Records are addressed by position, grow in place with slack and are inserted, rewritten and
// deleted by moving the rest of the file. The file is open only inside brackets (Start/Stop), and
// while it is open no other store, in this process or another, can open it. Every change is whole:
// after a crash or a power cut at any point, the next Start finds the file as it was before the
// change or as the change left it (see ChangeJournal), and a change that fails half-way is undone.
#pragma once

#include "Shared/ChangeJournal.h"
#include "Shared/StoreFile.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

class StoreRecord;

// Why the note file could not be used, as far as the store knows, for the program to tell the
// user: the store itself never shows messages.
struct StoreProblem {
    enum class Kind {
        None,
        CannotOpen, // it exists but would not open (held, not a file, no permission), or could not be made
        NotANoteFile, // its version is not 1, or its settings block runs past its end
        CannotWrite,  // a change failed and was undone
        Replaced, // the file in place no longer holds what this store read or wrote there: nothing
                  // read before may be written back into it
    };
    Kind kind = Kind::None;
    std::error_code error; // the system's reason, when it gave one
};

// One record to write with RecordStore::WriteRecords.
struct RecordWrite {
    uint16_t n = 0;
    uint16_t kind = 0;
    std::span<const uint8_t> data;
    std::optional<uint32_t> readIn; // the file generation the record was read in, when known
};

// Off writes straight into the note file, as the store did before it kept a journal: a crash in
// the middle of a change can then tear the file. Only benchmarks and tests use it, to measure what
// the journal costs and to build large files quickly.
enum class Journaling { On, Off };

class RecordStore {
public:
    explicit RecordStore(std::string path, StoreFileSystem& files = PosixFileSystem(),
                         Journaling journaling = Journaling::On);
    virtual ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Brackets. Only the outermost Start opens (or creates) the file; the Stop that ends the last
    // bracket closes it. At most 127 brackets may be open at once.
    bool Start();
    void Stop();
    bool CloseFile();
    bool IsOpen() const { return m_file != nullptr; }
    // What went wrong in the last open that failed or the last change that failed, whichever came
    // later; None once an open has succeeded since.
    const StoreProblem& Problem() const { return m_problem; }

    // The file another program may copy over or replace between brackets. Each open whose file has
    // changed since this store last closed it (another inode, size or change time) checks that every
    // record it read or wrote, and the settings block, still holds what it did; when one does not,
    // the file in place is another one: the generation goes up and what was known of the old file is
    // forgotten. A change given the generation its record was read in is refused (Replaced) when that
    // is not the present one, so nothing read from one file is ever written into another.
    uint32_t FileGeneration() const { return m_generation; }
    // What the store compares a record by.
    static uint64_t Fingerprint(uint16_t kind, std::span<const uint8_t> bytes);

    // Bracketed record operations.
    uint16_t CountRecords();
    // Bytes behind the last record that are not a record (damage the walk stops at); they are
    // kept as they are. Bracketed; 0 when there are none or the file cannot be opened.
    uint64_t BytesBehindRecords();
    bool ReadRecord(uint16_t n, StoreRecord& record);
    // The first bytes of record n, up to destination.size() (fewer when it is shorter): for readers
    // that need only the start of every record. The number of bytes read; none when it cannot be read.
    std::optional<size_t> ReadRecordStart(uint16_t n, std::span<uint8_t> destination);
    bool WriteRecord(uint16_t n, uint16_t kind, std::span<const uint8_t> data,
                     std::optional<uint32_t> readIn = std::nullopt);
    // The writes in turn as one change: the file ends up byte for byte as WriteRecord of each in
    // that order would leave it, but the rest of the file moves once for all the records that
    // grow, not once per record. On any failure none of them is written.
    bool WriteRecords(std::span<const RecordWrite> writes);
    bool InsertRecord(uint16_t& index, uint32_t length, StoreRecord& record);
    // A new last record holding `data`, handed to `record` as read; `index` becomes its number.
    bool AppendRecord(uint16_t& index, uint16_t kind, std::span<const uint8_t> data,
                      StoreRecord& record);
    bool DeleteRecord(uint16_t n, std::optional<uint32_t> readIn = std::nullopt);

    // Settings block. The reads run inside the caller's bracket; the write opens its own when asked.
    bool ReadSettingsHead(uint16_t& kind, uint32_t& size);
    bool ReadSettingsBlock(std::span<uint8_t> destination, uint16_t kind, uint32_t size);
    bool WriteSettingsBlock(const uint8_t* data, uint16_t kind, uint32_t size, bool checkSize,
                            bool bracket);

    // Moves of the rest of the file, inside a bracket. A gap of 0 bytes changes nothing.
    bool InsertGap(uint64_t at, uint64_t n);
    bool RemoveGap(uint64_t at, uint64_t n);

    // The record chain, inside a bracket.
    bool SeekRecord(int n);
    bool EnsureCapacity(uint16_t n, uint32_t length);

    const std::string& Path() const { return m_path; }
    StoreFileSystem& Files() { return m_files; }

protected:
    // A change: the writes between BeginChange and the matching EndChange stand or fall together.
    // Changes nest; the outermost EndChange makes the change durable, or undoes all of it when
    // any part failed (the result is then false). BeginChange opens a bracket, EndChange closes it.
    bool BeginChange();
    bool EndChange(bool ok);
    // Saves what [offset, offset + length) holds now, ahead of writes there: a change that
    // announces everything it will overwrite makes its journal durable once, not per write.
    bool Preserve(uint64_t offset, uint64_t length);

    // Inside a change: true when a record or block read in `readIn` would now be written into
    // another file; the change is then refused with Replaced by RefuseStale (which ends it).
    bool IsStale(std::optional<uint32_t> readIn) const { return readIn && *readIn != m_generation; }
    bool RefuseStale();

    // The current-record cache must be dropped whenever records move under it.
    void EmptyRecordCache();
    std::optional<uint64_t> FileSize() const;
    // Reads exactly destination.size() bytes of the open file.
    bool ReadBytes(uint64_t offset, std::span<uint8_t> destination);

private:
    struct RecordHeader {
        uint16_t marker = 0;
        uint32_t length = 0;
        uint32_t capacity = 0;
        uint16_t kind = 0;
    };

    bool OpenFile();
    void CloseHandle();
    bool WriteEmptyFileStart(bool withHeader);
    // The same as BeginChange/EndChange inside an open bracket.
    void EnterChange();
    bool LeaveChange(bool ok);
    bool UndoChange();
    // Keep the reason of the change's first failure and give false.
    void KeepReason(std::error_code error);
    bool NoteFileFailed();
    bool JournalFailed();
    // What was known of the file, checked after it changed elsewhere.
    bool HoldsWhatWasKnown();
    void ForgetTheOldFile();
    void RememberIdentity();
    void ShiftKnown(uint16_t from, int by);
    bool OpenJournal();
    bool GuardWrite(uint64_t offset, uint64_t length);
    std::optional<RecordHeader> ReadRecordHeaderAt(uint64_t offset);
    bool WriteRecordHeader();
    bool Rewind();
    bool StepRecord();
    uint64_t EndOfCurrentRecord() const;
    bool WriteAt(uint64_t offset, std::span<const uint8_t> data);
    bool Truncate(uint64_t size);
    std::span<uint8_t> MoveBuffer(uint64_t step, uint64_t total);
    bool MoveUp(uint64_t at, uint64_t n);
    bool MoveDown(uint64_t at, uint64_t n);
    bool FitCurrentRecordToFile();
    bool Grow(uint16_t n, uint32_t length);
    bool Overwrite(uint16_t kind, std::span<const uint8_t> data);
    bool WriteGrowingRecords(std::span<const RecordWrite> writes, bool& grows);
    bool CopyUp(uint64_t from, uint64_t to, uint64_t length);

    std::string m_path;
    StoreFileSystem& m_files;
    Journaling m_journaling;
    std::unique_ptr<StoreFile> m_file;
    int8_t m_nesting = 0;
    // Known while the file is open: nobody else can change it under the lock.
    uint64_t m_fileSize = 0;
    uint64_t m_firstRecordOffset = 284;
    std::array<uint8_t, 278> m_fileHeader{};

    // Cache of the last record reached.
    RecordHeader m_current;
    int64_t m_currentOffset = -1;
    int32_t m_currentIndex = -1;

    std::vector<uint8_t> m_moveBuffer;

    // The change under way: its nesting depth, whether any part of it failed, and its journal
    // (made at its first write).
    int m_changeDepth = 0;
    bool m_changeFailed = false;
    std::error_code m_changeError; // why the change's first failing call failed
    std::unique_ptr<ChangeJournal> m_journal;
    std::error_code m_journalError; // why the last journal could not be begun
    // A change that could be neither finished nor undone: nothing more is written until the file
    // is closed, and the next open replays the journal it left.
    bool m_stuck = false;
    StoreProblem m_problem;

    // The file as this store left it at its last close, and what it last read or wrote of each
    // record and of the settings block (kept across a change, to be put back when it is undone).
    std::optional<FileIdentity> m_identity;
    std::map<uint16_t, uint64_t> m_known;
    std::optional<uint64_t> m_knownSettings;
    std::map<uint16_t, uint64_t> m_knownBeforeChange;
    std::optional<uint64_t> m_knownSettingsBeforeChange;
    uint32_t m_generation = 0;
};

// One bracket on a store, closed on every path out of the scope that holds it, so an early return
// cannot leave the file open and held against other programs.
// REQUIRES: the store outlives the bracket. Opened() is false when the file would not open (another
// program holds it, or it is not a note file); nothing is then closed at the end.
class StoreBracket {
public:
    explicit StoreBracket(RecordStore& store) : m_store(store), m_opened(store.Start()) {}
    ~StoreBracket()
    {
        if (m_opened)
            m_store.Stop();
    }
    StoreBracket(const StoreBracket&) = delete;
    StoreBracket& operator=(const StoreBracket&) = delete;

    bool Opened() const { return m_opened; }

private:
    RecordStore& m_store;
    bool m_opened;
};
