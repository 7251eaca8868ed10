// One full ink batch as the note view draws it: 132 points (3 carried, 128 from the stylus, the
// new pen position) as one thick polyline into a 480 x 640 16-bit drawing, then the changed box
// copied to a window buffer of the same size. Each repetition times one batch.
#include "bench/BenchStatistics.h"

#include "platform/gdi/Painter.h"
#include "platform/gdi/ScreenScale.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int Width = 480;
constexpr int Height = 640;
constexpr int BatchPoints = 132;
constexpr int Batches = 32;

// A fast handwriting-like stroke, about two pixels between stylus points, wandering over the page.
std::vector<std::vector<gdi::Point>> MakeBatches()
{
    std::vector<std::vector<gdi::Point>> batches;
    double t = 0;
    for (int b = 0; b < Batches; ++b) {
        std::vector<gdi::Point> points;
        for (int i = 0; i < BatchPoints; ++i, t += 1) {
            const double x = 240 + 200 * std::sin(t * 0.011) + 15 * std::sin(t * 0.21);
            const double y = 320 + 280 * std::sin(t * 0.0037) + 25 * std::cos(t * 0.17);
            points.push_back({int(std::lround(x)), int(std::lround(y))});
        }
        t -= 3; // the next batch starts with this one's last three points
        batches.push_back(std::move(points));
    }
    return batches;
}

void InkBatchThickPen(benchmark::State& state)
{
    gdi::Dib drawing = *gdi::Dib::Create(Width, Height, 16);
    gdi::Dib window = *gdi::Dib::Create(Width, Height, 16);
    gdi::Painter canvas(drawing);
    gdi::Painter screen(window);
    canvas.FillRect(canvas.Bounds(), {255, 255, 0});
    const gdi::Pen pen{{0, 0, 0}, gdi::ScaleToDpi(5, 192)}; // the thick pen at 192 dpi: 10 pixels
    const std::vector<std::vector<gdi::Point>> batches = MakeBatches();
    size_t next = 0;
    for (auto _ : state) {
        const std::vector<gdi::Point>& points = batches[next++ % batches.size()];
        canvas.DrawPolyline(points, pen);
        auto [minX, maxX] = std::minmax_element(
            points.begin(), points.end(), [](gdi::Point a, gdi::Point b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(
            points.begin(), points.end(), [](gdi::Point a, gdi::Point b) { return a.y < b.y; });
        const int h = pen.width / 2;
        const int left = std::max(minX->x - h, 0);
        const int top = std::max(minY->y - h, 0);
        const int right = std::min(maxX->x + h, Width - 1);
        const int bottom = std::min(maxY->y + h, Height - 1);
        screen.Copy(left, top, right - left + 1, bottom - top + 1, drawing, left, top);
        benchmark::DoNotOptimize(window.Bits());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(InkBatchThickPen)->Apply([](auto* b) {
    PerRunStatistics(b, 2000)->Unit(benchmark::kMicrosecond);
});

} // namespace

BENCHMARK_MAIN();
