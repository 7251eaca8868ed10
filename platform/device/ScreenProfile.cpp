/*
 * Reads a screen's width, height and dpi from a short name or from text such as "480x640@192", and
 * writes them back in the numeric form. CurrentScreenProfile prefers the profile given to
 * SetScreenProfile, then the environment variable, which it parses anew on each call. The override
 * is a plain global without a lock, so setting it must not overlap with reading it.
 */
#include "platform/device/ScreenProfile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace device {
namespace {

std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text, so "480px" is refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<ScreenProfile> g_override;

} // namespace

std::optional<ScreenProfile> ParseScreenProfile(std::string_view text)
{
    if (text.empty() || text == "vga") {
        return ScreenProfile{480, 640, 192};
    }
    if (text == "qvga") {
        return ScreenProfile{240, 320, 96};
    }
    auto x = text.find('x');
    auto at = text.find('@');
    // With '@' before 'x' the length at - x - 1 below would wrap around.
    if (x == std::string_view::npos || at == std::string_view::npos || at < x) {
        return std::nullopt;
    }
    auto width = ParseInt(text.substr(0, x));
    auto height = ParseInt(text.substr(x + 1, at - x - 1));
    auto dpi = ParseInt(text.substr(at + 1));
    if (!width || !height || !dpi) {
        return std::nullopt;
    }
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (!inRange(*width, 64, 4096) || !inRange(*height, 64, 4096) || !inRange(*dpi, 48, 480)) {
        return std::nullopt;
    }
    return ScreenProfile{*width, *height, *dpi};
}

std::string FormatScreenProfile(const ScreenProfile& profile)
{
    return std::to_string(profile.width) + "x" + std::to_string(profile.height) + "@" +
           std::to_string(profile.dpi);
}

ScreenProfile CurrentScreenProfile()
{
    if (g_override) {
        return *g_override;
    }
    const char* setting = std::getenv("JEXTO_SCREEN");
    auto profile = ParseScreenProfile(setting ? setting : "");
    if (!profile) {
        static std::once_flag warned;
        std::call_once(warned, [&] {
            // The setting cannot be null here, because an unset variable is parsed as empty text
            // and gives vga.
            std::fprintf(stderr, "screen: JEXTO_SCREEN=\"%s\" is not a screen, using vga\n",
                         setting);
        });
        return ScreenProfile{};
    }
    return *profile;
}

void SetScreenProfile(const ScreenProfile& profile)
{
    g_override = profile;
}

} // namespace device
