// The note canvas's two costs a user feels: one ink batch as the note view draws it (128 stylus
// points into a 480 x 640 drawing with the thick pen, then the changed box copied to the window's
// buffer), and the way from opening a large note file to the current note's drawing in the canvas.
#include "BenchStatistics.h"
#include "InkStroke.h"
#include "NoteCanvas.h"
#include "NoteList.h"
#include "NoteSettings.h"
#include "VoiceScratchFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr DisplayInfo kDisplay{16, 192};

// The window's own pixels, which each changed box is copied into.
class BufferWindow : public CanvasWindow {
public:
    BufferWindow() : m_pixels(*gdi::Dib::Create(kWidth, kHeight, 16)) {}
    void RedrawNow() override {}
    void CopyToWindow(const gdi::Dib& noteBitmap, const WindowCopy& copy) override
    {
        gdi::Painter(m_pixels).Copy(copy.windowPos.x, copy.windowPos.y, int(copy.noteBox.Width()),
                                    int(copy.noteBox.Height()), noteBitmap, copy.noteBox.left, copy.noteBox.top);
    }
    void ShowMessage(const std::string&) override {}
    const gdi::Dib& Pixels() const { return m_pixels; }

private:
    gdi::Dib m_pixels;
};

// A fast handwriting-like stroke, about two pixels between stylus points, wandering over the page,
// in the screen's quarter pixels (the window at the screen's top-left corner). Each pen move
// brings a full batch and lands one step further on.
class HandwritingStylus : public StylusPointSource {
public:
    int ReadStylusPoints(std::span<gdi::Point> out) override
    {
        const size_t n = std::min<size_t>(out.size(), InkStroke::kMaxFetched);
        for (size_t i = 0; i < n; ++i)
            out[i] = At(m_t + double(i));
        m_t += double(n) + 1;
        return int(n);
    }
    // Where the pen is at the move message that ends the coming batch.
    gdi::Point PenPosition() const
    {
        const gdi::Point q = At(m_t + InkStroke::kMaxFetched);
        return {q.x / 4, q.y / 4};
    }

private:
    static gdi::Point At(double t)
    {
        const double x = 240 + 200 * std::sin(t * 0.011) + 15 * std::sin(t * 0.21);
        const double y = 320 + 280 * std::sin(t * 0.0037) + 25 * std::cos(t * 0.17);
        return {int(std::lround(4 * x)), int(std::lround(4 * y))};
    }
    double m_t = 0;
};

void InkBatchThickPen(benchmark::State& state)
{
    NoteBaseSize base;
    NoteCanvas canvas(kDisplay, base);
    BufferWindow window;
    canvas.SetWindow(&window);
    NoteSettings preferences;
    preferences.InkColour = 1;
    preferences.PenTool = kPenThick; // 10 pixels at 192 dpi
    canvas.SelectBackground(2);
    canvas.ApplyInkPens(preferences, 2);
    canvas.ResizeNoteBitmap(kWidth, kHeight);
    const InkViewport view{{0, 0}, kWidth, kHeight, {0, 0}};
    HandwritingStylus stylus;
    InkStroke stroke;
    stroke.PenDown(stylus.PenPosition(), view);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stroke.PenMove(canvas, stylus.PenPosition(), stylus, view));
        benchmark::DoNotOptimize(window.Pixels().Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(InkBatchThickPen)->Apply([](auto* b) { PerRunStatistics(b, 2000)->Unit(benchmark::kMicrosecond); });

// ---- From the note file to the drawing ----

constexpr int kNotes = 1000;
constexpr uint64_t kFileBytes = 30u << 20;

std::string BenchFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("jexto-bench-") + name)).string();
}

// A drawing with ink scattered over the page, tuned so that its coded form is about 30 KB.
gdi::Dib InkedDrawing(std::mt19937& random)
{
    gdi::Dib drawing = *gdi::Dib::Create(kWidth, kHeight, 16);
    gdi::Painter painter(drawing);
    painter.FillRect(painter.Bounds(), {255, 255, 0});
    const gdi::Pen pen{gdi::Black, 2};
    for (int stroke = 0; stroke < 55; ++stroke) {
        std::vector<gdi::Point> points{{int(random() % kWidth), int(random() % kHeight)}};
        for (int step = 0; step < 12; ++step) {
            const gdi::Point last = points.back();
            points.push_back({std::clamp(last.x + int(random() % 41) - 20, 0, kWidth - 1),
                              std::clamp(last.y + int(random() % 41) - 20, 0, kHeight - 1)});
        }
        painter.DrawPolyline(points, pen);
    }
    return drawing;
}

// 1000 notes with full-screen drawings, 30 MB in all.
const std::string& LargeNoteFile()
{
    static const std::string path = [] {
        const std::string p = BenchFile("canvas-notes.dat");
        std::filesystem::remove(p);
        NoteList list(p);
        list.Start();
        std::mt19937 random(7);
        const uint64_t perNote = kFileBytes / kNotes;
        for (int n = 0; n < kNotes; ++n) {
            uint16_t index = StoreRecord::kNoRecord;
            auto note = list.CreateNote(index);
            const gdi::Dib drawing = InkedDrawing(random);
            BitmapHeader header;
            note->WriteBitmap(header, drawing.Bytes(), kHeight, kWidth, uint32_t(drawing.Stride()), 16, 1);
            // Top each note up to its share of the file with a recording.
            const size_t size = note->Bytes().size();
            if (size + 5 < perNote) {
                const std::string voice = p + ".wav";
                const std::string bytes(perNote - size - 5, '\x55');
                std::ofstream(voice, std::ios::binary) << bytes;
                note->ImportVoice(voice);
                std::filesystem::remove(voice);
            }
            note->SaveRecord();
        }
        list.Stop();
        return p;
    }();
    return path;
}

void NoteFileToCanvas(benchmark::State& state)
{
    const std::string& path = LargeNoteFile();
    const std::string voicePath = BenchFile("canvas-voice.wav");
    VoiceScratchFile voice(voicePath);
    NoteBaseSize base;
    base.TakeScreenSize(kWidth, kHeight);
    for (auto _ : state) {
        NoteList list(path);
        if (list.CountRecords() != kNotes)
            state.SkipWithError("the note file is not as made");
        auto note = list.LoadNote(0);
        const NoteSettings& preferences = list.LoadSettings();
        NoteCanvas canvas(kDisplay, base);
        uint32_t mode = 0;
        canvas.StartWithNote({*note, preferences, mode}, voice);
        benchmark::DoNotOptimize(canvas.NoteBitmap().Bits());
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1 << 20);
    NoteList list(path);
    BitmapHeader stored;
    if (auto note = list.LoadNote(0); note && note->GetBitmapHeader(stored))
        state.counters["coded_drawing_KB"] = stored.storedLength / 1024.0;
    std::filesystem::remove(voicePath);
}
BENCHMARK(NoteFileToCanvas)->Apply([](auto* b) {
    PerRunStatistics(b, 200)->UseRealTime()->Unit(benchmark::kMillisecond);
});

} // namespace

BENCHMARK_MAIN();
