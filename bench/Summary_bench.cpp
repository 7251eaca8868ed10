// The thumbnail matrix on a large note file. The first paint of nine cells whose notes have no
// thumbnail yet: each is made and stored, which grows its record and moves the file's tail; the
// thumbnails stored one by one (a move per note) or together before the paint (one move), each
// beside the same on a file of only those nine notes in the same run, whose difference gives the
// share of the time that is tail moves (counter tail_moves_pct). Then one scroll step of a 3 x 3
// grid, by a row onto three notes without thumbnails and onto notes that all have theirs (the
// same as a paint from cached thumbnails).
#include "bench/BenchStatistics.h"
#include "Shared/NoteList.h"
#include "app/core/NoteThumbnail.h"

#include "Shared/Note.h"
#include "Shared/NoteFormat.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DisplayInfo kDisplay{16, 96};
constexpr gdi::Size kCell{50, 50};
constexpr int kCells = 9;
constexpr int kColumns = 3;
// The bitmap mode whose pixels are always stored as they are.
constexpr uint16_t kStoredUncoded = 3;

std::string BenchFile(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("jexto-bench-" + name)).string();
}

// count notes of about 31 KB each: a 120 x 128 drawing stored uncoded.
const std::string& NoteFile(int count)
{
    static std::string paths[2];
    std::string& path = paths[count > kCells ? 1 : 0];
    if (!path.empty())
        return path;
    path = BenchFile("summary-" + std::to_string(count) + ".dat");
    std::filesystem::remove(path);
    NoteList list(path, PosixFileSystem(), Journaling::Off);
    auto drawing = gdi::Dib::Create(120, 128, 16);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 120; ++x)
            drawing->SetPixelValue(x, y, static_cast<uint32_t>(x * 7 + y * 13));
    for (int i = 0; i < count; ++i) {
        uint16_t index = 0xFFFF;
        auto note = list.CreateNote(index);
        BitmapHeader header;
        note->WriteBitmap(header, drawing->Bytes(), 128, 120,
                          static_cast<uint32_t>(drawing->Stride()), 16, kStoredUncoded);
        note->SaveRecord();
    }
    return path;
}

std::string FreshCopy(const std::string& original, const std::string& name)
{
    const std::string copy = BenchFile(name);
    std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

// What the matrix does to show notes first .. first + 8: with `together`, its cells' missing
// thumbnails stored in one change first; then every cell paints (making and storing its own when
// it has none).
void ShowCells(benchmark::State& state, NoteList& list, int first, bool together)
{
    if (together && !StoreMissingThumbnails(list, nullptr, first, kCells, kCell, kDisplay))
        state.SkipWithError("thumbnails not stored");
    for (int n = first; n < first + kCells; ++n) {
        auto note = list.LoadNote(static_cast<uint16_t>(n));
        if (!note || !ThumbnailForButton(*note, kCell, kDisplay).picture)
            state.SkipWithError("no thumbnail");
    }
}

double SecondsToShowOnACopy(benchmark::State& state, int notes, bool together)
{
    NoteList list(FreshCopy(NoteFile(notes), "summary-copy.dat"));
    const auto start = std::chrono::steady_clock::now();
    ShowCells(state, list, 0, together);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FirstPaintWithoutThumbnails(benchmark::State& state)
{
    const bool together = state.range(0) != 0;
    double share = 0;
    for (auto _ : state) {
        const double large = SecondsToShowOnACopy(state, 1000, together);
        const double nineNotes = SecondsToShowOnACopy(state, kCells, together);
        state.SetIterationTime(large);
        share = 100 * (large - nineNotes) / large;
    }
    state.counters["tail_moves_pct"] = share;
    std::filesystem::remove(BenchFile("summary-copy.dat"));
}
BENCHMARK(BM_FirstPaintWithoutThumbnails)
    ->ArgName("together")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 15); });

// One line down of a 3 x 3 grid showing notes 0-8 with their thumbnails: notes 3-11 are shown and
// 9-11 have none yet.
void BM_ScrollStepOntoNotesWithoutThumbnails(benchmark::State& state)
{
    static const std::string painted = [] {
        const std::string path = FreshCopy(NoteFile(1000), "summary-painted.dat");
        NoteList list(path);
        StoreMissingThumbnails(list, nullptr, 0, kCells, kCell, kDisplay);
        return path;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        NoteList list(FreshCopy(painted, "summary-copy.dat"));
        state.ResumeTiming();
        ShowCells(state, list, kColumns, true);
    }
    std::filesystem::remove(BenchFile("summary-copy.dat"));
}
BENCHMARK(BM_ScrollStepOntoNotesWithoutThumbnails)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 15); });

// A scroll step, or any repaint, of nine cells whose notes all have their thumbnails.
void BM_ScrollStepOntoNotesWithThumbnails(benchmark::State& state)
{
    NoteList list(FreshCopy(NoteFile(1000), "summary-cached.dat"));
    ShowCells(state, list, 0, true);
    ShowCells(state, list, kColumns, true);
    int first = 0;
    for (auto _ : state) {
        ShowCells(state, list, first, true);
        first = kColumns - first;
    }
    std::filesystem::remove(BenchFile("summary-cached.dat"));
}
BENCHMARK(BM_ScrollStepOntoNotesWithThumbnails)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 30); });

} // namespace

BENCHMARK_MAIN();
