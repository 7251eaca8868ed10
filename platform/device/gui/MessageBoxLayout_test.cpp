/*
 * Checks the layout's arithmetic with a made-up text measure, so no display or font is needed and
 * each expected number can be worked out by hand. The tests lay out whole boxes and compare the
 * rectangles and lines with the screen, the labels and the text they came from.
 */
#include "platform/device/gui/MessageBoxLayout.h"

#include <gtest/gtest.h>

namespace device {
namespace {

// Every character is half as wide as the font is high, so widths are easy to reckon.
int FakeWidth(std::u16string_view text, int fontHeight, bool)
{
    return static_cast<int>(text.size()) * fontHeight / 2;
}

// Puts one space between lines, which gives back the space that wrapping drops at each break.
std::u16string Joined(const std::vector<MessageBoxLine>& lines)
{
    std::u16string all;
    for (const MessageBoxLine& line : lines) {
        all += (all.empty() ? u"" : u" ") + line.text;
    }
    return all;
}

TEST(MessageBoxLayoutTest, TheBoxSpansTheScreenAndItsButtonsFitTheirLabelsInACentredRow)
{
    // At 192 dpi the design lengths double: a margin of 4 becomes 8, so the box runs from 8 to
    // 472, and the caption's 22 becomes 44.
    const ScreenProfile vga{480, 640, 192};
    struct Case {
        MessageButtons buttons;
        std::vector<std::u16string> labels;
    } const cases[] = {
        {MessageButtons::Ok, {u"OK"}},
        {MessageButtons::YesNo, {u"Yes", u"No"}},
        {MessageButtons::OkCancel, {u"OK", u"Cancel"}},
        {MessageButtons::YesNoCancel, {u"Yes", u"No", u"Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.labels.size()));
        const MessageRequest request{u"Jexto", u"Are you sure you want to delete this note?",
                                     c.buttons, MessageIcon::Question, 0};
        const MessageBoxLayout layout = LayOutMessageBox(request, vga, FakeWidth);
        EXPECT_EQ(layout.box.left, 8);
        EXPECT_EQ(layout.box.right, 472);
        EXPECT_LT(layout.box.Height(), 320) << "as tall as its contents, not the screen";
        // Holds exactly because the doubled lengths make the box's height even, leaving no odd
        // pixel to share out.
        EXPECT_EQ(layout.box.top, 640 - layout.box.bottom) << "centred down the screen";
        EXPECT_EQ(layout.caption, (gdi::Rect{0, 0, 464, 44}));
        EXPECT_FALSE(layout.icon.IsEmpty());
        ASSERT_EQ(layout.buttons.size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const gdi::Rect& button = layout.buttons[i];
            EXPECT_EQ(button.top, layout.buttons[0].top) << "one row";
            EXPECT_GE(button.Width(), FakeWidth(c.labels[i], layout.fonts.button, false) + 2)
                << "the label fits";
            // 96 is the least button width of 48 doubled, and the added 48 is the inset of 12,
            // doubled, on both sides of the label.
            EXPECT_LE(button.Width(),
                      std::max(96, FakeWidth(c.labels[i], layout.fonts.button, false) + 48))
                << "sized to its label, not the screen";
            if (i > 0) {
                EXPECT_GT(button.left, layout.buttons[i - 1].right);
            }
            EXPECT_GT(button.top, layout.lines.back().rect.bottom) << "under the text";
            EXPECT_LT(button.bottom, layout.box.Height());
        }
        const int leftGap = layout.buttons.front().left;
        const int rightGap = static_cast<int>(layout.box.Width()) - layout.buttons.back().right;
        // Halving an odd remainder leaves one pixel more on one side.
        EXPECT_LE(std::abs(leftGap - rightGap), 1) << "centred across the box";
    }
}

TEST(MessageBoxLayoutTest, TheTextIsWrappedToTheRoomTheScreenLeaves)
{
    const std::u16string text =
        u"The note file \\My Documents\\Notes.jxn could not be written: the card is full. Nothing "
        u"was lost; your notes stay on the screen.\nFree some room and try again.";
    // Both screens hold the same number of characters in a line, since letters and lengths scale
    // together: 432 / 12 and 216 / 6 are both 36 without an icon, and with one there is room for
    // 30.
    for (const ScreenProfile& screen :
         {ScreenProfile{480, 640, 192}, ScreenProfile{240, 320, 96}}) {
        for (MessageIcon icon : {MessageIcon::None, MessageIcon::Warning}) {
            const MessageBoxLayout layout =
                LayOutMessageBox({u"", text, MessageButtons::Ok, icon, 0}, screen, FakeWidth);
            ASSERT_GT(layout.lines.size(), 3u);
            for (const MessageBoxLine& line : layout.lines) {
                EXPECT_LE(FakeWidth(line.text, layout.fonts.text, false), line.rect.Width());
                EXPECT_GE(line.rect.left, icon == MessageIcon::None ? 0 : layout.icon.right);
                EXPECT_LE(line.rect.right, layout.box.Width());
            }
            // This sentence has 29 characters, so it fits on one line even beside the icon, and
            // the line break must keep it apart from the words before it.
            EXPECT_EQ(layout.lines.back().text, u"Free some room and try again.")
                << "the line break holds";
            std::u16string expected = text;
            // The line break also ends a line, so Joined gives a space for it.
            std::replace(expected.begin(), expected.end(), u'\n', u' ');
            EXPECT_EQ(Joined(layout.lines), expected) << "no word lost or moved";
        }
    }
}

TEST(MessageBoxLayoutTest, AWordWiderThanTheBoxIsBrokenAndATextTallerThanTheScreenKeepsTheButtons)
{
    const ScreenProfile qvga{240, 320, 96};
    // With 216 pixels for text and 6 for a letter, this word fills five lines of 36 and leaves 20
    // letters for a sixth.
    const std::u16string path(200, u'x');
    MessageBoxLayout layout = LayOutMessageBox(
        {u"Jexto", path, MessageButtons::Ok, MessageIcon::None, 0}, qvga, FakeWidth);
    std::u16string rejoined;
    for (const MessageBoxLine& line : layout.lines) {
        EXPECT_LE(FakeWidth(line.text, layout.fonts.text, false), line.rect.Width());
        // Joined with nothing between, as no space was dropped inside the word.
        rejoined += line.text;
    }
    EXPECT_EQ(rejoined, path);

    std::u16string tall;
    // Sixty lines of 14 pixels need 840, far more than the screen's 320, so the layout must drop
    // some.
    for (int i = 0; i < 60; ++i)
        tall += u"line\n";
    layout = LayOutMessageBox({u"Jexto", tall, MessageButtons::YesNo, MessageIcon::None, 0}, qvga,
                              FakeWidth);
    // The box takes the full height and keeps its side margins of 4.
    EXPECT_EQ(layout.box, (gdi::Rect{4, 0, 236, 320}));
    ASSERT_EQ(layout.buttons.size(), 2u);
    EXPECT_LE(layout.buttons[0].bottom, 320);
    // Lines are dropped whole, so the last one kept must end above the raised buttons.
    EXPECT_LT(layout.lines.back().rect.bottom, layout.buttons[0].top);
}

} // namespace
} // namespace device
