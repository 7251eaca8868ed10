// The text tool's rules apart from any window: how an edit's text becomes the lines drawn into the
// note and the box of its text label, how long a label's text may be, and the small string helpers
// the tool and the note buttons share. Lines are broken by the font's one line breaker, so the
// lines drawn are the lines the edit showed.
#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {
class Painter;
}

// The font text is typed in: its line breaker, its measure and its drawing.
class TextFace {
public:
    virtual ~TextFace() = default;
    virtual std::vector<gdi::TextLine> WrapLines(std::u16string_view text, int maxWidth) const = 0;
    virtual gdi::TextExtent Measure(std::u16string_view line) const = 0;
    virtual void Draw(gdi::Painter& painter, int x, int y, std::u16string_view line,
                      const gdi::TextStyle& style) const = 0;
};

// A gdi font as the face; the font must outlive it.
class FontFace final : public TextFace {
public:
    explicit FontFace(const gdi::Font& font) : m_font(font) {}
    std::vector<gdi::TextLine> WrapLines(std::u16string_view text, int maxWidth) const override;
    gdi::TextExtent Measure(std::u16string_view line) const override;
    void Draw(gdi::Painter& painter, int x, int y, std::u16string_view line,
              const gdi::TextStyle& style) const override;

private:
    const gdi::Font& m_font;
};

// Every carriage return and line feed removed; withSpaces turns each one that has more text after
// it into a space instead (a CR LF inside the text becomes two spaces).
std::u16string FlattenLineBreaks(std::u16string_view text, bool withSpaces);

// The position of the first character of text that is in set; none for an absent set.
std::optional<size_t> FindFirstOf(std::u16string_view text, std::optional<std::u16string_view> set);

// One line as drawn into the note: its text without line breaks, its top-left corner, its extent.
struct LabelLine {
    std::u16string text;
    gdi::Point at;
    gdi::TextExtent extent;
};

struct LabelLayout {
    std::vector<LabelLine> lines;
    int widest = 0;
    int height = 0; // of all lines together
};

// The lines of text with its top-left corner at `at`, wrapped at rightEdge (the note's right edge)
// and broken at its line breaks, one under the other.
LabelLayout LayOutLabel(const TextFace& face, std::u16string_view text, gdi::Point at,
                        int rightEdge);

// The box a laid-out label covers, cut to the note: what a later tap can find.
gdi::Rect LabelBox(const LabelLayout& layout, gdi::Point at, gdi::Size note);

// A text that fits one label element: as it is, or cut after the last whole character that fits
// (never between the two halves of a surrogate pair). `cut` tells whether anything was left off.
std::u16string FitToLabel(std::u16string_view text, bool& cut);
