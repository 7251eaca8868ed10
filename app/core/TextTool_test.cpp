/*
 * GridFace gives text fixed sizes, so the expected lines, boxes and inked pixels can be worked out
 * by hand. The first tests call the string helpers and the layout functions directly. The later
 * ones commit text through the canvas in TextCanvas, then check the labels stored in the note and
 * the pixels of its bitmap. To edit a label again, they pass the one that FindTextLabel returned
 * along with the new text.
 */
#include "app/core/TextTool.h"

#include "app/core/CanvasTesting.h"
#include "app/core/NoteCanvas.h"
#include "Shared/NoteFormat.h"

#include "platform/gdi/Painter.h"

#include <gtest/gtest.h>

namespace {

// Every character 10 pixels wide, every line 20 high; lines break at each line break and at the
// last character that fits.
class GridFace : public TextFace {
public:
    static constexpr int kAdvance = 10;
    static constexpr int kLine = 20;

    std::vector<gdi::TextLine> WrapLines(std::u16string_view text, int maxWidth) const override
    {
        std::vector<gdi::TextLine> lines;
        // With 0 characters a line, the branch for a full line would be taken again and again
        // without moving i, and the loop would not end. A width of 45 gives 4 characters, a width
        // of 1 gives 1.
        const size_t perLine = static_cast<size_t>(std::max(1, maxWidth / kAdvance));
        size_t start = 0;
        size_t i = 0;
        while (i < text.size()) {
            // Line breaks are tested before the line's length, so a break right after a full line
            // ends that line and adds no empty one.
            if (text[i] == u'\r' || text[i] == u'\n') {
                // CR LF counts as one break. The range pushed next includes the break characters,
                // which LayOutLabel has to strip.
                i += (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
                lines.push_back({start, i});
                start = i;
            } else if (i - start == perLine) {
                // i stays where it is: the character that did not fit starts the next line and is
                // looked at again, now at distance 0 from start.
                lines.push_back({start, i});
                start = i;
            } else {
                ++i;
            }
        }
        // The rest is pushed even when it is empty, so an empty text gives one empty line and a
        // text ending in a break gets an empty last line.
        lines.push_back({start, text.size()});
        return lines;
    }
    gdi::TextExtent Measure(std::u16string_view line) const override
    {
        return {static_cast<int>(line.size()) * kAdvance, kLine};
    }
    void Draw(gdi::Painter& painter, int x, int y, std::u16string_view line,
              const gdi::TextStyle& style) const override
    {
        // Text is drawn as one solid bar, so any pixel inside a line's extent can be tested for
        // ink without knowing letter shapes.
        painter.FillRect({x, y, x + Measure(line).width, y + kLine}, style.colour);
    }
};

TEST(TextToolTest, FlattenLineBreaks)
{
    struct Case {
        std::u16string_view text;
        bool withSpaces;
        std::u16string_view expected;
    } const cases[] = {
        {u"one\r\ntwo", false, u"onetwo"},
        {u"one\r\ntwo", true, u"one  two"},
        {u"one\ntwo\r", true, u"one two"}, // a break with nothing after it just goes
        {u"\r\n", true, u" "},
        {u"", true, u""},
        {u"plain", false, u"plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlattenLineBreaks(c.text, c.withSpaces), c.expected);
}

TEST(TextToolTest, FindFirstOf)
{
    struct Case {
        std::u16string_view text;
        std::optional<std::u16string_view> set;
        std::optional<size_t> expected;
    } const cases[] = {
        {u"ab\r\ncd", u"\r\n", 2},
        {u"abcd", u"\r\n", std::nullopt},
        {u"abcd", std::nullopt, std::nullopt},
        {u"abcd", u"", std::nullopt},
        {u"", u"a", std::nullopt},
        {u"xyz", u"zy", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindFirstOf(c.text, c.set), c.expected);
}

TEST(TextToolTest, LinesWrapAtTheNoteEdgeAndTheBoxCoversThem)
{
    const GridFace face;
    // 40 pixels to the edge: four characters a line.
    const LabelLayout layout = LayOutLabel(face, u"ab\r\ncdefg", {5, 7}, 45);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].text, u"ab");
    EXPECT_EQ(layout.lines[1].text, u"cdef");
    EXPECT_EQ(layout.lines[2].text, u"g");
    // Two lines of 20 lie above the third: 7 + 40 = 47.
    EXPECT_EQ(layout.lines[2].at, (gdi::Point{5, 47}));
    EXPECT_EQ(layout.widest, 40);
    EXPECT_EQ(layout.height, 60);
    // The right side is 5 + 40 = 45 and the bottom 7 + 60 = 67, both within the note, so nothing
    // is cut here.
    EXPECT_EQ(LabelBox(layout, {5, 7}, {45, 200}), (gdi::Rect{5, 7, 45, 67}));
    // Lines below the note are not drawn, and the box stops where the note does.
    EXPECT_EQ(LabelBox(layout, {5, 7}, {45, 30}), (gdi::Rect{5, 7, 45, 30}));
    // A text ending in a line break shows an empty last line, which the box covers.
    EXPECT_EQ(LayOutLabel(face, u"ab\r\n", {0, 0}, 100).height, 40);
}

TEST(TextToolTest, ATextTooLongForOneLabelIsCutAtAWholeCharacter)
{
    constexpr size_t limit = NoteFormat::kMaxLabelChars;
    struct Case {
        // An owning string, since the cases build their texts as temporaries that a view would
        // outlive. The text with a zero inside gives its length, because a bare literal would end
        // at the zero.
        std::u16string text;
        size_t kept;
        bool cut;
    } const cases[] = {
        {std::u16string(limit, u'x'), limit, false},
        {std::u16string(limit + 1, u'x'), limit, true},
        // The limit falls between the halves of a pair: the whole pair goes.
        {std::u16string(limit - 1, u'x') + u"\U0001F600", limit - 1, true},
        {std::u16string(u"ab\0cd", 5), 2, true},
    };
    for (const Case& c : cases) {
        bool cut = false;
        EXPECT_EQ(FitToLabel(c.text, cut).size(), c.kept);
        EXPECT_EQ(cut, c.cut);
    }
}

struct TextCanvas {
    TextCanvas()
    {
        canvas.SetWindow(&window);
        canvas.ResizeNoteBitmap(100, 80);
        canvas.ApplyInkPens(preferences, 0);
    }
    TextEntry Entry(gdi::Point at, std::u16string text, const TextLabel* label = nullptr) const
    {
        // The entry's box runs from its corner to the far corner of the 100 by 80 bitmap, so text
        // wraps at x 100. The label pointer is null for new text; otherwise the label must stay
        // alive until the commit returns.
        return {{at.x, at.y, 100, 80}, std::move(text), label};
    }
    bool IsInk(int x, int y) const
    {
        // Any colour other than the background counts as ink. The background is converted with the
        // same 16 that the canvas's DisplayInfo is built with, so the two values can be compared.
        return canvas.NoteBitmap().PixelValue(x, y) !=
               gdi::PixelFromColour(canvas.GetBackgroundColour(), 16);
    }

    // The order of these members matters: base must exist before it is handed to the canvas, and
    // window, whose address the canvas is given, is destroyed after it.
    NoteBaseSize base;
    RecordingWindow window;
    NoteCanvas canvas{DisplayInfo{16, 96}, base};
    NoteSettings preferences;
    GridFace face;
};

TEST(TextToolTest, CommittedTextIsDrawnAndRecordedWithItsLineBreaks)
{
    TextCanvas t;
    auto note = BlankNote();
    const TextCommit result =
        t.canvas.CommitText(*note, t.face, t.Entry({20, 10}, u"abcdefghij\r\nk"), {0, 5});
    EXPECT_TRUE(result.stored);
    EXPECT_FALSE(result.cut);
    auto labels = note->TextLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, u"abcdefghij\r\nk");
    // 80 pixels to the edge: "abcdefgh", "ij", "k".
    EXPECT_EQ(labels[0].header.x, 20);
    EXPECT_EQ(labels[0].header.y, 10);
    // The widest line is "abcdefgh" with 8 characters of 10 pixels, and three lines of 20 make the
    // height below.
    EXPECT_EQ(labels[0].header.width, 80);
    EXPECT_EQ(labels[0].header.height, 60);
    EXPECT_TRUE(t.IsInk(20, 10));
    // The second line covers x 20 to 39 and y 30 to 49, so this is its last inked pixel and x 40
    // is the first one clear of it.
    EXPECT_TRUE(t.IsInk(39, 49)); // "ij"
    EXPECT_FALSE(t.IsInk(40, 49));
    EXPECT_FALSE(t.IsInk(30, 70)); // below the last line
    ASSERT_EQ(t.window.copies.size(), 1u);
    // The copied area reaches from the text's corner to the edge of the note. The 5 in the
    // commit's last argument is taken off its top, so y 10 in the note lands at y 5 in the window.
    EXPECT_EQ(t.window.copies[0], (WindowCopy{{20, 10, 100, 80}, {20, 5}}));
}

TEST(TextToolTest, ReopenedLabelIsErasedAndRecordedAnewOrRemovedWhenEmptied)
{
    TextCanvas t;
    auto note = BlankNote();
    ASSERT_TRUE(t.canvas.CommitText(*note, t.face, t.Entry({0, 0}, u"old text"), {}).stored);
    auto found = note->FindTextLabel(5, 5);
    ASSERT_TRUE(found);
    t.canvas.CommitText(*note, t.face, t.Entry({0, 0}, u"new", &*found), {});
    auto labels = note->TextLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, u"new");
    // "new" is only 30 pixels wide, while "old text" reached 80, so ink at x 45 could only be left
    // over from the old label.
    EXPECT_FALSE(t.IsInk(45, 5)) << "the old text's end is erased";

    found = note->FindTextLabel(5, 5);
    ASSERT_TRUE(found);
    // Empty text together with a label removes that label and records nothing in its place, which
    // is why stored is false here although the commit did its work.
    const TextCommit emptied =
        t.canvas.CommitText(*note, t.face, t.Entry({0, 0}, u"", &*found), {});
    EXPECT_FALSE(emptied.stored);
    EXPECT_TRUE(note->TextLabels().empty());
    EXPECT_FALSE(t.IsInk(5, 5));
}

TEST(TextToolTest, ReeditingRetiresTheLabelThatWasFoundNotAnotherAtTheSameCorner)
{
    TextCanvas t;
    auto note = BlankNote();
    // Both labels start at the same corner and differ only in width, 20 and 70 pixels, so the
    // corner alone could not tell which one is being edited.
    t.canvas.CommitText(*note, t.face, t.Entry({0, 0}, u"ab"), {});
    t.canvas.CommitText(*note, t.face, t.Entry({0, 0}, u"abcdefg"), {});
    // Beyond the short label only the long one is under the pen.
    auto found = note->FindTextLabel(55, 5);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->text, u"abcdefg");
    t.canvas.CommitText(*note, t.face, t.Entry({0, 0}, u"xyz", &*found), {});
    std::vector<std::u16string> texts;
    for (const TextLabel& label : note->TextLabels())
        texts.push_back(label.text);
    // The short label is untouched and still comes first; the new text follows it in place of the
    // long one.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"ab", u"xyz"}));
}

} // namespace
