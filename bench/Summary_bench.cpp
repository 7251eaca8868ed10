// The summary views' thumbnails on a large note file: the first paint of nine cells whose notes
// have no thumbnail yet (each made, stored, and so grows its record and moves the file's tail),
// beside the same on a file of only those nine notes (the difference is the tail moves), and the
// paint of nine cells from cached thumbnails, which is also what one scroll step repaints.
#include "bench/BenchStatistics.h"
#include "Shared/NoteList.h"
#include "app/NoteThumbnail.h"

#include "Shared/Note.h"
#include "Shared/NoteFormat.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr DisplayInfo kDisplay{16, 96};
constexpr gdi::Size kCell{50, 50};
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
    std::string& path = paths[count > 9 ? 1 : 0];
    if (!path.empty())
        return path;
    path = BenchFile("summary-" + std::to_string(count) + ".dat");
    std::filesystem::remove(path);
    NoteList list(path);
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

void PaintNineCells(benchmark::State& state, NoteList& list)
{
    for (uint16_t n = 0; n < 9; ++n) {
        auto note = list.LoadNote(n);
        if (!note || !ThumbnailForButton(*note, kCell, kDisplay).picture)
            state.SkipWithError("no thumbnail");
    }
}

void BM_FirstPaintWithoutThumbnails(benchmark::State& state)
{
    const std::string& original = NoteFile(static_cast<int>(state.range(0)));
    const std::string copy = BenchFile("summary-copy.dat");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        NoteList list(copy);
        state.ResumeTiming();
        PaintNineCells(state, list);
    }
    std::filesystem::remove(copy);
}
BENCHMARK(BM_FirstPaintWithoutThumbnails)
    ->Arg(1000)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 15); });

void BM_PaintFromCachedThumbnails(benchmark::State& state)
{
    const std::string copy = BenchFile("summary-cached.dat");
    std::filesystem::copy_file(NoteFile(1000), copy,
                               std::filesystem::copy_options::overwrite_existing);
    NoteList list(copy);
    PaintNineCells(state, list);
    for (auto _ : state)
        PaintNineCells(state, list);
    std::filesystem::remove(copy);
}
BENCHMARK(BM_PaintFromCachedThumbnails)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 30); });

} // namespace

BENCHMARK_MAIN();
