#pragma once
// What the Today item shows and starts, apart from its window: the line for the next alarm's time
// on the device's clock, the main program's command line for a tap, and the two Today values the
// alarm engine publishes. The paint and the tap of the item's window call these.

#include "platform/device/DateTimeText.h"
#include "Shared/ProgramContract.h"
#include "platform/device/Registry.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ScreenScale.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace today {

// The item's window is 15 pixels high at 96 dpi and grows with the screen like the font, so the
// line stays whole on a 192 dpi screen (a fixed 15 pixels cut its 22-pixel text in half).
inline constexpr int kItemHeight = 15;
inline constexpr int ItemHeight(int dpi)
{
    return gdi::ScaleToDpi(kItemHeight, dpi);
}
// Where the icon and the text lie in the item's window.
inline constexpr int kIconLeft = 2;
inline constexpr int kIconSize = 16;
inline constexpr int kTextLeft = 30;
inline constexpr char kFontFace[] = "Tahoma";

// 8.5 points at the screen's pixels per inch.
inline constexpr int FontPixelHeight(int dpi)
{
    return dpi * 85 / 720;
}

struct TodayLine {
    std::u16string text;
    bool bold = false; // an alarm is shown in bold
};

// "No Active Alarms" for 0; otherwise the alarm's time, with "Today!" when it falls on the
// current day and with its date when not. The day test and the printed time both see the times as
// the device's clock shows them: the correction between the clock and the time zone's conversion
// is applied to the alarm and to now alike.
TodayLine MakeTodayLine(uint32_t nextAlarmTime, const device::Clock& clock);

// The font the line is drawn in, so that it is never cut at `width` pixels: the item's face at its
// size; when the line does not fit, the face's condensed form; only when that face is missing, the
// item's face made smaller until the line fits. Null when no font can be had.
std::unique_ptr<gdi::Font> OpenLineFont(const TodayLine& line, int width, int dpi);

// The main program's command line for a tap: the note number followed by "Index", or "-1" alone
// when there is no alarm.
std::u16string TapCommandLine(uint32_t nextAlarmId);

// One Today value; 0 when the key or the value is missing or the value is not a 4-byte number.
uint32_t ReadTodayValue(device::Registry& registry, std::u16string_view name);

} // namespace today
