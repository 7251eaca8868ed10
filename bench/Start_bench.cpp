// What a person waits for at a start, on a note file of 3 notes and on one of 3000 notes (about
// 96 MB), in one run, so the two can be compared: from starting Jexto on a device to its first note
// on the screen, and to an elapsed alarm of the last note in the alarm view, which comes only after
// the start has looked through every note. A start reads the record headers, the note headers and
// the note it shows, so both files should take the same time.
// Needs a display: tools/with-xvfb build/main/bench/start_bench
#include "bench/BenchStatistics.h"
#include "platform/device/DeviceRoot.h"
#include "Shared/NoteList.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kJexto[] = u"\\Program Files\\Jexto\\Jexto.exe";
constexpr char16_t kNotes[] = u"\\Program Files\\Jexto\\Notes.jxn";
constexpr uint16_t kPurple = 4; // the shown note's colour, unlike the screen without Jexto
constexpr uint16_t kDrawingWidth = 480;
constexpr uint16_t kDrawingHeight = 464;
constexpr size_t kNoteBytes = 32000; // a recording on every note: 3000 notes make about 96 MB

enum class Shown { FirstNote, ElapsedAlarm };

// A device of its own with `count` notes, laid out once and kept for the whole run. The note that
// the start is to show is the only purple one.
class StartDevice {
public:
    StartDevice(int count, Shown shown) : m_root(m_folder.Path() / "device"), m_count(count)
    {
        const auto run =
            testsupport::RunProgram(JEXTO_DEVICE_TOOL, {"--root", m_root.HostFolder().string(),
                                                        "install", "--from", JEXTO_PROGRAM_FOLDER});
        if (run.exitCode != 0)
            return;
        const std::string voice = (m_folder.Path() / "voice.wav").string();
        std::ofstream(voice, std::ios::binary) << std::string(kNoteBytes, '\x55');
        NoteList list(Host(kNotes), PosixFileSystem(), Journaling::Off);
        list.Start();
        list.LoadSettings(); // a file the program has used before
        for (int i = 0; i < count; ++i) {
            uint16_t index = StoreRecord::kNoRecord;
            auto note = list.CreateNote(index);
            if (!note)
                return;
            const int purple = shown == Shown::FirstNote ? 0 : count - 1;
            note->SetColour(i == purple ? kPurple : static_cast<uint16_t>(i % 4));
            if (i == purple) {
                // A drawing as an earlier session stored it, a little smaller than the view.
                std::vector<uint8_t> pixels(size_t(kDrawingWidth) * 2 * kDrawingHeight);
                for (size_t p = 0; p + 1 < pixels.size(); p += 2) {
                    pixels[p] = 0x13; // purple at 16 bits per pixel
                    pixels[p + 1] = 0x30;
                }
                BitmapHeader header;
                note->WriteBitmap(header, pixels, kDrawingHeight, kDrawingWidth, kDrawingWidth * 2,
                                  16, 1);
            }
            note->ImportVoice(voice);
            note->SaveRecord();
        }
        list.Stop();
        m_ready = list.CountRecords() == count;
    }

    bool Ready() const { return m_ready; }
    // The last note's one-off alarm, a minute ago: the start shows it (and moves it on).
    bool ArmElapsedAlarm()
    {
        NoteList list(Host(kNotes));
        auto note = list.LoadNote(static_cast<uint16_t>(m_count - 1));
        return note && note->SetAlarmTime(static_cast<uint32_t>(std::time(nullptr) - 60)) &&
               note->SaveRecord();
    }
    std::string Host(std::u16string_view devicePath) const
    {
        return m_root.ToHostPath(devicePath)->string();
    }
    double FileMegabytes() const
    {
        return double(std::filesystem::file_size(Host(kNotes))) / (1 << 20);
    }
    testsupport::Environment Environment() const
    {
        return {{"JEXTO_DEVICE_ROOT", m_root.HostFolder().string()},
                {"JEXTO_MESSAGE_LOG", (m_folder.Path() / "messages.log").string()}};
    }

private:
    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root;
    int m_count;
    bool m_ready = false;
};

StartDevice& DeviceWith(int count, Shown shown)
{
    static std::map<std::pair<int, Shown>, std::unique_ptr<StartDevice>> devices;
    auto& device = devices[{count, shown}];
    if (!device)
        device = std::make_unique<StartDevice>(count, shown);
    return *device;
}

// Whether the screen shows the shown note's colour in the note area (a one-pixel read of the screen
// costs far less than a millisecond).
bool NoteShown(Display* display)
{
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), 240, 200, 1, 1, AllPlanes, ZPixmap);
    if (!shot)
        return false;
    const unsigned long pixel = XGetPixel(shot, 0, 0);
    XDestroyImage(shot);
    const int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF),
              blue = int(pixel & 0xFF);
    return std::abs(red - 156) <= 8 && green <= 8 && std::abs(blue - 100) <= 8;
}

void StartUntilShown(benchmark::State& state, Shown shown)
{
    StartDevice& device = DeviceWith(int(state.range(0)), shown);
    Display* display = XOpenDisplay(nullptr);
    if (!display || !device.Ready()) {
        state.SkipWithError(display ? "the device could not be laid out"
                                    : "no display (run under tools/with-xvfb)");
        if (display)
            XCloseDisplay(display);
        return;
    }
    for (auto _ : state) {
        if (shown == Shown::ElapsedAlarm && !device.ArmElapsedAlarm()) {
            state.SkipWithError("the alarm could not be set");
            break;
        }
        const auto started = Clock::now();
        testsupport::BackgroundProgram jexto(device.Host(kJexto), {}, device.Environment());
        bool shown = false;
        while (!(shown = NoteShown(display)) && Clock::now() - started < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        const auto elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        if (!shown) {
            state.SkipWithError("the note never showed");
            break;
        }
        state.SetIterationTime(elapsed);
        // Ended as a person ends it, so that the next start finds the file as this one left it.
        jexto.Stop(SIGTERM);
        testsupport::WaitUntil([&] { return !NoteShown(display); }, std::chrono::seconds(10));
    }
    state.counters["file_MB"] = device.FileMegabytes();
    XCloseDisplay(display);
}
void StartToFirstNoteOnScreen(benchmark::State& state)
{
    StartUntilShown(state, Shown::FirstNote);
}
BENCHMARK(StartToFirstNoteOnScreen)->Arg(3)->Arg(3000)->Apply([](auto* b) {
    PerRunStatistics(b, 15)->UseManualTime()->Unit(benchmark::kMillisecond);
});

void StartToElapsedAlarmOnScreen(benchmark::State& state)
{
    StartUntilShown(state, Shown::ElapsedAlarm);
}
BENCHMARK(StartToElapsedAlarmOnScreen)->Arg(3)->Arg(3000)->Apply([](auto* b) {
    PerRunStatistics(b, 15)->UseManualTime()->Unit(benchmark::kMillisecond);
});

} // namespace

BENCHMARK_MAIN();
