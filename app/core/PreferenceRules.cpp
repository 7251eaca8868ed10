/*
 * Holds the tables and arithmetic behind the preference lists and the row layout, without touching
 * a window. The small functions stand alone, turning a stored value, file name, index or level
 * into what the dialog shows or sends. The layout works in two steps: LayoutRowColumn decides from
 * the heights which rows fit and at what top, then LayoutPreferenceRows uses those tops to place
 * labels and controls horizontally. The results depend on the arguments alone, so a layout can be
 * repeated after each scroll or resize.
 */
#include "app/core/PreferenceRules.h"

#include "platform/device/TextEncoding.h"
#include "platform/gdi/ColourTable.h"
#include "platform/gdi/ScreenScale.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The position in a table is the selection index that SelectionForValue returns, so reordering or
// inserting entries moves the selections.
constexpr std::array<DurationEntry, 11> kPlayTimes = {{{50200, 1},
                                                       {50201, 2},
                                                       {50202, 5},
                                                       {50203, 10},
                                                       {50204, 20},
                                                       {50205, 30},
                                                       {50206, 60},
                                                       {50207, 120},
                                                       {50208, 300},
                                                       {50209, 600},
                                                       {50210, 86400}}};
constexpr std::array<DurationEntry, 12> kRepeatCounts = {{{50300, 0},
                                                          {50301, 1},
                                                          {50302, 2},
                                                          {50303, 3},
                                                          {50304, 4},
                                                          {50305, 5},
                                                          {50306, 6},
                                                          {50307, 7},
                                                          {50308, 8},
                                                          {50309, 9},
                                                          {50310, 10},
                                                          {50311, 86400}}};
constexpr std::array<DurationEntry, 9> kRepeatIntervals = {{{50400, 10},
                                                            {50401, 30},
                                                            {50402, 60},
                                                            {50403, 180},
                                                            {50404, 300},
                                                            {50405, 600},
                                                            {50406, 900},
                                                            {50407, 1800},
                                                            {50408, 3600}}};

} // namespace

std::span<const DurationEntry> PlayTimeEntries()
{
    return kPlayTimes;
}

std::span<const DurationEntry> RepeatCountEntries()
{
    return kRepeatCounts;
}

std::span<const DurationEntry> RepeatIntervalEntries()
{
    return kRepeatIntervals;
}

int SelectionForValue(std::span<const DurationEntry> entries, uint32_t value)
{
    int selected = -1;
    // The loop runs on after a match, so the last of equal values wins. In the repeat intervals
    // 300 gives index 4, and 7 gives -1.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value == value)
            selected = static_cast<int>(i);
    return selected;
}

// "Chimes.WAV" gives "Chimes"; ".wav" alone gives none, because nothing is left once the extension
// is removed.
std::optional<std::string> AlarmSoundName(std::string_view fileName)
{
    std::string_view name = fileName;
    constexpr std::string_view kExtension = ".wav";
    // Without this check the subtraction below would wrap around for a short name, and substr
    // would throw.
    if (name.size() < kExtension.size())
        return std::nullopt;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    // Only the file's side is lowered, so kExtension must stay in lower case. The cast is needed
    // because std::tolower is undefined for negative char values.
    if (!std::equal(tail.begin(), tail.end(), kExtension.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
        return std::nullopt;
    name.remove_suffix(kExtension.size());
    // The record holds 16-bit characters: a name counts as many as it takes there, not its bytes.
    if (name.empty() || device::ToUtf16(name).size() > kMaxAlarmSoundLength)
        return std::nullopt;
    return std::string(name);
}

// Reports one gap at a time: with both the sound and the repeat count missing, only the sound is
// named.
std::optional<std::string> MissingSelectionMessage(const PreferenceSelections& selected)
{
    if (!selected.sound)
        return "No Alarm Sound Selected";
    if (!selected.playTime)
        return "No Loop Time Selected";
    if (!selected.repeatCount)
        return "No Alarm Repeat Selected";
    if (!selected.repeatInterval)
        return "No Alarm Repeat After Selected";
    return std::nullopt;
}

gdi::Colour SwatchColour(int index, int bitsPerPixel)
{
    // A negative index paints as 0, so a bad stored value still selects a table entry.
    return gdi::TableColour(std::clamp(index, 0, gdi::ColourIndexCount - 1), bitsPerPixel);
}

uint32_t WaveVolumeForLevel(int level)
{
    // The multiplication copies the level into each hexadecimal digit: 10 gives 0xAAAAAAAA and 15
    // gives 0xFFFFFFFF. Clamping comes first because 16 would carry from digit to digit and
    // overflow.
    return static_cast<uint32_t>(std::clamp(level, 0, 15)) * 0x11111111u;
}

// At gaps of 4 and 2, heights 20, 50 and 20 in a client height of 60 go as follows: the first row
// stands at 4, the second would reach 78 and is hidden, and the third takes its place at 28.
ColumnLayout LayoutRowColumn(std::span<const int> heights, const RowMetrics& metrics)
{
    const int gap4 = gdi::ScaleToDpi(4, metrics.dpi);
    const int gap2 = gdi::ScaleToDpi(2, metrics.dpi);
    ColumnLayout column;
    int y = gap4;
    for (size_t row = 0; row < heights.size(); ++row) {
        const int h = heights[row];
        // y stays where it is, so a lower row that is shorter can still be shown.
        if (static_cast<int>(row) < metrics.firstRow || y + h >= metrics.client.height) {
            // A hidden row still gets an entry, so tops keeps the same indexes as heights. Rows
            // scrolled off above count as hidden just like those that do not fit below.
            column.tops.push_back(std::nullopt);
            ++column.hidden;
            continue;
        }
        column.tops.push_back(y);
        if (column.first == -1)
            column.first = static_cast<int>(row);
        y += h + gap4;
    }
    // y is one gap past the last shown row, so the bar ends level with that row: in the example y
    // is 52 and the bar runs from 4 to 48. With no row shown the difference is negative, and max
    // makes the bar's height 0.
    if (column.hidden > 0) {
        column.scrollBarShown = true;
        const int left = metrics.client.width - gap2 - metrics.scrollWidth;
        column.scrollBar = {left, gap4, left + metrics.scrollWidth,
                            gap4 + std::max(0, y - 2 * gap4)};
    }
    return column;
}

std::optional<int> RowScrollPosition(ui::ScrollCode code, int p, int n, int thumb)
{
    // A page is one row, as a line is: the column scrolls a row at a time either way.
    return ui::NextScrollPosition(code, p, thumb, {1, 1, n});
}

// The rows must list labelled ones before lone check boxes, because the right edge r is set only
// when the first shown row has a label.
PreferenceLayout LayoutPreferenceRows(std::span<const PreferenceRow> rows,
                                      const RowMetrics& metrics)
{
    std::vector<int> heights;
    for (const PreferenceRow& row : rows) {
        const int control = static_cast<int>(row.control.Height());
        // The taller of label and control sets the height, so neither runs into the next row.
        heights.push_back(row.label ? std::max(static_cast<int>(row.label->Height()), control)
                                    : control);
    }
    PreferenceLayout layout{{}, LayoutRowColumn(heights, metrics)};
    const int gap4 = gdi::ScaleToDpi(4, metrics.dpi);
    const int gap2 = gdi::ScaleToDpi(2, metrics.dpi);
    const int W = metrics.client.width;
    const int S = metrics.scrollWidth;
    std::optional<int> x0;
    int r = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PreferenceRow& row = rows[i];
        PlacedRow placed;
        if (const std::optional<int> y = layout.column.tops[i]) {
            placed.shown = true;
            const gdi::Size control = row.control.GetSize();
            // The first shown row fixes the left edge for all rows after it, which keeps them
            // aligned whatever their own widths.
            if (!x0) {
                if (row.label) {
                    // The width from label to control is centred in what the scroll bar leaves,
                    // and that space is kept free even when no bar shows. With W 240, S 13, a gap
                    // of 4 and a span of 190, x0 is 33 / 2 = 16.
                    x0 = (W - S - gap4 - (row.control.right - row.label->left)) / 2;
                    // One pixel left of the scroll bar: with W 240, S 13 and a gap of 2 the bar
                    // starts at 225 and r is 224.
                    r = W - S - gap2 - 1;
                } else {
                    x0 = (W - S - gap4 - control.width) / 2;
                }
            }
            if (row.label) {
                const gdi::Size label = row.label->GetSize();
                placed.label = gdi::Rect::FromSize({*x0, *y}, {label.width - 1, label.height});
                // Measured back from r, so controls of different widths end at the same right
                // edge: a width of 100 starts at 125 when r is 224.
                placed.control = gdi::Rect::FromSize({r - (control.width - 1), *y},
                                                     {control.width - 1, control.height});
            } else {
                placed.control = gdi::Rect::FromSize({*x0, *y}, control);
            }
        }
        // Hidden rows are added too, with shown left false, so that the result matches the input
        // row by row.
        layout.rows.push_back(placed);
    }
    return layout;
}
