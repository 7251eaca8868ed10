// Closing a text edit of 20 typed lines at (0,0) of a small note at 192 dpi: the lines broken by
// the edit font's line breaker, drawn into the note bitmap and recorded as a text label; the save
// of the note file apart, and one full copy of the note bitmap to the window's buffer beside them.
#include "app/core/CanvasTesting.h"
#include "app/core/NoteCanvas.h"
#include "Shared/NoteList.h"
#include "app/core/TextTool.h"

#include "platform/gdi/Font.h"
#include "platform/ui/TextEdit.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 468;
constexpr DisplayInfo kDisplay{16, 192};

std::u16string TwentyLines()
{
    std::u16string text;
    for (int i = 0; i < 20; ++i)
        text += u"line " + std::u16string(1, char16_t(u'a' + i)) + u" of the typed note text\r\n";
    text.pop_back();
    text.pop_back();
    return text;
}

void BM_CommitTwentyLines(benchmark::State& state)
{
    auto font = gdi::Font::Open({"Tahoma", (9 * 192 + 36) / 72, false}).font;
    const FontFace face(*font);
    NoteBaseSize base;
    NoteCanvas canvas(kDisplay, base);
    canvas.ResizeNoteBitmap(kWidth, kHeight);
    const TextEntry entry{{0, 0, kWidth, kHeight}, TwentyLines(), nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        auto note = BlankNote();
        state.ResumeTiming();
        benchmark::DoNotOptimize(canvas.CommitText(*note, face, entry, {}));
    }
}
BENCHMARK(BM_CommitTwentyLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true);

void BM_SaveNoteWithLabel(benchmark::State& state)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "jexto-text-bench.jxn";
    std::filesystem::remove(path);
    NoteList list(path.string());
    uint16_t index = StoreRecord::kNoRecord;
    auto note = list.CreateNote(index);
    auto font = gdi::Font::Open({"Tahoma", (9 * 192 + 36) / 72, false}).font;
    NoteBaseSize base;
    NoteCanvas canvas(kDisplay, base);
    canvas.ResizeNoteBitmap(kWidth, kHeight);
    canvas.CommitText(*note, FontFace(*font), {{0, 0, kWidth, kHeight}, TwentyLines(), nullptr},
                      {});
    canvas.SaveNoteBitmap(*note, 1);
    for (auto _ : state) {
        if (!note->SaveRecord()) {
            state.SkipWithError("the note could not be saved");
            break;
        }
    }
    note.reset();
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveNoteWithLabel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true);

void BM_FullRedrawCopy(benchmark::State& state)
{
    NoteBaseSize base;
    NoteCanvas canvas(kDisplay, base);
    canvas.ResizeNoteBitmap(kWidth, kHeight);
    gdi::Dib window = *gdi::Dib::Create(kWidth, kHeight, 16);
    for (auto _ : state) {
        gdi::Painter(window).Copy(0, 0, kWidth, kHeight, canvas.NoteBitmap(), 0, 0);
        benchmark::DoNotOptimize(window.Bytes().data());
    }
}
BENCHMARK(BM_FullRedrawCopy)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
