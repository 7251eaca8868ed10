#include "Shared/ChangeJournal.h"

#include "Shared/ByteOrder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <new>
#include <random>

// Side file layout, little-endian:
//   header: 8-byte magic, u64 nonce, u64 original size of the note file, u64 check of the 24 bytes
//   records, one after another: u64 offset, u32 length, `length` old bytes of the note file,
//   u64 check of offset, length and bytes, seeded with the nonce.
// Records are appended and made durable before the bytes they hold change in the note file, so a
// crash can only tear the records behind the last durable one: the first record that does not
// check out ends the replay. The nonce keeps a record of an earlier journal that happens to lie
// at the same place from checking out.
namespace {

constexpr std::array<uint8_t, 8> kMagic = {'J', 'x', 'J', 'o', 'u', 'r', 'n', '1'};
constexpr size_t kHeaderSize = 32;
constexpr size_t kRecordHeadSize = 12;
constexpr size_t kCheckSize = 8;
// A record holds at most this many bytes, which bounds what a replay of a damaged side file
// can ask for.
constexpr uint64_t kRecordBytes = 1 << 20;

uint64_t LoadU64(const uint8_t* p)
{
    return static_cast<uint64_t>(LoadU32(p)) | (static_cast<uint64_t>(LoadU32(p + 4)) << 32);
}

void StoreU64(uint8_t* p, uint64_t v)
{
    StoreU32(p, static_cast<uint32_t>(v));
    StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

constexpr uint64_t kPrime1 = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t Rotate(uint64_t v, int bits)
{
    return (v << bits) | (v >> (64 - bits));
}

uint64_t Finish(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// A fast check against torn and garbled writes (not against a forger): four independent lanes of
// multiply-rotate steps over 8-byte words, so that checking megabytes stays cheap beside the copy.
uint64_t Check(uint64_t seed, std::span<const uint8_t> bytes)
{
    uint64_t lane[4] = {seed + kPrime1, seed ^ kPrime2, Rotate(seed, 17) + kPrime2, ~seed};
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    for (; left >= 32; p += 32, left -= 32) {
        for (int i = 0; i < 4; ++i)
            lane[i] = Rotate(lane[i] + LoadU64(p + 8 * i) * kPrime2, 31) * kPrime1;
    }
    uint64_t h =
        Rotate(lane[0], 1) + Rotate(lane[1], 7) + Rotate(lane[2], 12) + Rotate(lane[3], 18);
    h ^= bytes.size() * kPrime1;
    for (; left >= 8; p += 8, left -= 8)
        h = Rotate(h ^ (LoadU64(p) * kPrime2), 27) * kPrime1;
    for (; left > 0; ++p, --left)
        h = Rotate(h ^ (*p * kPrime1), 11) * kPrime2;
    return Finish(h);
}

uint64_t MakeNonce()
{
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // The clock alone still tells one journal from the next.
    }
    return Finish(seed);
}

bool ReadExactly(StoreFile& file, uint64_t offset, std::span<uint8_t> buffer)
{
    auto got = file.ReadAt(offset, buffer);
    return got && *got == buffer.size();
}

enum class Replay { NotForThisFile, Done, Failed };
enum class Walk { Done, Failed };

// Calls `visit(offset, bytes)` for each record from the first on that checks out; `visit` returns
// false to fail the walk.
template <typename Visit>
Walk WalkRecords(StoreFile& journal, uint64_t size, uint64_t nonce, uint64_t originalSize,
                 std::vector<uint8_t>& buffer, Visit visit)
{
    uint64_t pos = kHeaderSize;
    while (size - pos >= kRecordHeadSize + kCheckSize) {
        std::array<uint8_t, kRecordHeadSize> recordHead{};
        if (!ReadExactly(journal, pos, recordHead))
            return Walk::Failed;
        const uint64_t offset = LoadU64(recordHead.data());
        const uint32_t length = LoadU32(recordHead.data() + 8);
        if (length == 0 || length > kRecordBytes || offset > originalSize ||
            length > originalSize - offset || size - pos - kRecordHeadSize - kCheckSize < length)
            break;
        try {
            buffer.resize(length + kCheckSize);
        } catch (const std::bad_alloc&) {
            return Walk::Failed;
        }
        auto body = std::span(buffer).first(length + kCheckSize);
        if (!ReadExactly(journal, pos + kRecordHeadSize, body))
            return Walk::Failed;
        auto data = body.first(length);
        if (LoadU64(body.data() + length) != Check(Check(nonce, recordHead), data))
            break;
        if (!visit(offset, std::span<const uint8_t>(data)))
            return Walk::Failed;
        pos += kRecordHeadSize + length + kCheckSize;
    }
    return Walk::Done;
}

// Writes the records of `journal` that check out back into `note` and cuts it to its original size.
Replay ReplayInto(StoreFile& journal, StoreFile& note, std::vector<uint8_t>& buffer)
{
    const auto size = journal.Size();
    const auto noteSize = note.Size();
    if (!size || !noteSize)
        return Replay::Failed;
    std::array<uint8_t, kHeaderSize> head{};
    // A header that does not check out was never durable: the note file is untouched.
    if (*size < kHeaderSize)
        return Replay::NotForThisFile;
    if (!ReadExactly(journal, 0, head))
        return Replay::Failed;
    if (!std::equal(kMagic.begin(), kMagic.end(), head.begin()) ||
        LoadU64(head.data() + 24) != Check(0, std::span(head).first(24)))
        return Replay::NotForThisFile;
    const uint64_t nonce = LoadU64(head.data() + 8);
    const uint64_t originalSize = LoadU64(head.data() + 16);

    // The note file only ever became shorter than it was after the bytes cut away were saved, so
    // the records cover everything between its size now and its original size; a journal whose
    // records do not belongs to another file and must not stretch this one.
    std::map<uint64_t, uint64_t> ranges;
    if (WalkRecords(journal, *size, nonce, originalSize, buffer,
                    [&](uint64_t offset, std::span<const uint8_t> data) {
                        ranges.emplace(offset, offset + data.size());
                        return true;
                    }) == Walk::Failed)
        return Replay::Failed;
    uint64_t covered = *noteSize;
    for (const auto& [begin, end] : ranges) {
        if (begin > covered)
            break;
        covered = std::max(covered, end);
    }
    if (covered < originalSize)
        return Replay::NotForThisFile;

    if (WalkRecords(journal, *size, nonce, originalSize, buffer,
                    [&](uint64_t offset, std::span<const uint8_t> data) {
                        return note.WriteAt(offset, data);
                    }) == Walk::Failed)
        return Replay::Failed;
    return note.Truncate(originalSize) && note.Sync() ? Replay::Done : Replay::Failed;
}

} // namespace

std::string ChangeJournal::PathFor(const std::string& notePath)
{
    return notePath + "-journal";
}

uint64_t ChangeJournal::Checksum(uint64_t seed, std::span<const uint8_t> bytes)
{
    return Check(seed, bytes);
}

ChangeJournal::ChangeJournal(StoreFileSystem& files, std::string path,
                             std::unique_ptr<StoreFile> file, uint64_t nonce, uint64_t originalSize)
    : m_files(files), m_path(std::move(path)), m_file(std::move(file)), m_nonce(nonce),
      m_originalSize(originalSize)
{
}

ChangeJournal::~ChangeJournal() = default;

std::unique_ptr<ChangeJournal> ChangeJournal::Begin(StoreFileSystem& files,
                                                    const std::string& notePath,
                                                    uint64_t originalSize, std::error_code& error)
{
    std::string path = PathFor(notePath);
    auto file = files.CreateForWriting(path);
    if (!file) {
        error = files.LastError();
        return nullptr;
    }
    const uint64_t nonce = MakeNonce();
    std::array<uint8_t, kHeaderSize> head{};
    std::copy(kMagic.begin(), kMagic.end(), head.begin());
    StoreU64(head.data() + 8, nonce);
    StoreU64(head.data() + 16, originalSize);
    StoreU64(head.data() + 24, Check(0, std::span(head).first(24)));
    if (!file->WriteAt(0, head)) {
        error = file->LastError();
        file.reset();
        files.RemoveFile(path);
        return nullptr;
    }
    std::unique_ptr<ChangeJournal> journal(
        new ChangeJournal(files, std::move(path), std::move(file), nonce, originalSize));
    journal->m_end = kHeaderSize;
    return journal;
}

void ChangeJournal::MarkSaved(uint64_t begin, uint64_t end)
{
    auto next = m_saved.lower_bound(begin);
    if (next != m_saved.end() && next->first == end) {
        end = next->second;
        next = m_saved.erase(next);
    }
    if (next != m_saved.begin()) {
        auto before = std::prev(next);
        if (before->second == begin) {
            before->second = end;
            return;
        }
    }
    m_saved.emplace_hint(next, begin, end);
}

bool ChangeJournal::AppendRecord(StoreFile& note, uint64_t offset, uint64_t length)
{
    const size_t recordSize = kRecordHeadSize + static_cast<size_t>(length) + kCheckSize;
    try {
        if (m_buffer.size() < recordSize)
            m_buffer.resize(recordSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto record = std::span(m_buffer).first(recordSize);
    StoreU64(record.data(), offset);
    StoreU32(record.data() + 8, static_cast<uint32_t>(length));
    auto data = record.subspan(kRecordHeadSize, static_cast<size_t>(length));
    if (!ReadExactly(note, offset, data)) {
        m_error = note.LastError();
        return false;
    }
    StoreU64(record.data() + kRecordHeadSize + length,
             Check(Check(m_nonce, record.first(kRecordHeadSize)), data));
    if (!m_file->WriteAt(m_end, record)) {
        m_error = m_file->LastError();
        return false;
    }
    m_end += recordSize;
    m_pending = true;
    MarkSaved(offset, offset + length);
    return true;
}

bool ChangeJournal::Save(StoreFile& note, uint64_t offset, uint64_t length)
{
    if (offset >= m_originalSize)
        return true;
    const uint64_t end = m_originalSize - offset < length ? m_originalSize : offset + length;
    uint64_t pos = offset;
    while (pos < end) {
        // Skip what is saved already; save up to the next saved range.
        auto next = m_saved.upper_bound(pos);
        if (next != m_saved.begin()) {
            auto before = std::prev(next);
            if (before->second > pos) {
                pos = before->second;
                continue;
            }
        }
        const uint64_t stop = next == m_saved.end() ? end : std::min(end, next->first);
        while (pos < stop) {
            const uint64_t piece = std::min(stop - pos, kRecordBytes);
            if (!AppendRecord(note, pos, piece))
                return false;
            pos += piece;
        }
    }
    return true;
}

bool ChangeJournal::MakeDurable()
{
    if (!m_pending)
        return true;
    if (!m_file->Sync()) {
        m_error = m_file->LastError();
        return false;
    }
    if (!m_folderSynced) {
        if (!m_files.SyncParentFolder(m_path)) {
            m_error = m_files.LastError();
            return false;
        }
        m_folderSynced = true;
    }
    m_pending = false;
    return true;
}

bool ChangeJournal::RollBack(StoreFile& note)
{
    return m_file && ReplayInto(*m_file, note, m_buffer) == Replay::Done;
}

bool ChangeJournal::Remove()
{
    // The handle stays open until the side file is gone, so that a failed removal can still roll back.
    if (m_files.RemoveFile(m_path) == RemoveResult::Failed)
        return false;
    m_file.reset();
    // Only the change's durability rests on this; either state is whole.
    m_files.SyncParentFolder(m_path);
    return true;
}

bool ChangeJournal::Recover(StoreFileSystem& files, const std::string& notePath, StoreFile& note)
{
    const std::string path = PathFor(notePath);
    auto opening = files.OpenForReading(path);
    if (!opening.file)
        return opening.missing;
    std::vector<uint8_t> buffer;
    if (ReplayInto(*opening.file, note, buffer) == Replay::Failed)
        return false;
    opening.file.reset();
    if (files.RemoveFile(path) == RemoveResult::Failed)
        return false;
    files.SyncParentFolder(path);
    return true;
}

void ChangeJournal::DiscardStale(StoreFileSystem& files, const std::string& notePath)
{
    const std::string path = PathFor(notePath);
    if (files.RemoveFile(path) == RemoveResult::Removed)
        files.SyncParentFolder(path);
}
