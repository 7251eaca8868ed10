// The alarm engine's search of the note file: the next alarm over a 1000-note, 30 MB file with the
// cache warm, reading the alarm headers alone, beside the same search loading every whole note.
#include "app/core/AlarmEngine.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kNotes = 1000;
constexpr size_t kNoteBytes = 30u * 1000 * 1000 / kNotes;
constexpr int64_t kNow = 1772900000;

std::string BenchFile()
{
    return (std::filesystem::temp_directory_path() / "jexto-bench-alarms.dat").string();
}

// Every fifth note has an alarm, some ahead of now and some behind it; each note carries a drawing's
// worth of bytes behind its header.
void MakeNoteFile(const std::string& path)
{
    std::filesystem::remove(path);
    NoteList list(path, PosixFileSystem(), Journaling::Off);
    for (int i = 0; i < kNotes; ++i) {
        uint16_t index = 0xFFFF;
        auto note = list.CreateNote(index);
        if (i % 5 == 0)
            WriteAlarmFields(*note,
                             {static_cast<uint32_t>(kNow + (i % 2 ? 1 : -1) * (1000 + 37 * i)),
                              kRepeatDaily, 0});
        Note::Header header{};
        note->GetHeader(header);
        std::vector<uint8_t> record(kNoteBytes, 0x5A);
        std::copy(header.begin(), header.end(), record.begin());
        list.WriteRecord(index, note->GetRecordKind(), record);
        note->DiscardChanges();
    }
    list.LoadSettings();
    list.SaveSettingsAndClose();
}

void Search(benchmark::State& state, bool headersOnly)
{
    const std::string path = BenchFile();
    MakeNoteFile(path);
    NoteList notes(path);
    for (auto _ : state) {
        notes.Start();
        AlarmSource source = NoteFileAlarms(notes);
        if (!headersOnly)
            source.read = [&notes](uint16_t i) -> std::optional<AlarmFields> {
                auto note = notes.LoadNote(i);
                return note ? ReadAlarmFields(*note) : std::nullopt;
            };
        const std::optional<NextAlarm> next = FindNextAlarm(source, kNow);
        notes.Stop();
        if (!next)
            state.SkipWithError("no next alarm found");
        benchmark::DoNotOptimize(next);
    }
    std::filesystem::remove(path);
}

void BM_NextAlarmFromTheHeaders(benchmark::State& state)
{
    Search(state, true);
}
BENCHMARK(BM_NextAlarmFromTheHeaders)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15);

void BM_NextAlarmLoadingWholeNotes(benchmark::State& state)
{
    Search(state, false);
}
BENCHMARK(BM_NextAlarmLoadingWholeNotes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(15);

} // namespace

BENCHMARK_MAIN();
