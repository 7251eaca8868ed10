#include "Shared/RecordStore.h"

#include "Shared/ByteOrder.h"
#include "Shared/StoreFormat.h"
#include "Shared/StoreRecord.h"

#include <algorithm>
#include <deque>
#include <map>
#include <new>

using namespace StoreFormat;

namespace {

// Moves run in steps of min(gap, 500) bytes; consecutive steps are carried out together through a
// buffer of this size, which gives the same bytes in the same order with far fewer calls.
constexpr uint64_t kMoveBufferBytes = 1 << 20;

constexpr int8_t kMaxNesting = 127;

std::array<uint8_t, kRecordHeaderSize> RecordHeaderBytes(uint16_t marker, uint32_t length,
                                                         uint32_t capacity, uint16_t kind)
{
    std::array<uint8_t, kRecordHeaderSize> bytes{};
    StoreU16(bytes.data() + kRecordMarkerOffset, marker);
    StoreU32(bytes.data() + kRecordLengthOffset, length);
    StoreU32(bytes.data() + kRecordCapacityOffset, capacity);
    StoreU16(bytes.data() + kRecordKindOffset, kind);
    return bytes;
}

// What the file will hold after a run of writes and gaps, worked out before anything is written:
// a sequence of pieces, each bytes the file holds now, new bytes, or zeros.
class FileImage {
public:
    struct Piece {
        enum class From { File, Bytes, Zeros } from = From::Zeros;
        uint64_t source = 0;            // File: where the bytes lie now
        std::span<const uint8_t> bytes; // Bytes
        uint64_t length = 0;
    };

    explicit FileImage(uint64_t size) : m_size(size)
    {
        if (size > 0)
            m_pieces.push_back({Piece::From::File, 0, {}, size});
    }
    uint64_t Size() const { return m_size; }
    const std::vector<Piece>& Pieces() const { return m_pieces; }

    // As the store's gap leaves the file: [at, at + n) keeps what it held (zeros past the end)
    // and everything from `at` on follows n bytes further up.
    void InsertGap(uint64_t at, uint64_t n)
    {
        std::vector<Piece> pieces = Slice(0, std::min(at + n, m_size));
        if (at + n > m_size)
            pieces.push_back({Piece::From::Zeros, 0, {}, at + n - m_size});
        std::vector<Piece> rest = Slice(at, m_size);
        pieces.insert(pieces.end(), rest.begin(), rest.end());
        m_pieces = std::move(pieces);
        m_size += n;
    }

    // As a write leaves the file; one past the end leaves zeros before it.
    void Write(uint64_t at, std::span<const uint8_t> bytes)
    {
        std::vector<Piece> pieces = Slice(0, std::min(at, m_size));
        if (at > m_size)
            pieces.push_back({Piece::From::Zeros, 0, {}, at - m_size});
        pieces.push_back({Piece::From::Bytes, 0, bytes, bytes.size()});
        const uint64_t end = at + bytes.size();
        std::vector<Piece> rest = Slice(std::min(end, m_size), m_size);
        pieces.insert(pieces.end(), rest.begin(), rest.end());
        m_pieces = std::move(pieces);
        m_size = std::max(m_size, end);
    }

private:
    std::vector<Piece> Slice(uint64_t begin, uint64_t end) const
    {
        std::vector<Piece> out;
        uint64_t pos = 0;
        for (const Piece& piece : m_pieces) {
            const uint64_t from = std::max(begin, pos);
            const uint64_t to = std::min(end, pos + piece.length);
            if (from < to) {
                Piece part = piece;
                part.length = to - from;
                if (piece.from == Piece::From::File)
                    part.source += from - pos;
                else if (piece.from == Piece::From::Bytes)
                    part.bytes = piece.bytes.subspan(from - pos, part.length);
                out.push_back(part);
            }
            pos += piece.length;
            if (pos >= end)
                break;
        }
        return out;
    }

    std::vector<Piece> m_pieces;
    uint64_t m_size;
};

} // namespace

RecordStore::RecordStore(std::string path, StoreFileSystem& files, Journaling journaling)
    : m_path(std::move(path)), m_files(files), m_journaling(journaling)
{
}

RecordStore::~RecordStore()
{
    CloseFile();
}

// ---- Brackets ----------------------------------------------------------------------------------

bool RecordStore::Start()
{
    if (m_file) {
        if (m_nesting >= kMaxNesting)
            return false;
        ++m_nesting;
        return true;
    }
    if (!OpenFile()) {
        CloseHandle();
        m_nesting = 0;
        return false;
    }
    m_nesting = 1;
    return true;
}

void RecordStore::Stop()
{
    if (m_nesting == 0)
        return;
    if (--m_nesting == 0) {
        RememberIdentity();
        CloseHandle();
    }
}

bool RecordStore::CloseFile()
{
    m_nesting = 0;
    if (!m_file)
        return false;
    RememberIdentity();
    CloseHandle();
    return true;
}

void RecordStore::RememberIdentity()
{
    if (m_file && m_changeDepth == 0)
        m_identity = m_file->Identity();
}

void RecordStore::CloseHandle()
{
    // A change still under way here was never finished: its journal stays behind and the next
    // open undoes it.
    if (m_changeDepth > 0) {
        m_known = std::move(m_knownBeforeChange);
        m_knownSettings = m_knownSettingsBeforeChange;
    }
    m_journal.reset();
    m_changeDepth = 0;
    m_changeFailed = false;
    m_changeError = {};
    m_stuck = false;
    m_file.reset();
}

// A header and an empty settings block: the first 284 bytes of a new file.
bool RecordStore::WriteEmptyFileStart(bool withHeader)
{
    std::array<uint8_t, kSettingsContentsOffset> start{};
    if (withHeader) {
        m_fileHeader.fill(0);
        StoreU16(m_fileHeader.data(), kVersion);
        std::copy(m_fileHeader.begin(), m_fileHeader.end(), start.begin());
        if (!WriteAt(0, start))
            return false;
    } else if (!WriteAt(kSettingsKindOffset,
                        std::span(start).subspan(kSettingsKindOffset, kSettingsHeadSize))) {
        return false;
    }
    m_firstRecordOffset = kSettingsContentsOffset;
    return true;
}

bool RecordStore::OpenFile()
{
    m_problem = {StoreProblem::Kind::CannotOpen, {}};
    FileOpening opening = m_files.OpenExclusive(m_path);
    m_file = std::move(opening.file);
    if (!m_file) {
        m_problem.error = opening.error;
        // Never replace a file that exists but could not be opened (held by another program).
        if (!m_files.CreateNew(m_path))
            return false;
        opening = m_files.OpenExclusive(m_path);
        m_file = std::move(opening.file);
        if (!m_file) {
            m_problem.error = opening.error;
            return false;
        }
        // A journal beside a file that did not exist belonged to another file of this name.
        ChangeJournal::DiscardStale(m_files, m_path);
    } else if (!ChangeJournal::Recover(m_files, m_path, *m_file)) {
        // Under the lock: a change that a crash interrupted is undone before anything is read.
        return false;
    }
    auto size = m_file->Size();
    if (!size) {
        m_problem.error = m_file->LastError();
        return false;
    }
    m_fileSize = *size;
    EmptyRecordCache();
    // Unchanged since this store closed it: nobody else wrote it, and nothing need be read again.
    const std::optional<FileIdentity> identity = m_file->Identity();
    const bool check = (!m_known.empty() || m_knownSettings) &&
                       !(identity && m_identity && *identity == *m_identity);

    m_fileHeader.fill(0);
    auto got = m_file->ReadAt(0, m_fileHeader);
    if (!got) {
        m_problem.error = m_file->LastError();
        return false;
    }
    if (*got == 0 || (*got >= 2 && LoadU16(m_fileHeader.data()) == kVersion &&
                      m_fileSize < kSettingsContentsOffset)) {
        if (check)
            ForgetTheOldFile();
        m_problem = {};
        EnterChange();
        return LeaveChange(WriteEmptyFileStart(*got == 0));
    }
    m_problem = {StoreProblem::Kind::NotANoteFile, {}};
    if (*got < 2 || LoadU16(m_fileHeader.data()) != kVersion)
        return false;

    uint16_t kind = 0;
    uint32_t settingsSize = 0;
    if (!ReadSettingsHead(kind, settingsSize))
        return false;
    if (check && !HoldsWhatWasKnown())
        ForgetTheOldFile();
    EmptyRecordCache();
    m_problem = {};
    return true;
}

uint64_t RecordStore::Fingerprint(uint16_t kind, std::span<const uint8_t> bytes)
{
    return ChangeJournal::Checksum(kind, bytes);
}

bool RecordStore::HoldsWhatWasKnown()
{
    try {
        std::vector<uint8_t> bytes;
        if (m_knownSettings) {
            uint16_t kind = 0;
            uint32_t size = 0;
            if (!ReadSettingsHead(kind, size))
                return false;
            bytes.resize(size);
            if (!ReadBytes(kSettingsContentsOffset, bytes) ||
                Fingerprint(kind, bytes) != *m_knownSettings)
                return false;
        }
        for (const auto& [n, fingerprint] : m_known) {
            if (!SeekRecord(n))
                return false;
            const uint64_t contents = static_cast<uint64_t>(m_currentOffset) + kRecordHeaderSize;
            if (m_current.length > m_fileSize || contents > m_fileSize - m_current.length)
                return false;
            bytes.resize(m_current.length);
            if (!ReadBytes(contents, bytes) || Fingerprint(m_current.kind, bytes) != fingerprint)
                return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void RecordStore::ForgetTheOldFile()
{
    ++m_generation;
    m_known.clear();
    m_knownSettings.reset();
}

void RecordStore::ShiftKnown(uint16_t from, int by)
{
    std::map<uint16_t, uint64_t> shifted;
    for (const auto& [n, fingerprint] : m_known) {
        if (n < from)
            shifted.emplace(n, fingerprint);
        else if (n + by >= 0 && n + by < kMaxRecords)
            shifted.emplace(static_cast<uint16_t>(n + by), fingerprint);
    }
    m_known = std::move(shifted);
}

bool RecordStore::RefuseStale()
{
    EndChange(false);
    m_problem = {StoreProblem::Kind::Replaced, {}};
    return false;
}

std::optional<uint64_t> RecordStore::FileSize() const
{
    if (!m_file)
        return std::nullopt;
    return m_fileSize;
}

bool RecordStore::ReadBytes(uint64_t offset, std::span<uint8_t> destination)
{
    if (!m_file)
        return false;
    auto got = m_file->ReadAt(offset, destination);
    if (!got)
        return NoteFileFailed();
    return *got == destination.size();
}

void RecordStore::KeepReason(std::error_code error)
{
    // The first failure is the one to tell: what fails after it (the undo, the note file's own
    // sticky error) says nothing new.
    if (m_changeDepth > 0 && !m_changeError)
        m_changeError = error;
}

bool RecordStore::NoteFileFailed()
{
    KeepReason(m_file ? m_file->LastError() : std::error_code());
    return false;
}

bool RecordStore::JournalFailed()
{
    KeepReason(m_journal ? m_journal->Error() : m_journalError);
    return false;
}

// ---- Changes ----------------------------------------------------------------------------------

void RecordStore::EnterChange()
{
    if (m_changeDepth++ == 0) {
        m_knownBeforeChange = m_known;
        m_knownSettingsBeforeChange = m_knownSettings;
    }
}

bool RecordStore::BeginChange()
{
    if (!Start())
        return false;
    EnterChange();
    return true;
}

bool RecordStore::EndChange(bool ok)
{
    ok = LeaveChange(ok);
    Stop();
    return ok;
}

bool RecordStore::LeaveChange(bool ok)
{
    if (!ok && !m_changeFailed) {
        // At the first failure the file still holds the reason; undoing the change comes later.
        m_changeFailed = true;
        m_problem = {StoreProblem::Kind::CannotWrite, m_changeError};
    }
    if (m_changeDepth > 1) {
        --m_changeDepth;
        return ok;
    }
    const bool failed = m_changeFailed;
    m_changeFailed = false;
    if (!m_journal) {
        m_changeDepth = 0;
        m_changeError = {};
        return !failed;
    }
    // The note file's new bytes must be durable before the journal that could undo them goes.
    const bool done =
        !failed && (m_file->Sync() || NoteFileFailed()) && (m_journal->Remove() || JournalFailed());
    m_changeDepth = 0;
    if (done) {
        m_journal.reset();
        m_changeError = {};
        return true;
    }
    if (!failed)
        m_problem = {StoreProblem::Kind::CannotWrite, m_changeError};
    m_changeError = {};
    UndoChange();
    return false;
}

bool RecordStore::UndoChange()
{
    m_known = std::move(m_knownBeforeChange);
    m_knownSettings = m_knownSettingsBeforeChange;
    if (!m_journal->RollBack(*m_file) || !m_journal->Remove()) {
        m_stuck = true;
        return false;
    }
    m_journal.reset();
    auto size = m_file->Size();
    m_fileSize = size.value_or(0);
    EmptyRecordCache();
    uint16_t kind = 0;
    uint32_t settingsSize = 0;
    if (!size || (m_fileSize >= kSettingsContentsOffset && !ReadSettingsHead(kind, settingsSize)))
        m_stuck = true;
    return !m_stuck;
}

bool RecordStore::Preserve(uint64_t offset, uint64_t length)
{
    if (m_journaling == Journaling::Off || length == 0)
        return true;
    return (OpenJournal() && m_journal->Save(*m_file, offset, length)) || JournalFailed();
}

bool RecordStore::OpenJournal()
{
    // Every write belongs to a change, so that it can be undone.
    if (m_stuck || m_changeDepth == 0 || !m_file)
        return false;
    if (!m_journal)
        m_journal = ChangeJournal::Begin(m_files, m_path, m_fileSize, m_journalError);
    return m_journal != nullptr;
}

bool RecordStore::GuardWrite(uint64_t offset, uint64_t length)
{
    if (m_journaling == Journaling::Off)
        return true;
    // Even a write behind the original end needs the journal: undoing it cuts the file back.
    return (OpenJournal() && m_journal->Save(*m_file, offset, length) &&
            m_journal->MakeDurable()) ||
           JournalFailed();
}

bool RecordStore::WriteAt(uint64_t offset, std::span<const uint8_t> data)
{
    if (!GuardWrite(offset, data.size()))
        return false;
    if (!m_file->WriteAt(offset, data))
        return NoteFileFailed();
    m_fileSize = std::max(m_fileSize, offset + data.size());
    return true;
}

bool RecordStore::Truncate(uint64_t size)
{
    if (!GuardWrite(std::min(size, m_fileSize), m_fileSize > size ? m_fileSize - size : 0))
        return false;
    if (!m_file->Truncate(size))
        return NoteFileFailed();
    m_fileSize = size;
    return true;
}

// ---- The record chain --------------------------------------------------------------------------

void RecordStore::EmptyRecordCache()
{
    m_current = RecordHeader{};
    m_currentOffset = -1;
    m_currentIndex = -1;
}

std::optional<RecordStore::RecordHeader> RecordStore::ReadRecordHeaderAt(uint64_t offset)
{
    if (offset > m_fileSize || m_fileSize - offset < kRecordHeaderSize)
        return std::nullopt;
    std::array<uint8_t, kRecordHeaderSize> bytes{};
    if (!ReadBytes(offset, bytes))
        return std::nullopt;
    RecordHeader header;
    header.marker = LoadU16(bytes.data() + kRecordMarkerOffset);
    header.length = LoadU32(bytes.data() + kRecordLengthOffset);
    header.capacity = LoadU32(bytes.data() + kRecordCapacityOffset);
    header.kind = LoadU16(bytes.data() + kRecordKindOffset);
    if (header.marker != kRecordMarker)
        return std::nullopt;
    return header;
}

bool RecordStore::WriteRecordHeader()
{
    return WriteAt(
        static_cast<uint64_t>(m_currentOffset),
        RecordHeaderBytes(m_current.marker, m_current.length, m_current.capacity, m_current.kind));
}

uint64_t RecordStore::EndOfCurrentRecord() const
{
    return static_cast<uint64_t>(m_currentOffset) + kRecordHeaderSize + m_current.capacity;
}

bool RecordStore::Rewind()
{
    auto header = ReadRecordHeaderAt(m_firstRecordOffset);
    if (!header) {
        EmptyRecordCache();
        return false;
    }
    m_current = *header;
    m_currentOffset = static_cast<int64_t>(m_firstRecordOffset);
    m_currentIndex = 0;
    return true;
}

bool RecordStore::StepRecord()
{
    if (m_currentIndex < 0)
        return Rewind();
    // 64-bit arithmetic: a huge capacity ends the chain instead of wrapping back into the file.
    uint64_t next = EndOfCurrentRecord();
    auto header = ReadRecordHeaderAt(next);
    if (!header)
        return false;
    m_current = *header;
    m_currentOffset = static_cast<int64_t>(next);
    ++m_currentIndex;
    return true;
}

bool RecordStore::SeekRecord(int n)
{
    if (!m_file || n < 0)
        return false;
    if (m_currentIndex < 0 || n < m_currentIndex) {
        if (!Rewind())
            return false;
    }
    while (m_currentIndex < n) {
        if (!StepRecord())
            return false;
    }
    return true;
}

uint16_t RecordStore::CountRecords()
{
    const StoreBracket bracket(*this);
    if (!bracket.Opened())
        return 0;
    // Every record up to the cached one exists (the cache goes whenever records move): the count
    // goes on from there, so counting again inside one bracket costs no second walk.
    int n = m_currentIndex >= 0 ? m_currentIndex + 1 : 0;
    while (n < kMaxRecords && SeekRecord(n))
        ++n;
    return static_cast<uint16_t>(n);
}

uint64_t RecordStore::BytesBehindRecords()
{
    const StoreBracket bracket(*this);
    if (!bracket.Opened())
        return 0;
    const uint16_t count = CountRecords();
    uint64_t end = m_firstRecordOffset;
    if (count > 0 && SeekRecord(count - 1))
        end = EndOfCurrentRecord();
    return m_fileSize > end ? m_fileSize - end : 0;
}

// ---- Moving the rest of the file ---------------------------------------------------------------

std::span<uint8_t> RecordStore::MoveBuffer(uint64_t step, uint64_t total)
{
    // Whole steps, no more than the move needs.
    uint64_t batch = step * std::max<uint64_t>(1, std::min(kMoveBufferBytes, total) / step);
    if (m_moveBuffer.size() < batch)
        m_moveBuffer.resize(batch);
    return std::span(m_moveBuffer).first(batch);
}

bool RecordStore::InsertGap(uint64_t at, uint64_t n)
{
    if (!m_file || at > m_fileSize)
        return false;
    if (n == 0)
        return true;
    EnterChange();
    return LeaveChange(MoveUp(at, n));
}

bool RecordStore::MoveUp(uint64_t at, uint64_t n)
{
    const uint64_t step = std::min(n, kMoveChunk);
    uint64_t end = m_fileSize;
    if (at == end) {
        // One step of zeros ending at the new end; the bytes before it read as zeros too.
        std::array<uint8_t, kMoveChunk> zeros{};
        return WriteAt(end + n - step, std::span(zeros).first(step));
    }
    return Preserve(at + n, end - at) && CopyUp(at, at + n, end - at);
}

bool RecordStore::CopyUp(uint64_t from, uint64_t to, uint64_t length)
{
    std::span<uint8_t> buffer;
    try {
        buffer = MoveBuffer(std::min(to - from, kMoveChunk), length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // From the end backwards, so that nothing is overwritten before it has been read.
    for (uint64_t left = length; left > 0;) {
        const uint64_t size = std::min<uint64_t>(buffer.size(), left);
        left -= size;
        auto piece = buffer.first(size);
        if (!ReadBytes(from + left, piece) || !WriteAt(to + left, piece))
            return false;
    }
    return true;
}

bool RecordStore::RemoveGap(uint64_t at, uint64_t n)
{
    if (!m_file || at > m_fileSize)
        return false;
    if (n == 0)
        return true;
    EnterChange();
    return LeaveChange(MoveDown(at, n));
}

bool RecordStore::MoveDown(uint64_t at, uint64_t n)
{
    const uint64_t end = m_fileSize;
    if (n >= end - at)
        return Truncate(at);
    std::span<uint8_t> buffer;
    try {
        buffer = MoveBuffer(std::min(n, kMoveChunk), end - at - n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!Preserve(at, end - at))
        return false;
    for (uint64_t src = at + n; src < end;) {
        auto piece = buffer.first(std::min<uint64_t>(buffer.size(), end - src));
        if (!ReadBytes(src, piece) || !WriteAt(src - n, piece))
            return false;
        src += piece.size();
    }
    return Truncate(end - n);
}

// ---- Records -----------------------------------------------------------------------------------

bool RecordStore::EnsureCapacity(uint16_t n, uint32_t length)
{
    if (!m_file)
        return false;
    EnterChange();
    return LeaveChange(Grow(n, length));
}

// A last record whose capacity runs past the end of the file (a cut copy) keeps what the file
// holds of it as its capacity, so that the file can grow behind it again; one whose contents do
// not fit is damage and stays as it is.
bool RecordStore::FitCurrentRecordToFile()
{
    if (EndOfCurrentRecord() <= m_fileSize)
        return true;
    const uint64_t contents = static_cast<uint64_t>(m_currentOffset) + kRecordHeaderSize;
    if (m_current.length > m_current.capacity || contents + m_current.length > m_fileSize)
        return false;
    m_current.capacity = static_cast<uint32_t>(m_fileSize - contents);
    return WriteRecordHeader();
}

bool RecordStore::Grow(uint16_t n, uint32_t length)
{
    if (!SeekRecord(n))
        return false;
    if (m_current.capacity >= length) {
        m_current.length = length;
        return true;
    }
    if (length > UINT32_MAX - kRecordSlack || !FitCurrentRecordToFile())
        return false;
    const uint32_t capacity = length + kRecordSlack;
    if (!InsertGap(EndOfCurrentRecord(), capacity - m_current.capacity))
        return false;
    m_current.capacity = capacity;
    m_current.length = length;
    return WriteRecordHeader();
}

bool RecordStore::ReadRecord(uint16_t n, StoreRecord& record)
{
    const StoreBracket bracket(*this);
    if (!bracket.Opened())
        return false;
    bool ok = false;
    if (SeekRecord(n)) {
        const uint64_t contents = static_cast<uint64_t>(m_currentOffset) + kRecordHeaderSize;
        // A damaged header must not make us allocate or read what the file cannot hold.
        if (m_current.length <= m_current.capacity && contents <= m_fileSize &&
            m_current.length <= m_fileSize - contents) {
            try {
                std::vector<uint8_t> buffer(m_current.length);
                if (ReadBytes(contents, buffer)) {
                    const uint64_t fingerprint = Fingerprint(m_current.kind, buffer);
                    m_known[n] = fingerprint;
                    record.AttachBuffer(this, n, std::move(buffer));
                    record.SetRecordKind(m_current.kind);
                    record.SetStored(m_generation, fingerprint);
                    ok = true;
                }
            } catch (const std::bad_alloc&) {
            }
        }
    }
    return ok;
}

std::optional<size_t> RecordStore::ReadRecordStart(uint16_t n, std::span<uint8_t> destination)
{
    const StoreBracket bracket(*this);
    if (!bracket.Opened())
        return std::nullopt;
    std::optional<size_t> got;
    if (SeekRecord(n)) {
        const uint64_t contents = static_cast<uint64_t>(m_currentOffset) + kRecordHeaderSize;
        if (m_current.length <= m_current.capacity && contents <= m_fileSize &&
            m_current.length <= m_fileSize - contents) {
            const size_t size = std::min<size_t>(destination.size(), m_current.length);
            if (ReadBytes(contents, destination.first(size)))
                got = size;
        }
    }
    return got;
}

bool RecordStore::WriteRecord(uint16_t n, uint16_t kind, std::span<const uint8_t> data,
                              std::optional<uint32_t> readIn)
{
    if (data.size() > UINT32_MAX)
        return false;
    if (!BeginChange())
        return false;
    if (IsStale(readIn))
        return RefuseStale();
    const auto length = static_cast<uint32_t>(data.size());
    bool ok = SeekRecord(n);
    if (ok) {
        const auto offset = static_cast<uint64_t>(m_currentOffset);
        if (m_current.capacity < length) {
            // The record and everything behind it change: saved in one go, made durable once.
            ok = Preserve(offset, m_fileSize - offset) && Grow(n, length);
            m_current.kind = kind;
            ok = ok && WriteRecordHeader() && WriteAt(offset + kRecordHeaderSize, data);
        } else {
            ok = Overwrite(kind, data);
        }
    }
    if (ok)
        m_known[n] = Fingerprint(kind, data);
    return EndChange(ok);
}

bool RecordStore::WriteRecords(std::span<const RecordWrite> writes)
{
    for (const RecordWrite& write : writes)
        if (write.data.size() > UINT32_MAX)
            return false;
    if (!BeginChange())
        return false;
    for (const RecordWrite& write : writes)
        if (IsStale(write.readIn))
            return RefuseStale();
    bool grows = false;
    bool ok = false;
    try {
        ok = WriteGrowingRecords(writes, grows);
    } catch (const std::bad_alloc&) {
        // Whatever was written goes with the rest of the change.
    }
    if (grows) {
        EmptyRecordCache();
        for (const RecordWrite& write : writes)
            if (ok)
                m_known[write.n] = Fingerprint(write.kind, write.data);
    } else {
        // Nothing moves: each record is rewritten in place, only where its bytes differ.
        for (const RecordWrite& write : writes)
            ok = ok && WriteRecord(write.n, write.kind, write.data);
    }
    return EndChange(ok);
}

// Works out what WriteRecord of each in turn would leave in the file, then, when any record grows,
// writes that in one pass: `grows` says whether it did. Only the headers of the records written are
// read; the rest of the file stays where it is until its single move.
bool RecordStore::WriteGrowingRecords(std::span<const RecordWrite> writes, bool& grows)
{
    struct Placed {
        uint64_t offset = 0;
        RecordHeader header;
    };
    std::map<uint16_t, Placed> records;
    for (const RecordWrite& write : writes)
        records.emplace(write.n, Placed{});
    // In record order, so that the chain is walked once.
    for (auto& [n, placed] : records) {
        if (!SeekRecord(n))
            return false;
        placed = {static_cast<uint64_t>(m_currentOffset), m_current};
    }

    FileImage image(m_fileSize);
    std::deque<std::array<uint8_t, kRecordHeaderSize>> headers;
    for (const RecordWrite& write : writes) {
        Placed& placed = records.at(write.n);
        RecordHeader& header = placed.header;
        const auto length = static_cast<uint32_t>(write.data.size());
        const uint64_t contents = placed.offset + kRecordHeaderSize;
        if (header.capacity < length) {
            if (length > UINT32_MAX - kRecordSlack)
                return false;
            // As FitCurrentRecordToFile: a last record cut short by the end of the file keeps
            // what the file holds of it as its capacity.
            if (contents + header.capacity > image.Size()) {
                if (header.length > header.capacity || contents + header.length > image.Size())
                    return false;
                header.capacity = static_cast<uint32_t>(image.Size() - contents);
            }
            const uint32_t capacity = length + kRecordSlack;
            const uint32_t gap = capacity - header.capacity;
            image.InsertGap(contents + header.capacity, gap);
            for (auto later = records.upper_bound(write.n); later != records.end(); ++later)
                later->second.offset += gap;
            header.capacity = capacity;
            grows = true;
        }
        header.length = length;
        header.kind = write.kind;
        image.Write(placed.offset, headers.emplace_back(RecordHeaderBytes(
                                       header.marker, length, header.capacity, write.kind)));
        image.Write(contents, write.data);
    }
    if (!grows)
        return true;

    // Where each piece goes; a piece of the file that stays where it is needs no write.
    using From = FileImage::Piece::From;
    std::vector<std::pair<uint64_t, const FileImage::Piece*>> moves;
    uint64_t at = 0;
    for (const FileImage::Piece& piece : image.Pieces()) {
        if (piece.from != From::File || piece.source != at)
            moves.emplace_back(at, &piece);
        at += piece.length;
    }
    // Everything to be overwritten is saved first, so that the journal is made durable once.
    for (const auto& [to, piece] : moves)
        if (!Preserve(to, piece->length))
            return false;
    // From the end backwards: bytes of the file only ever move up, and every piece lands above
    // where the pieces below it come from, so none is overwritten before it has been copied.
    const std::array<uint8_t, kMoveChunk> zeros{};
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        const auto& [to, piece] = *it;
        bool ok = true;
        switch (piece->from) {
        case From::File:
            ok = piece->source < to && CopyUp(piece->source, to, piece->length);
            break;
        case From::Bytes:
            ok = WriteAt(to, piece->bytes);
            break;
        case From::Zeros:
            for (uint64_t done = 0; ok && done < piece->length; done += kMoveChunk)
                ok = WriteAt(to + done,
                             std::span(zeros).first(std::min(kMoveChunk, piece->length - done)));
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Rewrites the current record within its capacity, writing only the bytes that differ from the
// stored ones: saving an unchanged note writes nothing and needs no journal.
bool RecordStore::Overwrite(uint16_t kind, std::span<const uint8_t> data)
{
    const auto offset = static_cast<uint64_t>(m_currentOffset);
    const uint64_t contents = offset + kRecordHeaderSize;
    size_t first = 0;
    size_t last = data.size();
    try {
        std::vector<uint8_t> stored(data.size());
        if (ReadBytes(contents, stored)) {
            first = static_cast<size_t>(
                std::mismatch(data.begin(), data.end(), stored.begin()).first - data.begin());
            while (last > first && data[last - 1] == stored[last - 1])
                --last;
        }
    } catch (const std::bad_alloc&) {
        // Unknown: everything is written.
    }
    const bool headerChanges = m_current.length != data.size() || m_current.kind != kind;
    m_current.length = static_cast<uint32_t>(data.size());
    m_current.kind = kind;
    if ((headerChanges && !Preserve(offset, kRecordHeaderSize)) ||
        !Preserve(contents + first, last - first))
        return false;
    if (headerChanges && !WriteRecordHeader())
        return false;
    return first == last || WriteAt(contents + first, data.subspan(first, last - first));
}

bool RecordStore::InsertRecord(uint16_t& index, uint32_t length, StoreRecord& record)
{
    if (length > UINT32_MAX - kRecordSlack)
        return false;
    if (!BeginChange())
        return false;
    bool ok = false;
    const uint16_t count = CountRecords();
    // Record numbers are u16 and 0xFFFF means "none": the file holds no more than 65535.
    if (count == kMaxRecords)
        return EndChange(false);
    uint16_t at = index;
    uint64_t position = 0;
    bool found = true;
    if (index >= count) {
        at = count;
        // The end of the chain, not the end of the file: a fragment behind the last record
        // stays behind the new one instead of hiding it from every later walk.
        if (count == 0)
            position = m_firstRecordOffset;
        else if ((found = SeekRecord(count - 1) && FitCurrentRecordToFile()))
            position = EndOfCurrentRecord();
    } else if ((found = SeekRecord(index))) {
        position = static_cast<uint64_t>(m_currentOffset);
    }
    // The header written at the position replaces bytes that move away: saved with the move.
    if (found && Preserve(position, kRecordHeaderSize) &&
        InsertGap(position, kRecordHeaderSize + length + kRecordSlack)) {
        m_current = RecordHeader{kRecordMarker, length, length + kRecordSlack, 0};
        m_currentOffset = static_cast<int64_t>(position);
        m_currentIndex = at;
        ShiftKnown(at, 1);
        if (WriteRecordHeader()) {
            // A record that cannot be read back is not handed over: the insertion is undone.
            ok = ReadRecord(at, record);
        } else {
            EmptyRecordCache();
        }
    }
    if (!EndChange(ok))
        return false;
    index = at;
    return true;
}

bool RecordStore::AppendRecord(uint16_t& index, uint16_t kind, std::span<const uint8_t> data,
                               StoreRecord& record)
{
    if (data.size() > UINT32_MAX - kRecordSlack || !BeginChange())
        return false;
    uint16_t at = StoreRecord::kNoRecord;
    const bool ok =
        InsertRecord(at, static_cast<uint32_t>(data.size()), record) && WriteRecord(at, kind, data);
    if (!EndChange(ok)) {
        record.Detach();
        return false;
    }
    record.AttachBuffer(this, at, std::vector<uint8_t>(data.begin(), data.end()));
    record.SetRecordKind(kind);
    record.SetStored(m_generation, Fingerprint(kind, data));
    index = at;
    return true;
}

bool RecordStore::DeleteRecord(uint16_t n, std::optional<uint32_t> readIn)
{
    if (!BeginChange())
        return false;
    if (IsStale(readIn))
        return RefuseStale();
    bool ok = false;
    if (SeekRecord(n)) {
        ok = RemoveGap(static_cast<uint64_t>(m_currentOffset),
                       kRecordHeaderSize + m_current.capacity);
        EmptyRecordCache();
        SeekRecord(n == 0 ? 0 : n - 1);
    }
    if (ok) {
        m_known.erase(n);
        ShiftKnown(static_cast<uint16_t>(n + 1), -1);
    }
    return EndChange(ok);
}

// ---- Settings block ----------------------------------------------------------------------------

bool RecordStore::ReadSettingsHead(uint16_t& kind, uint32_t& size)
{
    if (!m_file)
        return false;
    std::array<uint8_t, kSettingsHeadSize> head{};
    if (!ReadBytes(kSettingsKindOffset, head))
        return false;
    const uint16_t storedKind = LoadU16(head.data());
    const uint32_t storedSize = LoadU32(head.data() + 2);
    // A block that claims to run past the end of the file is damage; taking it at its word
    // would hide every record, and converting it would cut them away.
    if (kSettingsContentsOffset + storedSize > m_fileSize)
        return false;
    kind = storedKind;
    size = storedSize;
    m_firstRecordOffset = kSettingsContentsOffset + storedSize;
    return true;
}

bool RecordStore::ReadSettingsBlock(std::span<uint8_t> destination, uint16_t kind, uint32_t size)
{
    uint16_t storedKind = 0;
    uint32_t storedSize = 0;
    if (destination.size() < size || !ReadSettingsHead(storedKind, storedSize))
        return false;
    if (storedKind != kind || storedSize != size)
        return false;
    try {
        // Read aside first: a short read must not leave the destination half old, half new.
        std::vector<uint8_t> contents(size);
        if (!ReadBytes(kSettingsContentsOffset, contents))
            return false;
        std::copy(contents.begin(), contents.end(), destination.begin());
        m_knownSettings = Fingerprint(kind, contents);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool RecordStore::WriteSettingsBlock(const uint8_t* data, uint16_t kind, uint32_t size,
                                     bool checkSize, bool bracket)
{
    std::optional<StoreBracket> held;
    if (bracket && !held.emplace(*this).Opened())
        return false;
    if (!m_file)
        return false;
    EnterChange();
    bool ok = size == 0 || data != nullptr;
    if (ok && checkSize && size != 0) {
        std::array<uint8_t, 4> stored{};
        ok = ReadBytes(kSettingsSizeOffset, stored);
        const uint32_t storedSize = ok ? LoadU32(stored.data()) : 0;
        // An empty block is only free to grow when no record lies behind it.
        if (ok && storedSize != size && (storedSize != 0 || m_fileSize > kSettingsContentsOffset))
            ok = false;
    }
    if (ok) {
        try {
            std::vector<uint8_t> block(kSettingsHeadSize + size);
            StoreU16(block.data(), kind);
            StoreU32(block.data() + 2, size);
            if (size != 0)
                std::copy(data, data + size, block.begin() + kSettingsHeadSize);
            // Saving the preferences unchanged (every exit does) writes nothing.
            std::vector<uint8_t> stored(block.size());
            if (!ReadBytes(kSettingsKindOffset, stored) || stored != block)
                ok = WriteAt(kSettingsKindOffset, block);
            if (ok)
                m_knownSettings = Fingerprint(kind, std::span(block).subspan(kSettingsHeadSize));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    return LeaveChange(ok);
}
