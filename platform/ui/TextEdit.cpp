/*
 * Keeps a UTF-16 text with a caret and an anchor, lays it out in one font and paints it. Typed
 * characters, Enter and deletions all pass through ReplaceSelection, which refuses a change that
 * needs too many lines; SetText skips that test. No layout is stored: painting, hit testing and
 * caret movement each ask Lines again, so they follow the current text, font and width. The same
 * code works without a window, on the size given to UseFont.
 */
#include "platform/ui/TextEdit.h"

#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Painter.h"
#include "platform/gdi/ScreenScale.h"

namespace ui {
namespace {

bool IsBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}
bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A line's text without the line break that closes it.
size_t VisibleEnd(std::u16string_view text, const gdi::TextLine& line)
{
    size_t end = line.end;
    while (end > line.start && IsBreak(text[end - 1]))
        --end;
    return end;
}

} // namespace

// Defined here because the header only declares EventSink, and the unique_ptr member needs the
// complete type to destroy it.
TextEdit::TextEdit() = default;
TextEdit::~TextEdit() = default;

bool TextEdit::Create(Window& parent, const gdi::Rect& rect, const gdi::Font& font, bool visible)
{
    m_font = &font;
    if (!CreateChild(parent, rect, visible))
        return false;
    m_sink = std::make_unique<detail::EventSink>();
    // Text arrives as character events, while editing keys go through OnKeyDown. Skipping an event
    // leaves it to the toolkit's further handling.
    m_sink->On(*Native(), wxEVT_CHAR, [this](wxEvent& event) {
        auto& key = static_cast<wxKeyEvent&>(event);
        const auto c = static_cast<char32_t>(key.GetUnicodeKey());
        // Control keys and shortcuts are not text.
        if (c < 0x20 || c == 0x7F || c == WXK_NONE || key.ControlDown() || key.AltDown()) {
            event.Skip();
            return;
        }
        OnCharacter(c);
    });
    return true;
}

// The size counts only while there is no window; once one exists, Width and Height read its client
// area instead.
void TextEdit::UseFont(const gdi::Font& font, gdi::Size size)
{
    m_font = &font;
    m_size = size;
}

gdi::FontRequest TextEdit::DefaultFont()
{
    return {"Tahoma", detail::PointsToPixels(9, LogPixelsY()), false};
}

int TextEdit::Width() const
{
    return Exists() ? ClientSize().width : m_size.width;
}

int TextEdit::Height() const
{
    return Exists() ? ClientSize().height : m_size.height;
}

size_t TextEdit::LinesNeeded(std::u16string_view text) const
{
    // An empty text needs no line, so clearing the edit is accepted even when not one line fits.
    if (text.empty())
        return 0;
    return m_font ? m_font->WrapLines(text, std::max(1, Width())).size() : 1;
}

void TextEdit::TakeFocus()
{
    SetFocus();
    detail::RunLater(Handle(), [](Window& edit) { edit.SetFocus(); });
}

void TextEdit::SetColours(gdi::Colour text, gdi::Colour background)
{
    m_textColour = text;
    m_background = background;
    Invalidate();
}

void TextEdit::SetText(std::u16string_view text)
{
    m_text = std::u16string(text);
    // Old positions could lie beyond the new text, and moving only one of the two would leave a
    // selection.
    m_caret = m_anchor = 0;
    Changed();
}

size_t TextEdit::SelectionStart() const
{
    return std::min(m_caret, m_anchor);
}
size_t TextEdit::SelectionEnd() const
{
    return std::max(m_caret, m_anchor);
}

// The change is made on a copy, so a refusal leaves text and selection untouched. Only whole lines
// count: a height of 50 with lines of 16 has room for 3. A text already 5 lines long there may be
// edited as long as it stays within 5. Without a font there is no limit.
bool TextEdit::ReplaceSelection(std::u16string_view text)
{
    const size_t from = SelectionStart();
    std::u16string changed = m_text;
    changed.replace(from, SelectionEnd() - from, text);
    if (m_font) {
        const size_t room =
            static_cast<size_t>(std::max(0, Height()) / std::max(1, m_font->LineHeight()));
        const size_t needed = LinesNeeded(changed);
        // A text set whole (a label reopened) may reach further already: it only may not grow.
        if (needed > room && needed > LinesNeeded(m_text))
            return false;
    }
    m_text = std::move(changed);
    m_caret = m_anchor = from + text.size();
    Changed();
    return true;
}

void TextEdit::SetSelection(size_t from, size_t to)
{
    // The order of the ends is kept, as the caret belongs at to; SelectionStart and SelectionEnd
    // sort them when a range is needed.
    m_anchor = std::min(from, m_text.size());
    m_caret = std::min(to, m_text.size());
    Invalidate();
}

std::vector<gdi::TextLine> TextEdit::Lines() const
{
    if (!m_font)
        return {gdi::TextLine{0, m_text.size()}};
    return m_font->WrapLines(m_text, std::max(1, Width()));
}

// Picks the line by height, with points above or below the text going to the first or last line,
// then compares the distance to each character edge. With characters 8 wide, x = 13 is 13, 5 and 3
// away from the first edges, so the third wins. On a tie the earlier position stays.
size_t TextEdit::CharacterFromPoint(gdi::Point p) const
{
    if (!m_font)
        return 0;
    const std::vector<gdi::TextLine> lines = Lines();
    const int lineHeight = std::max(1, m_font->LineHeight());
    const size_t index =
        static_cast<size_t>(std::clamp(p.y / lineHeight, 0, static_cast<int>(lines.size()) - 1));
    const gdi::TextLine& line = lines[index];
    const std::u16string_view text(m_text);
    const size_t end = VisibleEnd(text, line);
    size_t best = line.start;
    int bestDistance = std::abs(p.x);
    for (size_t i = line.start; i < end;) {
        // Stepping with After offers no position inside a CR LF or surrogate pair.
        i = After(i);
        const int x = m_font->Measure(text.substr(line.start, i - line.start)).width;
        const int distance = std::abs(p.x - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TextEdit::SetCaretAtPoint(gdi::Point p)
{
    m_caret = m_anchor = CharacterFromPoint(p);
    Invalidate();
}

gdi::Point TextEdit::PointOfCharacter(size_t position) const
{
    if (!m_font)
        return {};
    const std::vector<gdi::TextLine> lines = Lines();
    size_t index = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The last line starting at or before the position wins, so a position where one line ends
        // and the next begins belongs to the next.
        if (lines[i].start <= position)
            index = i;
    }
    const gdi::TextLine& line = lines[index];
    const std::u16string_view text(m_text);
    const size_t upTo = std::min(position, VisibleEnd(text, line));
    return {m_font->Measure(text.substr(line.start, upTo - line.start)).width,
            static_cast<int>(index) * m_font->LineHeight()};
}

// One character back, where a CR LF or a surrogate pair counts as one: in "a", CR, LF, "b",
// position 3 leads to 1. After makes the same step forward, from 1 to 3.
size_t TextEdit::Before(size_t position) const
{
    if (position == 0)
        return 0;
    size_t at = position - 1;
    if (at > 0 && ((m_text[at] == u'\n' && m_text[at - 1] == u'\r') ||
                   (IsLowSurrogate(m_text[at]) && IsHighSurrogate(m_text[at - 1]))))
        --at;
    return at;
}

size_t TextEdit::After(size_t position) const
{
    if (position >= m_text.size())
        return m_text.size();
    size_t at = position + 1;
    if (at < m_text.size() && ((m_text[position] == u'\r' && m_text[at] == u'\n') ||
                               (IsHighSurrogate(m_text[position]) && IsLowSurrogate(m_text[at]))))
        ++at;
    return at;
}

// With nothing selected, the anchor moves to other to form a selection for ReplaceSelection to
// remove. Removing characters can rewrap the text, so a refusal is possible and the anchor is then
// put back. At the text's start or end, other equals the caret and nothing is deleted.
void TextEdit::DeleteSelectionOrTo(size_t other)
{
    const size_t anchor = m_anchor;
    if (m_caret == m_anchor)
        m_anchor = other;
    if (!ReplaceSelection(u""))
        m_anchor = anchor;
}

void TextEdit::MoveCaret(size_t to)
{
    m_caret = m_anchor = std::min(to, m_text.size());
    Invalidate();
}

void TextEdit::Changed()
{
    Invalidate();
}

void TextEdit::OnCharacter(char32_t c)
{
    std::u16string unit;
    // Characters above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
    // 0xD83D and 0xDE00. Lone surrogates and values past 0x10FFFF are dropped.
    if (c > 0xFFFF && c <= 0x10FFFF) {
        c -= 0x10000;
        unit += static_cast<char16_t>(0xD800 + (c >> 10));
        unit += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else if (c <= 0xFFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
        unit += static_cast<char16_t>(c);
    } else {
        return;
    }
    ReplaceSelection(unit);
}

bool TextEdit::OnKeyDown(Key key, int code)
{
    switch (key) {
    case Key::Enter:
        ReplaceSelection(u"\r\n");
        return true;
    case Key::Back:
        DeleteSelectionOrTo(Before(m_caret));
        return true;
    case Key::Left:
        // A selection collapses to its near end instead of the caret moving a character: with 2 to
        // 5 selected, Left goes to 2 and Right to 5.
        MoveCaret(m_caret != m_anchor ? SelectionStart() : Before(m_caret));
        return true;
    case Key::Right:
        MoveCaret(m_caret != m_anchor ? SelectionEnd() : After(m_caret));
        return true;
    case Key::Up:
    case Key::Down: {
        const gdi::Point at = PointOfCharacter(m_caret);
        const int lineHeight = m_font ? m_font->LineHeight() : 1;
        const int y = key == Key::Up ? at.y - lineHeight : at.y + lineHeight;
        // Up from the first line gives a negative y and changes nothing; Down from the last is
        // held on that line by CharacterFromPoint. The x is measured anew at each key, so crossing
        // a short line loses the old column.
        if (y >= 0)
            MoveCaret(CharacterFromPoint({at.x, y}));
        return true;
    }
    default:
        break;
    }
    if (code == WXK_DELETE || code == WXK_NUMPAD_DELETE) {
        DeleteSelectionOrTo(After(m_caret));
        return true;
    }
    if (code == WXK_HOME || code == WXK_END) {
        for (const gdi::TextLine& line : Lines()) {
            // A caret at the very end of the text is before no line's end, so the first comparison
            // alone would find no line for it.
            if (m_caret >= line.start && (m_caret < line.end || line.end == m_text.size())) {
                MoveCaret(code == WXK_HOME ? line.start : VisibleEnd(m_text, line));
                break;
            }
        }
        return true;
    }
    // Everything else may come back as a character.
    return false;
}

void TextEdit::OnPenDown(gdi::Point p)
{
    SetFocus();
    SetCaretAtPoint(p);
}

void TextEdit::OnFocusChange(bool)
{
    // The caret is painted only while the edit has the focus, so gaining or losing it needs a
    // repaint.
    Invalidate();
}

void TextEdit::OnPaint(Painter& painter)
{
    const gdi::Size size = ClientSize();
    // Everything is drawn on an off-screen picture and copied in one step, so half-drawn text
    // never shows. The size is at least 1 x 1 even for an empty client area; if the picture cannot
    // be made, only the background is painted.
    auto canvas = gdi::Dib::Create(std::max(1, size.width), std::max(1, size.height), 32);
    if (!canvas) {
        painter.FillRect(painter.ClipBox(), m_background);
        return;
    }
    gdi::Painter draw(*canvas);
    draw.FillRect(draw.Bounds(), m_background);
    if (m_font) {
        const std::u16string_view text(m_text);
        const int lineHeight = m_font->LineHeight();
        const size_t from = SelectionStart();
        const size_t to = SelectionEnd();
        int y = 0;
        for (const gdi::TextLine& line : Lines()) {
            const size_t end = VisibleEnd(text, line);
            m_font->Draw(draw, 0, y, text.substr(line.start, end - line.start),
                         {m_textColour, m_background});
            // The selection shows in the text colours swapped.
            const size_t selFrom = std::clamp(from, line.start, end);
            const size_t selTo = std::clamp(to, line.start, end);
            if (selFrom < selTo) {
                const int left =
                    m_font->Measure(text.substr(line.start, selFrom - line.start)).width;
                m_font->Draw(draw, left, y, text.substr(selFrom, selTo - selFrom),
                             {m_background, m_textColour});
            }
            y += lineHeight;
        }
        if (HasFocus() && from == to) {
            const gdi::Point caret = PointOfCharacter(m_caret);
            const int width = std::max(1, gdi::ScaleToDpi(1, LogPixelsX()));
            draw.FillRect({caret.x, caret.y, caret.x + width, caret.y + lineHeight}, m_textColour);
        }
    }
    painter.DrawPixels(*canvas, gdi::Rect{0, 0, canvas->Width(), canvas->Height()}, {0, 0});
}

} // namespace ui
