// What the note buttons of the summary views say, apart from any window: the title, the body text
// on one line, the alarm time with its icon, and a caption cut to the button's width with " ...".
// Captions are made when a view refills its rows, never on a paint.
#pragma once

#include "platform/device/DateTimeText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kPictureNoDrawing = 143;
inline constexpr int kPictureTitle = 187;
inline constexpr int kPictureText = 188;
inline constexpr int kPictureNoAlarm = 190;
inline constexpr int kPictureDelete = 191;
inline constexpr int kPictureAlarm = 192;

// The title on one line, as the body text; a missing or empty title reads "Untitled".
std::u16string TitleCaption(const std::optional<std::u16string>& title);
// The body text with its line breaks turned into spaces; empty without one.
std::u16string BodyTextCaption(const std::optional<std::u16string>& text);

struct AlarmButtonFace {
    int picture = kPictureNoAlarm;
    std::u16string caption;
};
// The due time (0: none) as the alarm button shows it: the time alone on today's local date, else
// the short date and the time, both read from one local time.
AlarmButtonFace AlarmButtonCaption(uint32_t dueTime, const device::Clock& clock);

struct FittedCaption {
    std::u16string text;
    int x = 0; // from the button's left edge
};
// The caption as drawn after an icon iconWidth wide on a button buttonWidth wide: whole when it
// fits, else its longest beginning followed by " ..." two pixels further right; none when not even
// one character fits.
std::optional<FittedCaption> FitCaption(std::u16string_view caption, int iconWidth, int buttonWidth,
                                        const std::function<int(std::u16string_view)>& measure);
