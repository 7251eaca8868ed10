/*
 * Turns a message request into pixel rectangles, working from the top down: caption, icon and
 * wrapped text, then the button row. Design lengths are scaled to the screen's dpi first, and text
 * is measured through the caller's function at the scaled font heights. The height follows from
 * the contents, so the box can be cut to the screen and centred only after the parts have been
 * placed.
 */
#include "platform/device/gui/MessageBoxLayout.h"

#include "platform/gdi/ScreenScale.h"

#include <algorithm>

namespace device {
namespace {

// Design lengths at 96 dpi.
constexpr int kScreenMargin = 4;
constexpr int kCaptionHeight = 22;
constexpr int kCaptionInset = 6;
constexpr int kPadding = 8;
constexpr int kIconSize = 24;
constexpr int kButtonHeight = 22;
constexpr int kButtonInset = 12; // on each side of the label
// Short labels share this width: with letters 12 pixels wide at 192 dpi, "OK" needs 24 + 48 = 72
// and gets 96, while "Cancel" gets 72 + 48 = 120.
constexpr int kButtonMinimumWidth = 48;
constexpr int kButtonGap = 6;
constexpr int kLineGap = 2;

} // namespace

std::u16string ButtonLabel(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return u"OK";
    case MessageAnswer::Cancel:
        return u"Cancel";
    case MessageAnswer::Yes:
        return u"Yes";
    case MessageAnswer::No:
        return u"No";
    }
    // Reached only by a value outside the four answers.
    return u"OK";
}

MessageBoxFonts MessageBoxFontsFor(int dpi)
{
    return {gdi::ScaleToDpi(12, dpi), gdi::ScaleToDpi(12, dpi), gdi::ScaleToDpi(12, dpi)};
}

// Fills each line with as many words as fit. Spaces inside a line are kept, even doubled ones, but
// the space at a wrap and those that begin a paragraph are dropped.
std::vector<std::u16string> WrapText(std::u16string_view text, int width,
                                     const std::function<int(std::u16string_view)>& measure)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    // The end itself counts as a start, so an empty text gives one empty line and a text ending in
    // a line break gives an empty last line.
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) {
            end = text.size();
        }
        std::u16string_view paragraph = text.substr(start, end - start);
        // A line break may come as a carriage return and a line feed; the first of the pair must
        // not be measured or drawn.
        if (!paragraph.empty() && paragraph.back() == u'\r') {
            paragraph.remove_suffix(1);
        }
        std::u16string line;
        size_t at = 0;
        do {
            const size_t space = std::min(paragraph.find(u' ', at), paragraph.size());
            std::u16string_view word = paragraph.substr(at, space - at);
            const std::u16string candidate =
                line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
            if (measure(candidate) <= width) {
                line = candidate;
            } else {
                if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                }
                // A word that a whole line cannot hold is broken where it runs out of room.
                while (!word.empty() && measure(word) > width) {
                    // At least one character is taken even when it is wider than the line, or the
                    // loop would never end.
                    size_t fits = 1;
                    while (fits < word.size() && measure(word.substr(0, fits + 1)) <= width) {
                        ++fits;
                    }
                    lines.emplace_back(word.substr(0, fits));
                    word.remove_prefix(fits);
                }
                // What is left of a broken word opens the next line, where later words may still
                // join it.
                line = std::u16string(word);
            }
            at = space + 1;
        } while (at <= paragraph.size());
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

MessageBoxLayout LayOutMessageBox(const MessageRequest& request, const ScreenProfile& screen,
                                  const TextWidth& width)
{
    const auto scale = [&](int design) { return gdi::ScaleToDpi(design, screen.dpi); };
    MessageBoxLayout layout;
    layout.fonts = MessageBoxFontsFor(screen.dpi);
    const int margin = scale(kScreenMargin);
    const int padding = scale(kPadding);
    const int boxWidth = std::max(screen.width - 2 * margin, 1);
    layout.caption = {0, 0, boxWidth, scale(kCaptionHeight)};
    layout.captionText = {scale(kCaptionInset), 0, boxWidth - scale(kCaptionInset),
                          layout.caption.bottom};

    int textLeft = padding;
    const int bodyTop = layout.caption.bottom + padding;
    if (request.icon != MessageIcon::None) {
        layout.icon = gdi::Rect::FromSize({padding, bodyTop}, {scale(kIconSize), scale(kIconSize)});
        textLeft = layout.icon.right + padding;
    }
    // On a screen 480 wide at 192 dpi the box is 464 wide; with an icon the text starts at 16 + 48
    // + 16 = 80 and has 464 - 80 - 16 = 368 pixels.
    const int textWidth = std::max(boxWidth - textLeft - padding, 1);
    const int lineHeight = layout.fonts.text + scale(kLineGap);
    int y = bodyTop;
    const auto measure = [&](std::u16string_view text) {
        return width(text, layout.fonts.text, false);
    };
    for (std::u16string& line : WrapText(request.text, textWidth, measure)) {
        layout.lines.push_back(
            {std::move(line), {textLeft, y, textLeft + textWidth, y + lineHeight}});
        y += lineHeight;
    }
    // A single line of text is lower than the icon beside it, so the buttons go below whichever
    // reaches further down.
    const int bodyBottom = std::max(y, layout.icon.bottom);

    std::vector<int> widths;
    int rowWidth = 0;
    for (MessageAnswer answer : ButtonsOf(request.buttons)) {
        const int label = width(ButtonLabel(answer), layout.fonts.button, false);
        widths.push_back(std::max(label + 2 * scale(kButtonInset), scale(kButtonMinimumWidth)));
        // A gap is counted from the second button on, so the row's width has no gap at its end and
        // centres truly.
        rowWidth += widths.back() + (widths.size() > 1 ? scale(kButtonGap) : 0);
    }
    const int buttonTop = bodyBottom + padding;
    int x = (boxWidth - rowWidth) / 2;
    for (int buttonWidth : widths) {
        layout.buttons.push_back({x, buttonTop, x + buttonWidth, buttonTop + scale(kButtonHeight)});
        x += buttonWidth + scale(kButtonGap);
    }

    // A text taller than the screen keeps the lines that fit; the buttons always show.
    int boxHeight = buttonTop + scale(kButtonHeight) + padding;
    if (boxHeight > screen.height) {
        const int excess = boxHeight - screen.height;
        boxHeight = screen.height;
        // Moving the buttons up by the excess keeps the padding under them.
        for (gdi::Rect& button : layout.buttons) {
            button = button.Offset({0, -excess});
        }
        // On a screen 320 high at 96 dpi the buttons start at 290 and text must end by 282; lines
        // of 14 from 30 on leave room for 18. This relies on there being at least one button.
        const int textBottom = layout.buttons.front().top - padding;
        std::erase_if(layout.lines,
                      [&](const MessageBoxLine& line) { return line.rect.bottom > textBottom; });
    }
    const int left = (screen.width - boxWidth) / 2;
    const int top = (screen.height - boxHeight) / 2;
    layout.box = {left, top, left + boxWidth, top + boxHeight};
    return layout;
}

} // namespace device
