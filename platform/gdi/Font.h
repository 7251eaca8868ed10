// Text measured and drawn with FreeType from the DejaVu fonts: a font by face name and pixel
// height ("Tahoma", "System" and every other face are DejaVu Sans; bold is DejaVu Sans Bold;
// condensed is DejaVu Sans Condensed; a character the face lacks comes from the font fontconfig
// matches for it, among the fonts of the font folder when JEXTO_FONT_DIR names one), text
// in UTF-16 as the device keeps it, lines laid out and wrapped the way an edit control wraps
// them. Layout is in whole pixels and glyphs are rendered the same way every time, so the same
// text gives the same pixels on every run.
#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

class Painter;

struct FontRequest {
    std::string faceName;
    int pixelHeight = 0; // the em size in pixels, 1 to MaxPixelHeight
    bool bold = false;
    // DejaVu Sans Condensed: the narrower face of the family, for text the device's own face
    // would fit where DejaVu Sans is too wide.
    bool condensed = false;
};

struct TextExtent {
    int width = 0;
    int height = 0;
};

struct TextStyle {
    Colour colour;
    // When set, each drawn line's box (its width x the line height) is filled first.
    std::optional<Colour> background;
};

// One laid-out line: the code units start <= i < end of the text, end being where the next line
// starts (a line's closing line break belongs to it).
struct TextLine {
    size_t start = 0;
    size_t end = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

class Font {
public:
    static constexpr int MaxPixelHeight = 1000;

    struct OpenResult {
        std::unique_ptr<Font> font; // none when the font could not be had
        std::string error;          // why not
    };
    static OpenResult Open(const FontRequest& request);

    // The folder the font files are read from: $JEXTO_FONT_DIR when set, else Debian's DejaVu folder.
    static std::filesystem::path FontDirectory();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& FilePath() const;
    int PixelHeight() const;
    int Ascent() const;  // baseline below the top of a line
    int Descent() const; // below the baseline
    int LineHeight() const { return Ascent() + Descent(); }

    // One line of text: the sum of the glyph advances, and the line height. Line breaks and other
    // control characters have no glyph and no width; an unpaired surrogate counts as U+FFFD.
    TextExtent Measure(std::u16string_view text) const;

    // The text broken at each line break (CR LF, LF or CR) and wrapped at maxWidth: after the last
    // space that fits, or inside a word too long for a line; spaces may run past the edge. Every
    // line holds at least one character; a text ending in a line break ends with an empty line,
    // and an empty text is one empty line.
    std::vector<TextLine> WrapLines(std::u16string_view text, int maxWidth) const;

    // One line with its top-left corner at (x, y); gives its extent.
    TextExtent Draw(Painter& painter, int x, int y, std::u16string_view text,
                    const TextStyle& style) const;

    // WrapLines at the rectangle's width, the lines one under the other from its top-left corner,
    // nothing outside the rectangle. Gives the widest drawn line's width and the height of the drawn lines.
    TextExtent DrawWrapped(Painter& painter, const Rect& rect, std::u16string_view text,
                           const TextStyle& style) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

} // namespace gdi
