// One scroll step of the thumbnail list on the display (run under tools/with-xvfb) through a
// 1000-note, 30 MB note file: the scroll bar's line down, the rows refilled (three captions loaded
// per row) and every row button painted. Once with the thumbnails already cached in the notes, the
// usual case, and once through a file without them, where each step makes and stores the thumbnail
// of the note that comes into view (its record grows and the file's tail moves).
#include "bench/BenchStatistics.h"

#include "app/core/VoiceScratchFile.h"
#include "app/document/JextoDoc.h"
#include "app/resources/Resources.h"
#include "app/services/CanvasHost.h"
#include "app/views/NoteButtons.h"
#include "app/views/ThumbnailListView.h"

#include "Shared/Note.h"
#include "Shared/NoteFormat.h"
#include "Shared/NoteList.h"
#include "platform/ui/Application.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kNotes = 1000;
// The bitmap mode whose pixels are always stored as they are.
constexpr uint16_t kStoredUncoded = 3;

std::string BenchFolder()
{
    return (std::filesystem::temp_directory_path() / "jexto-bench-list").string();
}

// 1000 titled notes of about 31 KB each: a 120 x 128 drawing stored uncoded.
const std::string& OriginalFile()
{
    static std::string path;
    if (!path.empty())
        return path;
    std::filesystem::create_directories(BenchFolder());
    path = BenchFolder() + "/original.jxn";
    std::filesystem::remove(path);
    NoteList list(path);
    auto drawing = gdi::Dib::Create(120, 128, 16);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 120; ++x)
            drawing->SetPixelValue(x, y, static_cast<uint32_t>(x * 7 + y * 13));
    for (int i = 0; i < kNotes; ++i) {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        BitmapHeader header;
        note->WriteBitmap(header, drawing->Bytes(), 128, 120,
                          static_cast<uint32_t>(drawing->Stride()), 16, kStoredUncoded);
        const std::u16string title = u"Note " + std::u16string(1, u'0' + i % 10);
        note->SetNoteString(NoteElementTag::NoteTitle, std::u16string_view(title));
        note->SetNoteString(NoteElementTag::BodyText, std::u16string_view(u"milk\r\neggs"));
        note->SaveRecord();
    }
    list.LoadSettings();
    list.SaveSettingsAndClose();
    return path;
}

// The program around the list: the note file, the display, the input panel down.
class ListHost : public DocumentHost, public CanvasHost {
public:
    explicit ListHost(std::string path)
        : m_path(std::move(path)), m_voice(BenchFolder() + "/TempNote.wav")
    {
    }
    std::string GetNoteFilePath() override { return m_path; }
    std::u16string GetNoteFileDevicePath() override { return u"\\Program Files\\Jexto\\Notes.jxn"; }
    VoiceScratchFile& GetVoiceScratchFile() override { return m_voice; }
    bool IsOpenedWithIndex() const override { return false; }
    uint32_t ReadNextAlarmId() override { return 0; }
    int GetLogPixelsX() override { return ui::LogPixelsX(); }
    void BroadcastShowNoteView(uint32_t) override {}
    NoteBaseSize& GetNoteBaseSize() override { return m_baseSize; }
    DisplayInfo GetDisplayInfo() const override
    {
        return {ui::kDisplayBitsPerPixel, ui::LogPixelsX()};
    }
    bool IsInputPanelUp() override { return false; }

private:
    std::string m_path;
    VoiceScratchFile m_voice;
    NoteBaseSize m_baseSize;
};

bool g_screen = false;

// A frame on the 480 x 640 display showing the list over a copy of the note file.
class ListOnScreen {
public:
    explicit ListOnScreen(bool cached) : m_host(BenchFolder() + "/copy.jxn")
    {
        std::filesystem::copy_file(OriginalFile(), m_host.GetNoteFilePath(),
                                   std::filesystem::copy_options::overwrite_existing);
        ui::SetScreenProfile({480, 640, 192});
        m_doc = std::make_unique<CJextoDoc>(m_host);
        m_frame = std::make_unique<ui::FrameWindow>();
        m_frame->Create(m_doc.get(), "Jexto");
        m_frame->Show(true);
        m_list = dynamic_cast<CJextoThumbnailListView*>(
            m_frame->SwapToView(std::make_unique<CJextoThumbnailListView>(*m_doc, m_host)));
        Paint();
        if (cached) {
            while (m_list->FirstRow() < kNotes - m_list->VisibleRows())
                Step();
            m_list->OnScroll(ui::ScrollCode::Top, 0, *m_list->GetScrollBar());
            Paint();
        }
    }
    ~ListOnScreen()
    {
        m_frame.reset();
        m_doc.reset();
        ui::ProcessPendingEvents();
        std::filesystem::remove(m_host.GetNoteFilePath());
    }

    bool Shown() const { return m_list && m_list->VisibleRows() > 0; }
    bool AtEnd() const { return m_list->FirstRow() >= kNotes - m_list->VisibleRows(); }
    void Top()
    {
        m_list->OnScroll(ui::ScrollCode::Top, 0, *m_list->GetScrollBar());
        Paint();
    }

    // What a press on the scroll bar's down arrow costs until the rows show their new notes.
    void Step()
    {
        m_list->OnScroll(ui::ScrollCode::LineDown, 0, *m_list->GetScrollBar());
        Paint();
    }

private:
    void Paint()
    {
        for (int i = 0; i < m_list->VisibleRows(); ++i) {
            m_list->GetThumbnailButton(i)->UpdateNow();
            m_list->GetTitleButton(i)->UpdateNow();
            m_list->GetTextButton(i)->UpdateNow();
            m_list->GetAlarmButton(i)->UpdateNow();
            m_list->GetDeleteButton(i)->UpdateNow();
        }
        m_list->GetScrollBar()->UpdateNow();
        // The display server's expose events are what paint a window the first time it shows.
        ui::ProcessPendingEvents();
    }

    ListHost m_host;
    std::unique_ptr<CJextoDoc> m_doc;
    std::unique_ptr<ui::FrameWindow> m_frame;
    CJextoThumbnailListView* m_list = nullptr;
};

// One list of each kind for the whole run: each repetition times one step, and the repetitions
// walk the whole file once, since finding a note costs more the further down it lies.
std::unique_ptr<ListOnScreen> g_screens[2];

void ListScrollStep(benchmark::State& state, bool cached)
{
    if (!g_screen) {
        state.SkipWithError("needs a display: run it under tools/with-xvfb");
        return;
    }
    auto& screen = g_screens[cached ? 1 : 0];
    if (!screen)
        screen = std::make_unique<ListOnScreen>(cached);
    if (!screen->Shown()) {
        state.SkipWithError("the list shows no row");
        return;
    }
    for (auto _ : state) {
        if (screen->AtEnd()) {
            state.PauseTiming();
            // Once past the end the thumbnails are all made: start again on a fresh copy.
            if (cached)
                screen->Top();
            else
                screen = std::make_unique<ListOnScreen>(false);
            state.ResumeTiming();
        }
        screen->Step();
    }
}

BENCHMARK_CAPTURE(ListScrollStep, thumbnails_cached, true)->Apply([](auto* b) {
    PerRunStatistics(b, 990)->UseRealTime()->Unit(benchmark::kMillisecond);
});
BENCHMARK_CAPTURE(ListScrollStep, thumbnails_made, false)->Apply([](auto* b) {
    PerRunStatistics(b, 990)->UseRealTime()->Unit(benchmark::kMillisecond);
});

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterJextoResources();
    g_screen = ui::StartToolkit(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (auto& screen : g_screens)
        screen.reset();
    benchmark::Shutdown();
    if (g_screen)
        ui::StopToolkit();
    std::filesystem::remove_all(BenchFolder());
    return 0;
}
