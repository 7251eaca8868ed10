/*
 * Laying out a label runs in two steps: LayOutLabel asks a TextFace where the text breaks and
 * stacks the measured lines, and LabelBox then turns that layout into a rectangle cut to the note.
 * FitToLabel separately limits how much text a label keeps. The functions hold no state, and
 * FontFace only passes calls on to its gdi font.
 */
#include "app/core/TextTool.h"

#include "Shared/NoteFormat.h"

#include <algorithm>

std::vector<gdi::TextLine> FontFace::WrapLines(std::u16string_view text, int maxWidth) const
{
    return m_font.WrapLines(text, maxWidth);
}

gdi::TextExtent FontFace::Measure(std::u16string_view line) const
{
    return m_font.Measure(line);
}

void FontFace::Draw(gdi::Painter& painter, int x, int y, std::u16string_view line,
                    const gdi::TextStyle& style) const
{
    m_font.Draw(painter, x, y, line, style);
}

std::u16string FlattenLineBreaks(std::u16string_view text, bool withSpaces)
{
    std::u16string flat;
    flat.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            flat += c;
            continue;
        }
        // Only a break at the very end of the text gets no space, so "ab\r\n" becomes "ab " with
        // one space: the carriage return still has the line feed after it.
        if (withSpaces && i + 1 < text.size())
            flat += u' ';
    }
    return flat;
}

std::optional<size_t> FindFirstOf(std::u16string_view text, std::optional<std::u16string_view> set)
{
    if (!set)
        return std::nullopt;
    const size_t at = text.find_first_of(*set);
    if (at == std::u16string_view::npos)
        return std::nullopt;
    return at;
}

LabelLayout LayOutLabel(const TextFace& face, std::u16string_view text, gdi::Point at,
                        int rightEdge)
{
    LabelLayout layout;
    int y = at.y;
    // The width stays at least 1 even when at.x lies on or beyond rightEdge. The offsets in each
    // line index the original text, so the piece is cut out first and flattened afterwards.
    for (const gdi::TextLine& line : face.WrapLines(text, std::max(1, rightEdge - at.x))) {
        LabelLine drawn{FlattenLineBreaks(text.substr(line.start, line.end - line.start), false),
                        {at.x, y},
                        {}};
        drawn.extent = face.Measure(drawn.text);
        y += drawn.extent.height;
        layout.widest = std::max(layout.widest, drawn.extent.width);
        layout.lines.push_back(std::move(drawn));
    }
    layout.height = y - at.y;
    return layout;
}

gdi::Rect LabelBox(const LabelLayout& layout, gdi::Point at, gdi::Size note)
{
    const int right = std::min(at.x + layout.widest, note.width);
    const int bottom = std::min(at.y + layout.height, note.height);
    // A corner beyond the note gives an empty box instead of an inverted one: with at.x 50 and a
    // note 45 wide, right is first 45 and then raised to 50.
    return {at.x, at.y, std::max(at.x, right), std::max(at.y, bottom)};
}

std::u16string FitToLabel(std::u16string_view text, bool& cut)
{
    size_t length = text.size();
    // The store keeps a label up to its first zero character.
    if (const size_t zero = text.find(u'\0'); zero != std::u16string_view::npos)
        length = zero;
    if (length > NoteFormat::kMaxLabelChars) {
        length = NoteFormat::kMaxLabelChars;
        // A high surrogate in the last place has its other half beyond the limit, so it is dropped
        // too.
        const char16_t last = text[length - 1];
        if (last >= 0xD800 && last <= 0xDBFF)
            --length;
    }
    // A zero character counts as a cut even with nothing after it: "ab" and a zero keep 2 of 3
    // characters.
    cut = length < text.size();
    return std::u16string(text.substr(0, length));
}
