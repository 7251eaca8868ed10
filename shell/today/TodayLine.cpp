#include "shell/today/TodayLine.h"

#include "platform/device/TextEncoding.h"

#include <cstdio>

namespace today {
namespace {

// The command line's buffer on the device holds 31 characters and its terminator.
constexpr size_t kCommandLineLimit = 31;
static_assert(sizeof("-2147483648Index") - 1 <= kCommandLineLimit);

bool SameDay(const device::LocalTime& a, const device::LocalTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

} // namespace

TodayLine MakeTodayLine(uint32_t nextAlarmTime, const device::Clock& clock)
{
    if (nextAlarmTime == 0)
        return {u"No Active Alarms", false};
    const int64_t now = clock.Now();
    // The device's clock read back through the time zone's conversion: 0 when the two agree,
    // an hour when the conversion placed a repeated hour on its other side.
    const int64_t correction = clock.ToUtc(clock.ToLocal(now)).value_or(now) - now;
    const device::LocalTime due = clock.ToLocal(int64_t{nextAlarmTime} + correction);
    const device::LocalTime today = clock.ToLocal(now + correction);
    char text[64];
    if (SameDay(due, today)) {
        std::snprintf(text, sizeof text, "Jexto Alarm - %.2d:%.2d Today!", due.hour, due.minute);
    } else {
        std::snprintf(text, sizeof text, "Jexto Alarm - %.2d:%.2d on %d/%d/%d", due.hour,
                      due.minute, due.day, due.month, due.year);
    }
    return {device::ToUtf16(text), true};
}

std::u16string TapCommandLine(uint32_t nextAlarmId)
{
    const std::string number = std::to_string(static_cast<int32_t>(nextAlarmId));
    return device::ToUtf16(nextAlarmId == kNoAlarmId ? number : number + kIndexWordSuffix);
}

uint32_t ReadTodayValue(device::Registry& registry, std::u16string_view name)
{
    const auto key = registry.OpenKey(device::RegistryHive::CurrentUser, kTodayKey);
    if (!key)
        return 0;
    return key->QueryDword(name).value_or(0);
}

std::unique_ptr<gdi::Font> OpenLineFont(const TodayLine& line, int width, int dpi)
{
    gdi::FontRequest request{kFontFace, FontPixelHeight(dpi), line.bold};
    auto font = gdi::Font::Open(request).font;
    const auto fits = [&](const gdi::Font& f) { return f.Measure(line.text).width <= width; };
    if (!font || fits(*font))
        return font;
    request.condensed = true;
    if (auto condensed = gdi::Font::Open(request).font)
        return condensed;
    request.condensed = false;
    while (request.pixelHeight > 1 && !fits(*font)) {
        --request.pixelHeight;
        if (auto smaller = gdi::Font::Open(request).font)
            font = std::move(smaller);
    }
    return font;
}

} // namespace today
