// A 12-megapixel camera JPEG (4000 x 3000) decoded into a small note's box (240 x 294 on the
// 240 x 320 screen), beside libjpeg-turbo's own djpeg -scale 1/8 of the same file in the same run
// (djpeg is started as a program each time, as its users would run it). Each repetition times one
// decode.
#include "bench/BenchStatistics.h"

#include "platform/imaging/JpegEncoder.h"
#include "platform/imaging/PictureDecoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const std::filesystem::path& PhotoPath()
{
    static const std::filesystem::path path = [] {
        // Smooth shading with fine detail, so the file is as large as a real photo's.
        gdi::Dib photo = *gdi::Dib::Create(4000, 3000, 24);
        for (int y = 0; y < 3000; ++y) {
            auto row = photo.Row(y);
            for (int x = 0; x < 4000; ++x) {
                const unsigned detail = unsigned((x * 7 + y * 13) ^ (x * y)) & 31;
                row[size_t(x) * 3] = uint8_t(x * 200 / 4000 + detail);
                row[size_t(x) * 3 + 1] = uint8_t(y * 200 / 3000 + detail);
                row[size_t(x) * 3 + 2] = uint8_t(128 + 100 * std::sin(x * 0.01 + y * 0.007));
            }
        }
        const auto bytes = *imaging::EncodeJpeg(photo, 90);
        const auto p = std::filesystem::temp_directory_path() /
                       ("jexto-photo-bench-" + std::to_string(getpid()) + ".jpg");
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }();
    return path;
}

void PhotoIntoSmallNote(benchmark::State& state)
{
    const auto& path = PhotoPath();
    for (auto _ : state) {
        auto decoded = imaging::DecodePictureFile(path, {240, 294}, 16);
        if (!decoded.Ok()) {
            state.SkipWithError("the photo did not decode");
            return;
        }
        benchmark::DoNotOptimize(decoded.picture.Bits());
    }
}

void DjpegScaleOneEighth(benchmark::State& state)
{
    const std::string file = PhotoPath().string();
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("djpeg"),
                        const_cast<char*>("-scale"),
                        const_cast<char*>("1/8"),
                        const_cast<char*>("-outfile"),
                        const_cast<char*>("/dev/null"),
                        const_cast<char*>(file.c_str()),
                        nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg (libjpeg-turbo-progs) did not run");
            return;
        }
    }
}

} // namespace

BENCHMARK(PhotoIntoSmallNote)
    ->Apply([](auto* b) { PerRunStatistics(b, 30); }) -> Unit(benchmark::kMillisecond);
BENCHMARK(DjpegScaleOneEighth)
    ->Apply([](auto* b) { PerRunStatistics(b, 30); }) -> Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(PhotoPath());
    return 0;
}
