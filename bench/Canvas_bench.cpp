// The note canvas's costs a user feels: one ink batch as the note view draws it (128 stylus points
// with the thick pen, then the changed box copied to the window's buffer), the same pen move and a
// repaint of the whole view in a note view on the display (run under tools/with-xvfb), each on a
// small note (the view's size) and on a large one (480 x 640 at the 480 x 640 screen profile,
// taller than the view and scrolled to its end), and the way from opening a large note file to the
// current note's drawing in the canvas.
#include "bench/BenchStatistics.h"
#include "app/core/InkStroke.h"
#include "app/core/NoteCanvas.h"
#include "app/document/JextoDoc.h"
#include "app/services/CanvasHost.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "app/core/VoiceScratchFile.h"
#include "app/views/NoteView.h"

#include "platform/ui/Application.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr DisplayInfo kDisplay{16, 192};
// The note view's client height at the 480 x 640 profile, below the caption and above the bars.
constexpr int kViewHeight = 468;

// The two notes a view shows: one of the view's own size, and a large one scrolled to its end.
enum NoteKind { kSmallNote, kLargeScrolledNote };

// The window's own pixels, which each changed box is copied into.
class BufferWindow : public CanvasWindow {
public:
    BufferWindow() : m_pixels(*gdi::Dib::Create(kWidth, kHeight, 16)) {}
    void RedrawNow() override {}
    void CopyToWindow(const gdi::Dib& noteBitmap, const WindowCopy& copy) override
    {
        gdi::Painter(m_pixels).Copy(copy.windowPos.x, copy.windowPos.y, int(copy.noteBox.Width()),
                                    int(copy.noteBox.Height()), noteBitmap, copy.noteBox.left,
                                    copy.noteBox.top);
    }
    void ShowMessage(const std::string&) override {}
    const gdi::Dib& Pixels() const { return m_pixels; }

private:
    gdi::Dib m_pixels;
};

// A fast handwriting-like stroke, about two pixels between stylus points, wandering over the
// window, in the screen's quarter pixels (the window at the screen's top-left corner). Each pen
// move brings a full batch and lands one step further on.
class HandwritingStylus : public StylusPointSource {
public:
    explicit HandwritingStylus(int windowHeight) : m_windowHeight(windowHeight) {}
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
    gdi::Point At(double t) const
    {
        const double half = m_windowHeight / 2.0;
        const double x = 240 + 200 * std::sin(t * 0.011) + 15 * std::sin(t * 0.21);
        const double y = half + (half - 40) * std::sin(t * 0.0037) + 25 * std::cos(t * 0.17);
        return {int(std::lround(4 * x)), int(std::lround(4 * y))};
    }
    int m_windowHeight;
    double m_t = 0;
};

void InkBatchThickPen(benchmark::State& state, NoteKind kind)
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
    const bool large = kind == kLargeScrolledNote;
    canvas.ResizeNoteBitmap(kWidth, large ? kHeight : kViewHeight);
    const InkViewport view{{0, large ? kHeight - kViewHeight : 0}, kWidth, kViewHeight, {0, 0}};
    HandwritingStylus stylus(kViewHeight);
    InkStroke stroke;
    stroke.PenDown(stylus.PenPosition(), view);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stroke.PenMove(canvas, stylus.PenPosition(), stylus, view));
        benchmark::DoNotOptimize(window.Pixels().Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(InkBatchThickPen, small_note, kSmallNote)->Apply([](auto* b) {
    PerRunStatistics(b, 2000)->Unit(benchmark::kMicrosecond);
});
BENCHMARK_CAPTURE(InkBatchThickPen, large_scrolled_note, kLargeScrolledNote)->Apply([](auto* b) {
    PerRunStatistics(b, 2000)->Unit(benchmark::kMicrosecond);
});

// ---- The note view on the display ----

// What the views need of the program: a note file and scratch file of their own, the base size,
// the display.
class ScreenHost : public DocumentHost, public CanvasHost {
public:
    explicit ScreenHost(const std::string& folder)
        : m_notePath(folder + "/Notes.jxn"), m_voice(folder + "/TempNote.wav")
    {
    }
    std::string GetNoteFilePath() override { return m_notePath; }
    std::u16string GetNoteFileDevicePath() override { return u"\\Program Files\\Jexto\\Notes.jxn"; }
    VoiceScratchFile& GetVoiceScratchFile() override { return m_voice; }
    bool IsOpenedWithIndex() const override { return false; }
    uint32_t ReadNextAlarmId() override { return 0; }
    int GetLogPixelsX() override { return kDisplay.dpi; }
    void BroadcastShowNoteView(uint32_t) override {}
    NoteBaseSize& GetNoteBaseSize() override { return m_baseSize; }
    DisplayInfo GetDisplayInfo() const override { return kDisplay; }
    bool IsInputPanelUp() override { return false; }

private:
    std::string m_notePath;
    VoiceScratchFile m_voice;
    NoteBaseSize m_baseSize;
};

bool g_screen = false;

// A frame on the display showing a note view of one yellow note with the thick black pen: the
// small note's drawing has the view's size, the large one's is 480 x 640 and the view is scrolled
// to its end.
class NoteOnScreen {
public:
    explicit NoteOnScreen(NoteKind kind)
        : m_folder((std::filesystem::temp_directory_path() / "jexto-bench-screen").string()),
          m_host((std::filesystem::create_directories(m_folder), m_folder))
    {
        std::filesystem::remove(m_host.GetNoteFilePath());
        ui::SetScreenProfile({kWidth, kHeight, kDisplay.dpi});
        // The first view learns the base size from its client area.
        Show();
        const int viewHeight = m_view->ClientSize().height;
        WriteNote(kind == kLargeScrolledNote ? kHeight : viewHeight);
        Show();
        if (kind == kLargeScrolledNote)
            m_view->ScrollToPosition({0, kHeight - viewHeight});
        ui::ProcessPendingEvents();
    }
    ~NoteOnScreen()
    {
        m_frame.reset();
        m_doc.reset();
        ui::ProcessPendingEvents();
        std::filesystem::remove_all(m_folder);
    }

    bool Scrolls() const { return m_view->TotalSize().height > m_view->ClientSize().height; }

    // The next step of a handwriting-like stroke over the view.
    void MovePen()
    {
        const int height = m_view->ClientSize().height;
        m_t += 1;
        const gdi::Point at{int(240 + 200 * std::sin(m_t * 0.05)),
                            int(height / 2 + (height / 2 - 40) * std::sin(m_t * 0.017))};
        if (!m_view->IsPenDown())
            m_view->OnPenDown(at);
        m_view->OnPenMove(at);
    }

    void Repaint()
    {
        m_view->Invalidate();
        m_view->UpdateNow();
    }

private:
    void WriteNote(int height)
    {
        m_frame.reset();
        m_doc.reset();
        std::filesystem::remove(m_host.GetNoteFilePath());
        NoteList list(m_host.GetNoteFilePath());
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        note->SetColour(2);
        gdi::Dib drawing = *gdi::Dib::Create(kWidth, height, 16);
        gdi::Painter(drawing).FillRect({0, 0, kWidth, height}, {255, 255, 0});
        BitmapHeader header;
        note->WriteBitmap(header, drawing.Bytes(), uint16_t(height), kWidth,
                          uint32_t(drawing.Stride()), 16, 1);
        note->SaveRecord();
        NoteSettings& preferences = list.LoadSettings();
        preferences.InkColour = 1;
        preferences.PenTool = kPenThick;
        list.SaveSettingsAndClose();
    }

    void Show()
    {
        m_doc = std::make_unique<CJextoDoc>(m_host);
        m_frame = std::make_unique<ui::FrameWindow>();
        m_frame->Create(m_doc.get(), "Jexto");
        m_frame->Show(true);
        m_view = static_cast<CNoteView*>(
            m_frame->SwapToView(std::make_unique<CNoteView>(*m_doc, m_host)));
        m_doc->UpdateViewsShowNote();
        ui::ProcessPendingEvents();
    }

    std::string m_folder;
    ScreenHost m_host;
    std::unique_ptr<CJextoDoc> m_doc;
    std::unique_ptr<ui::FrameWindow> m_frame;
    CNoteView* m_view = nullptr;
    double m_t = 0;
};

// One screen of each kind for the whole run: each repetition times one pen move or one repaint.
std::unique_ptr<NoteOnScreen> g_screens[2];

NoteOnScreen* ScreenFor(benchmark::State& state, NoteKind kind)
{
    if (!g_screen) {
        state.SkipWithError("needs a display: run it under tools/with-xvfb");
        return nullptr;
    }
    auto& screen = g_screens[kind];
    if (!screen)
        screen = std::make_unique<NoteOnScreen>(kind);
    if (kind == kLargeScrolledNote && !screen->Scrolls()) {
        state.SkipWithError("the large note does not scroll");
        return nullptr;
    }
    return screen.get();
}

// One pen move of a stroke going on, from the view's handler until the window has painted the
// ink's box.
void InkEchoInTheView(benchmark::State& state, NoteKind kind)
{
    NoteOnScreen* screen = ScreenFor(state, kind);
    if (!screen)
        return;
    for (auto _ : state)
        screen->MovePen();
}
BENCHMARK_CAPTURE(InkEchoInTheView, small_note, kSmallNote)->Apply([](auto* b) {
    PerRunStatistics(b, 2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
});
BENCHMARK_CAPTURE(InkEchoInTheView, large_scrolled_note, kLargeScrolledNote)->Apply([](auto* b) {
    PerRunStatistics(b, 2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
});

// The whole view painted again, as the toolkit asks when the view scrolls or its scroll bars show.
void RepaintWholeView(benchmark::State& state, NoteKind kind)
{
    NoteOnScreen* screen = ScreenFor(state, kind);
    if (!screen)
        return;
    for (auto _ : state)
        screen->Repaint();
}
BENCHMARK_CAPTURE(RepaintWholeView, small_note, kSmallNote)->Apply([](auto* b) {
    PerRunStatistics(b, 500)->UseRealTime()->Unit(benchmark::kMicrosecond);
});
BENCHMARK_CAPTURE(RepaintWholeView, large_scrolled_note, kLargeScrolledNote)->Apply([](auto* b) {
    PerRunStatistics(b, 500)->UseRealTime()->Unit(benchmark::kMicrosecond);
});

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
            note->WriteBitmap(header, drawing.Bytes(), kHeight, kWidth, uint32_t(drawing.Stride()),
                              16, 1);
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

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_screen = ui::StartToolkit(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (auto& screen : g_screens)
        screen.reset();
    benchmark::Shutdown();
    if (g_screen)
        ui::StopToolkit();
    return 0;
}
