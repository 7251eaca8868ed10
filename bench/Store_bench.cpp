// The note store's costs: moving the rest of a large note file, what making such a change crash-safe
// adds to it, walking many records, and the run-length coding of a full-screen drawing, each beside
// a plain copy of the same bytes or the same change without its journal.
#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/RecordStore.h"
#include "Shared/RunLengthCodec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kLargeFile = 50u << 20;

std::string BenchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("jexto-bench-") + name)).string();
}

// A note file with a small record 0 in front of one record holding `tail` bytes.
void MakeFrontAndTail(const std::string& path, size_t tail)
{
    std::filesystem::remove(path);
    NoteList list(path, PosixFileSystem(), Journaling::Off);
    uint16_t index = 0xFFFF;
    list.CreateNote(index);
    index = 0xFFFF;
    auto big = list.CreateNote(index);
    std::vector<uint8_t> bytes(tail, 0x5A);
    list.WriteRecord(1, 0, bytes);
}

void BM_GrowFrontRecord(benchmark::State& state)
{
    const std::string path = BenchFile("grow.dat");
    MakeFrontAndTail(path, kLargeFile);
    // The move alone; BM_GrowNote measures what the journal adds.
    RecordStore store(path, PosixFileSystem(), Journaling::Off);
    std::vector<uint8_t> record(18);
    for (auto _ : state) {
        // Each rewrite outgrows the record's capacity by one byte: a gap of 101 bytes.
        record.resize(record.size() + 101);
        if (!store.WriteRecord(0, 0, record))
            state.SkipWithError("rewrite failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeFile));
    std::filesystem::remove(path);
}
BENCHMARK(BM_GrowFrontRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopyOfTheSameBytes(benchmark::State& state)
{
    const std::string path = BenchFile("copy.dat");
    MakeFrontAndTail(path, kLargeFile);
    int fd = ::open(path.c_str(), O_RDWR);
    std::vector<uint8_t> buffer(kLargeFile);
    for (auto _ : state) {
        // One large buffer: read the whole tail, write it back 101 bytes further on.
        benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), 400));
        benchmark::DoNotOptimize(::pwrite(fd, buffer.data(), buffer.size(), 501));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeFile));
    ::close(fd);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainCopyOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WalkRecords(benchmark::State& state)
{
    constexpr int kRecords = 10000;
    const std::string path = BenchFile("walk.dat");
    std::filesystem::remove(path);
    {
        NoteList list(path, PosixFileSystem(), Journaling::Off);
        list.Start();
        for (int i = 0; i < kRecords; ++i) {
            uint16_t index = 0xFFFF;
            list.CreateNote(index);
        }
        list.Stop();
    }
    RecordStore store(path);
    for (auto _ : state) {
        store.Start();
        const int count = store.CountRecords();
        for (int n = 0; n < count; ++n)
            benchmark::DoNotOptimize(store.SeekRecord(n));
        store.Stop();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WalkRecords)->Unit(benchmark::kMillisecond);

// The real file layer with every sync skipped: the journal's copying without the wait for the disk.
class UnsyncedFile final : public StoreFile {
public:
    explicit UnsyncedFile(std::unique_ptr<StoreFile> file) : m_file(std::move(file)) {}
    std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override
    {
        return m_file->ReadAt(offset, buffer);
    }
    bool WriteAt(uint64_t offset, std::span<const uint8_t> data) override
    {
        return m_file->WriteAt(offset, data);
    }
    std::optional<uint64_t> Size() override { return m_file->Size(); }
    bool Truncate(uint64_t size) override { return m_file->Truncate(size); }
    bool Sync() override { return true; }

private:
    std::unique_ptr<StoreFile> m_file;
};

class UnsyncedFileSystem final : public StoreFileSystem {
public:
    FileOpening OpenExclusive(const std::string& path) override
    {
        FileOpening opening = m_real.OpenExclusive(path);
        opening.file = Wrap(std::move(opening.file));
        return opening;
    }
    bool CreateNew(const std::string& path) override { return m_real.CreateNew(path); }
    FileOpening OpenForReading(const std::string& path) override
    {
        return m_real.OpenForReading(path);
    }
    std::unique_ptr<StoreFile> CreateForWriting(const std::string& path) override
    {
        return Wrap(m_real.CreateForWriting(path));
    }
    RemoveResult RemoveFile(const std::string& path) override { return m_real.RemoveFile(path); }
    bool Exists(const std::string& path) override { return m_real.Exists(path); }
    bool SyncParentFolder(const std::string&) override { return true; }

private:
    static std::unique_ptr<StoreFile> Wrap(std::unique_ptr<StoreFile> file)
    {
        if (!file)
            return nullptr;
        return std::make_unique<UnsyncedFile>(std::move(file));
    }
    StoreFileSystem& m_real = PosixFileSystem();
};

// 1000 notes of 30 000 bytes each (a body text), 30 MB in all.
void MakeThousandNotes(const std::string& path)
{
    std::filesystem::remove(path);
    NoteList list(path, PosixFileSystem(), Journaling::Off);
    list.LoadSettings();
    const std::u16string text(14989, u'n');
    for (int i = 0; i < 1000; ++i) {
        uint16_t index = 0xFFFF;
        auto note = list.CreateNote(index);
        note->SetNoteString(NoteElementTag::BodyText, text);
        note->SaveRecord();
    }
}

enum Safety { kNoJournal, kJournal, kJournalUnsynced };

// A note of a 1000-note, 30 MB file saved after a change that outgrows its slack, so that every
// save moves the rest of the file: with the journal (what the program does), without it, and
// with the journal but no syncs (where the journal's time goes).
void BM_GrowNote(benchmark::State& state)
{
    const auto n = static_cast<uint16_t>(state.range(0));
    const auto safety = static_cast<Safety>(state.range(1));
    const std::string path = BenchFile("thousand.dat");
    MakeThousandNotes(path);
    UnsyncedFileSystem unsynced;
    StoreFileSystem& files = safety == kJournalUnsynced ? unsynced : PosixFileSystem();
    NoteList list(path, files, safety == kNoJournal ? Journaling::Off : Journaling::On);
    auto note = list.LoadNote(n);
    // 125 bytes more each time: beyond the 100 bytes of slack the last growth left.
    const std::u16string title(60, u't');
    for (auto _ : state) {
        note->SetNoteString(NoteElementTag::NoteTitle, title);
        if (!note->SaveRecord())
            state.SkipWithError("save failed");
    }
    note.reset();
    state.SetLabel(safety == kNoJournal ? "no journal"
                   : safety == kJournal ? "journal"
                                        : "journal, syncs skipped");
    std::filesystem::remove(path);
}
BENCHMARK(BM_GrowNote)
    ->ArgNames({"note", "safety"})
    ->ArgsProduct({{0, 500, 999}, {kNoJournal, kJournal, kJournalUnsynced}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A 480x640 16-bit drawing: white paper with a few hundred black ink strokes.
std::vector<uint8_t> InkDrawing()
{
    constexpr int kWidth = 480, kHeight = 640, kStride = kWidth * 2;
    std::vector<uint8_t> pixels(kStride * kHeight, 0xFF);
    std::mt19937 random(1);
    for (int stroke = 0; stroke < 300; ++stroke) {
        int x = static_cast<int>(random() % kWidth), y = static_cast<int>(random() % kHeight);
        for (int step = 0; step < 80; ++step) {
            x = std::clamp(x + static_cast<int>(random() % 5) - 2, 0, kWidth - 3);
            y = std::clamp(y + static_cast<int>(random() % 5) - 2, 0, kHeight - 3);
            for (int dy = 0; dy < 3; ++dy)
                std::memset(&pixels[(y + dy) * kStride + x * 2], 0, 6);
        }
    }
    return pixels;
}

void BM_RunLengthEncode(benchmark::State& state)
{
    const auto pixels = InkDrawing();
    std::vector<uint8_t> out;
    size_t coded = 0;
    for (auto _ : state) {
        out.assign(RunLength::kOutputStep, 0);
        coded = EncodeRle(out, pixels, 640, 960, 16);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["coded_bytes"] = static_cast<double>(coded);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_RunLengthEncode);

void BM_RunLengthDecode(benchmark::State& state)
{
    const auto pixels = InkDrawing();
    std::vector<uint8_t> coded(RunLength::kOutputStep);
    coded.resize(EncodeRle(coded, pixels, 640, 960, 16));
    std::vector<uint8_t> back(pixels.size());
    for (auto _ : state) {
        DecodeRle(back, coded, 16);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_RunLengthDecode);

void BM_MemcpyOfTheDrawing(benchmark::State& state)
{
    const auto pixels = InkDrawing();
    std::vector<uint8_t> copy(pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels.size()));
}
BENCHMARK(BM_MemcpyOfTheDrawing);

} // namespace

BENCHMARK_MAIN();
