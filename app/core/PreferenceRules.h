// The decisions of the preferences dialog and the icon page that need no window: the duration lists
// and which entry a stored value selects, which wave files become alarm sounds, the order of the
// Accept checks, the swatch colour, the wave volume of a level, and the scrolling row column both
// dialogs lay out for the screen's size and resolution.
#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/ScrollCode.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---- The duration lists: each entry's text is a string of the string table ----
struct DurationEntry {
    int stringId;
    uint32_t value;
};
std::span<const DurationEntry> PlayTimeEntries();
std::span<const DurationEntry> RepeatCountEntries();
std::span<const DurationEntry> RepeatIntervalEntries();

// The entry a list selects for a stored value (the last that carries it), -1 when none does.
int SelectionForValue(std::span<const DurationEntry> entries, uint32_t value);

// ---- Alarm sounds ----
// What the preferences record holds of a sound name, in 16-bit characters, without its terminating
// NUL.
inline constexpr size_t kMaxAlarmSoundLength = 32;
// The sound a file of the Windows folder offers: its name less its ".wav", in any case; none for
// other files and when the name would be empty or longer than the preferences record holds.
std::optional<std::string> AlarmSoundName(std::string_view fileName);

// ---- Accepting ----
struct PreferenceSelections {
    bool sound = false;
    bool playTime = false;
    bool repeatCount = false;
    bool repeatInterval = false;
};
// The message for the first list, in the order the dialog checks them, that has no selection;
// none when every list has one.
std::optional<std::string> MissingSelectionMessage(const PreferenceSelections& selected);

// ---- Colour and volume ----
// The colour the swatch button paints for a colour index: the table's own colour, or its grey on a
// display of fewer than 5 bits per pixel; an index above 7 paints as 7.
gdi::Colour SwatchColour(int index, int bitsPerPixel);

// The device's wave volume for a level 0-15 (nearer end outside): all eight hexadecimal digits are
// the level, the left channel in the high 16 bits and the right channel in the low 16 bits.
uint32_t WaveVolumeForLevel(int level);

// ---- The row column ----
// The rows stand in a column from the top, gap4 apart; rows before the first row and rows that reach
// the bottom are hidden, and a scroll bar at the right edge scrolls through the hidden rows.
struct RowMetrics {
    gdi::Size client;    // the dialog's client area
    int scrollWidth = 0; // the row scroll bar's width
    int dpi = 96;        // of the main frame: gap4 and gap2 scale with it
    int firstRow = 0;
};

struct ColumnLayout {
    std::vector<std::optional<int>> tops; // per row: its top, or none when it is hidden
    int first = -1;                       // the first row shown, -1 when none is
    int hidden = 0;
    bool scrollBarShown = false;
    gdi::Rect scrollBar;
};

// The column for rows of these heights.
ColumnLayout LayoutRowColumn(std::span<const int> heights, const RowMetrics& metrics);

// The scroll table of a row scroll bar: the new first row for a code at position p with n hidden
// rows (thumb: where the thumb was taken), none when the bar stays where it is.
std::optional<int> RowScrollPosition(ui::ScrollCode code, int p, int n, int thumb);

// A row of the preferences dialog in its template's pixels: a label and its control (rows 0-5), or
// a check box alone (rows 6-9, no label).
struct PreferenceRow {
    std::optional<gdi::Rect> label;
    gdi::Rect control;
};
struct PlacedRow {
    bool shown = false;
    gdi::Rect label;
    gdi::Rect control;
};
struct PreferenceLayout {
    std::vector<PlacedRow> rows;
    ColumnLayout column;
};

// The preferences rows centred across the client area with their controls against the scroll bar;
// every pass starts from the template's rectangles.
PreferenceLayout LayoutPreferenceRows(std::span<const PreferenceRow> rows,
                                      const RowMetrics& metrics);
