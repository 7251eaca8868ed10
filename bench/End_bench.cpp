// How long the program takes to end when the session asks it to (SIGTERM): from the signal to the
// process's end, with the views storing the note's drawing and the note file closed on the way.
// Runs the real program on a device laid out by jexto-device, so it needs a display:
// tools/with-xvfb build/main/bench/end_bench
#include "bench/BenchStatistics.h"

#include "platform/device/DeviceRoot.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/WindowStation.h"

#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

void SigtermToEnd(benchmark::State& state)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path() / "device");
    const auto install =
        testsupport::RunProgram(JEXTO_DEVICE_TOOL, {"--root", root.HostFolder().string(), "install",
                                                    "--from", JEXTO_PROGRAM_FOLDER});
    if (install.exitCode != 0)
        throw std::runtime_error("cannot lay out the device: " + install.errors);
    const testsupport::Environment environment{
        {"JEXTO_DEVICE_ROOT", root.HostFolder().string()},
        {"JEXTO_MESSAGE_LOG", (folder.Path() / "messages.log").string()}};
    const auto program = *root.ToHostPath(u"\\Program Files\\Jexto\\Jexto.exe");
    auto station = device::WindowStation::Open(root);
    for (auto _ : state) {
        testsupport::BackgroundProgram jexto(program, {}, environment);
        const bool up = testsupport::WaitUntil([&] {
            for (const auto& window : station->ListWindows())
                if (window.owner.pid == jexto.Pid() && !window.channel.empty())
                    return true;
            return false;
        });
        if (!up)
            throw std::runtime_error("the program did not come up");
        // Past its first paint and the idle check after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        kill(jexto.Pid(), SIGTERM);
        const auto code = jexto.WaitForEnd(std::chrono::seconds(10));
        const auto took = std::chrono::steady_clock::now() - start;
        if (code != 0)
            throw std::runtime_error("the program did not end normally");
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
}

BENCHMARK(SigtermToEnd)
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 20); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
