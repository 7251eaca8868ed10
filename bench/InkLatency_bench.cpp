// From a pen motion to its ink on the screen, with the real program on the display: the probe
// presses the pen through XTest, moves it in steps, and after each motion reads the few pixels round
// the new point until they change. A motion every 8 ms is a pen at 125 Hz, every 4 ms one at 250 Hz;
// 5 to 25 ms apart is a slow hand. The trivial X client beside it (floor.c of the ink latency tool,
// when that is beside the project) is the limit of the display server, measured in the same run.
// Reports the median and the 99th percentile in ms and the program's CPU time per motion.
// Run on a display of the device's size: tools/with-xvfb build/release/bench/ink_latency_bench
#include "Shared/NoteList.h"
#include "platform/device/DeviceRoot.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of every thread of the process so far, in ms.
double CpuMs(pid_t pid)
{
    double total = 0;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns)
            total += ns / 1e6;
    }
    return total;
}

struct Probe {
    std::vector<double> latencies; // ms, one a motion that reached the screen
    int missed = 0;
};

// Strokes of `moves` steps of 4 pixels from (x0, y0), 20 pixels apart, a motion every gapMin to
// gapMax ms.
Probe ProbeInk(Display* display, int x0, int y0, int strokes, int moves, double gapMin,
               double gapMax)
{
    constexpr int kHalf = 2;
    constexpr int kSide = 2 * kHalf + 1;
    const ::Window root = DefaultRootWindow(display);
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> gap(gapMin, gapMax);
    Probe probe;
    for (int s = 0; s < strokes; ++s) {
        int x = x0;
        const int y = y0 + 20 * s;
        XTestFakeMotionEvent(display, 0, x, y, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        XTestFakeButtonEvent(display, 1, True, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        for (int m = 0; m < moves; ++m) {
            x += 4;
            XImage* before =
                XGetImage(display, root, x - kHalf, y - kHalf, kSide, kSide, AllPlanes, ZPixmap);
            const auto start = Clock::now();
            XTestFakeMotionEvent(display, 0, x, y, 0);
            XFlush(display);
            double latency = -1;
            while (MsSince(start) < 1000) {
                XImage* now = XGetImage(display, root, x - kHalf, y - kHalf, kSide, kSide,
                                        AllPlanes, ZPixmap);
                bool changed = false;
                for (int py = 0; py < kSide && !changed; ++py)
                    for (int px = 0; px < kSide && !changed; ++px)
                        changed = XGetPixel(before, px, py) != XGetPixel(now, px, py);
                XDestroyImage(now);
                if (changed) {
                    latency = MsSince(start);
                    break;
                }
            }
            XDestroyImage(before);
            if (latency < 0)
                ++probe.missed;
            else
                probe.latencies.push_back(latency);
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(gap(random)));
        }
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return probe;
}

double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(values.size() * q))];
}

enum class Subject { Floor, SmallNote, LargeNoteScrolled };

constexpr int kStrokes = 8;
constexpr int kMoves = 40;

void InkLatency(benchmark::State& state, Subject subject, double gapMin, double gapMax)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no display: run under tools/with-xvfb");
        return;
    }
    testsupport::TestFolder folder;
    std::unique_ptr<testsupport::BackgroundProgram> program;
    if (subject == Subject::Floor) {
#ifdef JEXTO_INK_FLOOR
        program = std::make_unique<testsupport::BackgroundProgram>(JEXTO_INK_FLOOR,
                                                                   std::vector<std::string>{});
#else
        state.SkipWithError("the ink latency tool's floor.c is not beside the project");
        XCloseDisplay(display);
        return;
#endif
    } else {
        const device::DeviceRoot root(folder.Path() / "device");
        const auto install =
            testsupport::RunProgram(JEXTO_DEVICE_TOOL, {"--root", root.HostFolder().string(),
                                                        "install", "--from", JEXTO_PROGRAM_FOLDER});
        if (install.exitCode != 0)
            throw std::runtime_error("cannot lay out the device: " + install.errors);
        std::vector<std::string> word;
        if (subject == Subject::LargeNoteScrolled) {
            // New notes are large; the program starts on a new one.
            NoteList list(root.ToHostPath(u"\\Program Files\\Jexto\\Notes.jxn")->string());
            list.LoadSettings().LargeNotes = 1;
            list.SaveSettingsAndClose();
            word = {"New"};
        }
        program = std::make_unique<testsupport::BackgroundProgram>(
            *root.ToHostPath(u"\\Program Files\\Jexto\\Jexto.exe"), word,
            testsupport::Environment{
                {"JEXTO_DEVICE_ROOT", root.HostFolder().string()},
                {"JEXTO_MESSAGE_LOG", (folder.Path() / "messages.log").string()}});
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (subject == Subject::LargeNoteScrolled) {
        // Both scroll bars' thumbs dragged along, so the ink lands on a view scrolled down and
        // right (the bars lie along the right and bottom edges of the note's area).
        const auto drag = [&](int fromX, int fromY, int toX, int toY) {
            XTestFakeMotionEvent(display, 0, fromX, fromY, 0);
            XTestFakeButtonEvent(display, 1, True, 0);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (int step = 1; step <= 10; ++step) {
                XTestFakeMotionEvent(display, 0, fromX + (toX - fromX) * step / 10,
                                     fromY + (toY - fromY) * step / 10, 0);
                XSync(display, False);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            XTestFakeButtonEvent(display, 1, False, 0);
            XSync(display, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        // A turn of the wheel first: the toolkit shows overlay bars only once the view scrolls.
        XTestFakeMotionEvent(display, 0, 240, 300, 0);
        XTestFakeButtonEvent(display, 5, True, 0);
        XTestFakeButtonEvent(display, 5, False, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        drag(476, 150, 476, 330);
        drag(100, 516, 260, 516);
    }
    for (auto _ : state) {
        const double cpuBefore = CpuMs(program->Pid());
        const Probe probe = ProbeInk(display, 60, 200, kStrokes, kMoves, gapMin, gapMax);
        const double cpu = CpuMs(program->Pid()) - cpuBefore;
        state.counters["median_ms"] = Quantile(probe.latencies, 0.5);
        state.counters["p99_ms"] = Quantile(probe.latencies, 0.99);
        state.counters["missed"] = probe.missed;
        state.counters["cpu_ms_per_motion"] = cpu / (kStrokes * kMoves);
    }
    program.reset();
    XCloseDisplay(display);
}

void Register()
{
    struct Rate {
        const char* name;
        double gapMin, gapMax;
    };
    const Rate rates[] = {{"every8ms", 8, 8}, {"every4ms", 4, 4}, {"sparse5to25ms", 5, 25}};
    const std::pair<const char*, Subject> subjects[] = {
        {"Floor", Subject::Floor},
        {"SmallNote", Subject::SmallNote},
        {"LargeNoteScrolled", Subject::LargeNoteScrolled}};
    for (const Rate& rate : rates) {
        for (const auto& [name, subject] : subjects) {
            benchmark::RegisterBenchmark((std::string(name) + "/" + rate.name).c_str(), InkLatency,
                                         subject, rate.gapMin, rate.gapMax)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
