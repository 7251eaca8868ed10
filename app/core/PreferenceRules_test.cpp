/*
 * Checks the preference rules as plain calls, mostly through tables of inputs and expected answers
 * that a loop walks. The earlier tests cover the entry a stored value selects, the name a sound
 * file offers, the message for a missing selection, the swatch colour and the wave volume. The
 * last two share TemplateRows, which builds ten unplaced rows at scale 1 or 2, and hand them to
 * LayoutPreferenceRows with metrics of the same scale: one checks which rows fit and where the
 * scroll bar ends, the other the exact rectangles.
 */
#include "app/core/PreferenceRules.h"

#include "platform/gdi/ColourTable.h"

#include <gtest/gtest.h>

namespace {

TEST(PreferenceRulesTest, AStoredValueSelectsItsEntryAndAnUnknownOneNothing)
{
    // A value has to match an entry exactly: 15 gives -1, not a neighbouring entry. The lists are
    // separate too, so 86400 is entry 10 or 11 in the first two and unknown to the third. Zero is
    // a real entry of the repeat counts, so it must not be taken for "nothing stored".
    const struct {
        std::span<const DurationEntry> list;
        uint32_t value;
        int expected;
    } cases[] = {
        {PlayTimeEntries(), 1, 0},
        {PlayTimeEntries(), 86400, 10},
        {PlayTimeEntries(), 15, -1},
        {RepeatCountEntries(), 0, 0},
        {RepeatCountEntries(), 86400, 11},
        {RepeatCountEntries(), 11, -1},
        {RepeatIntervalEntries(), 10, 0},
        {RepeatIntervalEntries(), 3600, 8},
        {RepeatIntervalEntries(), 86400, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionForValue(c.list, c.value), c.expected) << c.value;
}

TEST(PreferenceRulesTest, WaveFilesOfferTheirNamesWithinWhatTheRecordHolds)
{
    const std::string thirtyTwo(32, 'a');
    // The extension matches in either case and is cut off once, so "Alarm.wav.wav" keeps its inner
    // ".wav". A bare ".wav" would leave an empty name and therefore offers nothing.
    const struct {
        const char* file;
        std::optional<std::string> expected;
    } cases[] = {
        {"Default.wav", "Default"},   {"Chime.WAV", "Chime"},       {"Alarm.wav.wav", "Alarm.wav"},
        {"Notes.wave", std::nullopt}, {"Readme.txt", std::nullopt}, {".wav", std::nullopt},
        {"", std::nullopt},           {"wav", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlarmSoundName(c.file), c.expected) << c.file;
    // The limit of 32 applies to the name without its extension: this file name is 36 characters
    // long and still passes.
    EXPECT_EQ(AlarmSoundName(thirtyTwo + ".wav"), thirtyTwo);
    EXPECT_EQ(AlarmSoundName(thirtyTwo + "b.wav"), std::nullopt) << "33 characters do not fit";
    // Characters as the record holds them: "è" is one 16-bit character (two bytes here), the
    // smiling face two (a surrogate pair).
    const struct {
        std::string name;
        bool fits;
    } counted[] = {
        {"Cloche du matin tr\u00e8s tr\u00e8s douce", true}, // 31, 33 bytes
        {std::string(16, 'a') + "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
                                "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
         true},                                       // 32, 48 bytes
        {std::string(30, 'a') + "\U0001F600", true},  // 32
        {std::string(31, 'a') + "\U0001F600", false}, // 33
        {std::string(32, 'a') + "\u00e9", false},     // 33
    };
    for (const auto& c : counted)
        EXPECT_EQ(AlarmSoundName(c.name + ".wav"), c.fits ? std::optional(c.name) : std::nullopt)
            << c.name;
}

TEST(PreferenceRulesTest, AcceptNamesTheFirstListWithoutASelection)
{
    // The flags stand in the order in which the lists are checked. A row with several false flags
    // shows that the first one decides: {true, false, false, false} reports the loop time and says
    // nothing of the two after it.
    const struct {
        PreferenceSelections selected;
        std::optional<std::string> expected;
    } cases[] = {
        {{false, false, false, false}, "No Alarm Sound Selected"},
        {{false, true, true, true}, "No Alarm Sound Selected"},
        {{true, false, false, false}, "No Loop Time Selected"},
        {{true, true, false, false}, "No Alarm Repeat Selected"},
        {{true, true, true, false}, "No Alarm Repeat After Selected"},
        {{true, true, true, true}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissingSelectionMessage(c.selected), c.expected);
}

TEST(PreferenceRulesTest, TheSwatchPaintsTheTableColourOrItsGrey)
{
    // Index 9 lies past the last entry and is expected to give the colour of entry 7. Depth 5 is
    // expected to give the same colour as depth 16, so the greys belong to depths below it, such
    // as 4.
    const struct {
        int index;
        int bitsPerPixel;
        gdi::Colour expected;
    } cases[] = {
        {0, 16, gdi::TableColour(0, 16)}, {2, 16, gdi::TableColour(2, 16)},
        {7, 16, gdi::TableColour(7, 16)}, {9, 16, gdi::TableColour(7, 16)},
        {3, 4, gdi::TableColour(3, 4)},   {5, 5, gdi::TableColour(5, 16)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwatchColour(c.index, c.bitsPerPixel), c.expected)
            << c.index << " at " << c.bitsPerPixel;
    // The table above compares against TableColour itself and would still pass if that ignored the
    // depth. This line makes sure the two depths really differ.
    EXPECT_NE(SwatchColour(2, 4), SwatchColour(2, 16))
        << "yellow is a grey on a low-colour display";
}

TEST(PreferenceRulesTest, ALevelSetsEveryDigitOfBothChannels)
{
    // The level is one hexadecimal digit repeated eight times, four for each 16-bit channel: 8
    // gives 8 * 0x11111111 = 0x88888888. Levels outside 0 to 15 are held at the nearer end, so 16
    // acts as 15 and -3 as 0.
    const struct {
        int level;
        uint32_t expected;
    } cases[] = {{0, 0},           {1, 0x11111111},  {8, 0x88888888},
                 {15, 0xFFFFFFFF}, {16, 0xFFFFFFFF}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(WaveVolumeForLevel(c.level), c.expected) << c.level;
}

// The template's rows in pixels at a scale of k (1 at 96 dpi, 2 at 192): six label rows 21 k high,
// four check boxes 16 k high.
std::vector<PreferenceRow> TemplateRows(int k)
{
    std::vector<PreferenceRow> rows;
    // Rows lie 30 k apart here, wider than the layout packs them, so a row left at its template
    // position shows up as a failure. The label is 13 k high beside a 21 k control, which gives
    // the centring something to do.
    for (int i = 0; i < 6; ++i)
        rows.push_back({gdi::Rect{6 * k, 30 * k * i, 86 * k, 30 * k * i + 13 * k},
                        gdi::Rect{87 * k, 30 * k * i, 183 * k, 30 * k * i + 21 * k}});
    // Check boxes carry their own text, so these rows have no label and the layout must cope with
    // the empty optional.
    for (int i = 6; i < 10; ++i)
        rows.push_back({std::nullopt, gdi::Rect{6 * k, 30 * k * i, 182 * k, 30 * k * i + 16 * k}});
    return rows;
}

TEST(PreferenceRulesTest, RowsFillTheColumnAtBothScreenProfilesAndScrollThroughWhatDoesNotFit)
{
    // At scale 1 the rows start at 4 with gaps of 4: six label rows take 25 each, so the check
    // boxes start at 154 and the tenth ends at 230. A row's bottom must lie above the client
    // height, so 231 holds all ten and 230 hides one. The bar then ends with the last row shown,
    // at 210, or at 205 when row 0 is scrolled away. When nothing fits, first is -1 and the bar
    // has no height.
    const struct {
        int k;
        int height;
        int firstRow;
        int first;
        int hidden;
        std::optional<gdi::Rect> scrollBar;
    } cases[] = {
        {1, 231, 0, 0, 0, std::nullopt},
        {1, 230, 0, 0, 1, gdi::Rect{228, 4, 238, 210}},
        {1, 230, 1, 1, 1, gdi::Rect{228, 4, 238, 205}},
        // The label rows reach the bottom, a shorter check box row below them still fits.
        {1, 25, 0, 6, 9, gdi::Rect{228, 4, 238, 20}},
        {1, 20, 0, -1, 10, gdi::Rect{228, 4, 238, 4}},
        {2, 461, 0, 0, 0, std::nullopt},
        {2, 460, 0, 0, 1, gdi::Rect{456, 8, 476, 420}},
        {2, 40, 0, -1, 10, gdi::Rect{456, 8, 476, 8}},
    };
    for (const auto& c : cases) {
        const std::vector<PreferenceRow> rows = TemplateRows(c.k);
        const PreferenceLayout layout =
            LayoutPreferenceRows(rows, {{240 * c.k, c.height}, 10 * c.k, 96 * c.k, c.firstRow});
        // The loop runs the same checks for every case, so the trace is what tells which one
        // failed.
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.k << ", height " << c.height << ", from row " << c.firstRow);
        EXPECT_EQ(layout.column.first, c.first);
        EXPECT_EQ(layout.column.hidden, c.hidden);
        EXPECT_EQ(layout.column.scrollBarShown, c.scrollBar.has_value());
        // The guard keeps an empty optional from being dereferenced; for those cases the check of
        // scrollBarShown is enough.
        if (c.scrollBar) {
            EXPECT_EQ(layout.column.scrollBar, *c.scrollBar);
        }
        int shown = 0;
        for (const PlacedRow& row : layout.rows)
            shown += row.shown;
        // Ties the flags of the single rows to the total in the column: a row is either shown or
        // counted as hidden, above the first row as well as below the last.
        EXPECT_EQ(shown, 10 - c.hidden);
    }
}

TEST(PreferenceRulesTest, LabelsLineUpCentredAndControlsEndAtTheScrollBar)
{
    // The bar starts at 228 at scale 1 and at 456 at scale 2, so the controls end one pixel before
    // it, at 227 and 455. Row 1 lies 25 or 50 pixels below row 0, and row 6 is the first check
    // box.
    const struct {
        int k;
        gdi::Rect label0, control0, label1, check6;
    } cases[] = {
        {1, {24, 4, 103, 17}, {132, 4, 227, 25}, {24, 29, 103, 42}, {24, 154, 200, 170}},
        {2, {49, 8, 208, 34}, {264, 8, 455, 50}, {49, 58, 208, 84}, {49, 308, 401, 340}},
    };
    for (const auto& c : cases) {
        const std::vector<PreferenceRow> rows = TemplateRows(c.k);
        // A height of 1000 holds all ten rows at both scales, so nothing here depends on what
        // fits.
        const RowMetrics metrics{{240 * c.k, 1000}, 10 * c.k, 96 * c.k, 0};
        const PreferenceLayout layout = LayoutPreferenceRows(rows, metrics);
        SCOPED_TRACE(c.k);
        EXPECT_EQ(layout.rows[0].label, c.label0);
        EXPECT_EQ(layout.rows[0].control, c.control0);
        EXPECT_EQ(layout.rows[1].label, c.label1);
        EXPECT_EQ(layout.rows[6].control, c.check6);
        // Scrolling down a row moves the next row to the top; scrolling back puts it all back.
        const PreferenceLayout down =
            LayoutPreferenceRows(rows, {metrics.client, metrics.scrollWidth, metrics.dpi, 1});
        EXPECT_FALSE(down.rows[0].shown);
        EXPECT_EQ(down.rows[1].label.top, c.label0.top);
        EXPECT_EQ(down.rows[1].label.left, c.label0.left);
        // The layout is worked out from the untouched template rows, not from the last placement,
        // so returning to row 0 must give identical rectangles without accumulated shifts.
        const PreferenceLayout back = LayoutPreferenceRows(rows, metrics);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(back.rows[i].control, layout.rows[i].control) << i;
    }
}

} // namespace
