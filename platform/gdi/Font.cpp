/*
 * Opens a DejaVu face with FreeType and uses it to measure, wrap and draw UTF-16 text. Text is
 * decoded into code points, and each code point is looked up in a per-font glyph cache; a miss
 * picks a face, going to fontconfig when the font's own face lacks the character, and renders it
 * once. Measuring, wrapping and drawing all take their advances from that cache, so their widths
 * agree. Drawing hands the cached masks to the Painter.
 */
#include "platform/gdi/Font.h"

#include "platform/gdi/Painter.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

namespace gdi {

namespace {

constexpr const char* DefaultFontDirectory = "/usr/share/fonts/truetype/dejavu";

// The handheld's faces, and any face it does not have, are drawn with DejaVu Sans.
std::string FileNameFor(bool bold, bool condensed)
{
    const std::string family = condensed ? "DejaVuSansCondensed" : "DejaVuSans";
    return family + (bold ? "-Bold.ttf" : ".ttf");
}

constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point at text[i] and how many code units it takes.
std::pair<char32_t, size_t> DecodeAt(std::u16string_view text, size_t i)
{
    // A surrogate pair is joined into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600 and takes 2 units. A surrogate without its partner becomes the replacement
    // character and takes 1. At least one unit is always consumed, which is what lets the callers'
    // loops end. The index must be inside the text.
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
        return {0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
        return {ReplacementCharacter, 1};
    }
    return {unit, 1};
}

bool IsLineBreak(char16_t unit)
{
    return unit == u'\r' || unit == u'\n';
}

// Where fallback fonts are looked for: the font folder alone when JEXTO_FONT_DIR names one, so
// that text gives the same pixels wherever it is drawn; else the machine's fonts.
FcConfig* FallbackConfig()
{
    // The configuration is kept between calls and rebuilt when the folder named by the variable
    // changes. madeFor starts without a value, so the first call builds one even for an empty
    // folder name. The static pointer owns the configuration; callers must not destroy it.
    static std::optional<std::string> madeFor;
    static FcConfig* config = nullptr;
    const char* set = std::getenv("JEXTO_FONT_DIR");
    const std::string folder = set ? set : "";
    if (madeFor == folder)
        return config;
    if (config)
        FcConfigDestroy(config);
    // Recorded before the attempt, so a failure is remembered as null and not tried again until
    // the folder changes.
    madeFor = folder;
    if (folder.empty()) {
        config = FcInitLoadConfigAndFonts();
    } else {
        // A created configuration starts with no fonts, so matching sees only what is added from
        // the folder.
        config = FcConfigCreate();
        if (config && !FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(set))) {
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
    return config;
}

// The file (and face index in it) of the font fontconfig matches for a character; none when no
// font has it.
std::optional<std::pair<std::string, int>> FallbackFileFor(char32_t codePoint, bool bold)
{
    FcConfig* config = FallbackConfig();
    if (!config)
        return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Fontconfig expects both substitutions to be applied to a pattern before it is matched.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::optional<std::pair<std::string, int>> found;
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // The match is the closest font, not necessarily one with the character, so its character set
    // is checked before the file is accepted.
    if (match && FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, codePoint) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file name belongs to the match, so it is copied into a string before the match is
        // destroyed below.
        found.emplace(reinterpret_cast<const char*>(file), index);
    }
    if (match)
        FcPatternDestroy(match);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

struct Glyph {
    int advance = 0;
    int left = 0; // bitmap's left edge from the pen position
    int top = 0;  // bitmap's top edge above the baseline
    int width = 0;
    int rows = 0;
    // One coverage byte per pixel, width * rows in all, with no padding between rows.
    std::vector<uint8_t> levels;
};

} // namespace

// Owns the FreeType library, the font's face, the fallback faces and the rendered glyphs. The two
// caches are mutable because const measuring and drawing fill them.
struct Font::Impl {
    std::filesystem::path path;
    int pixelHeight = 0;
    bool bold = false;
    int ascent = 0;
    int descent = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    mutable std::unordered_map<char32_t, Glyph> glyphs;
    // Faces opened for characters the face lacks, by file; null where a file would not open.
    mutable std::unordered_map<std::string, FT_Face> fallbacks;

    // Faces go before the library, since closing the library also destroys the faces made from it.
    // The null checks let this clean up after an Open that stopped halfway.
    ~Impl()
    {
        for (auto& [file, fallback] : fallbacks) {
            if (fallback)
                FT_Done_Face(fallback);
        }
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    // Returns the cached glyph, rendering it on first use. The reference stays valid while later
    // glyphs are added, because unordered_map does not move its elements. A character that cannot
    // be loaded is cached too, as an empty glyph with no advance.
    const Glyph& GlyphFor(char32_t codePoint) const
    {
        auto found = glyphs.find(codePoint);
        if (found != glyphs.end()) {
            return found->second;
        }
        Glyph glyph;
        // Control characters below 0x20, tabs and line breaks among them, get no face and so take
        // no width and draw nothing.
        FT_Face from = codePoint >= 0x20 ? FaceFor(codePoint) : nullptr;
        if (from && FT_Load_Char(from, codePoint, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = from->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            // FreeType gives the advance in 64ths of a pixel; adding 32 rounds to nearest, so 620
            // becomes 652 >> 6 = 10.
            glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            // A glyph without a grey bitmap keeps its advance but has width 0, which makes Draw
            // move the pen without painting.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer) {
                glyph.width = static_cast<int>(bitmap.width);
                glyph.rows = static_cast<int>(bitmap.rows);
                glyph.levels.resize(size_t(glyph.width) * size_t(glyph.rows));
                for (int r = 0; r < glyph.rows; ++r) {
                    // The pitch is the distance between bitmap rows and may differ from the width,
                    // so rows are copied one by one. The copy is needed because the next load
                    // reuses the slot.
                    const unsigned char* row = bitmap.buffer + std::ptrdiff_t(r) * bitmap.pitch;
                    std::copy(row, row + glyph.width,
                              glyph.levels.begin() + std::ptrdiff_t(r) * glyph.width);
                }
            }
        }
        return glyphs.emplace(codePoint, std::move(glyph)).first->second;
    }

    // The face that draws a character: the font's own, else the matched fallback at the same
    // pixel height, else the font's own again (its missing-glyph box).
    FT_Face FaceFor(char32_t codePoint) const
    {
        // Index 0 is FreeType's answer for a character the face does not have.
        if (FT_Get_Char_Index(face, codePoint) != 0)
            return face;
        const auto file = FallbackFileFor(codePoint, bold);
        if (!file || file->first == path.string())
            return face;
        // The entry goes in as null and is set only once the face is opened and sized, so a file
        // that fails is not opened again.
        auto [at, added] = fallbacks.try_emplace(file->first, nullptr);
        if (added) {
            FT_Face opened = nullptr;
            if (FT_New_Face(library, file->first.c_str(), file->second, &opened) == 0) {
                if (FT_Set_Pixel_Sizes(opened, 0, FT_UInt(pixelHeight)) == 0)
                    at->second = opened;
                else
                    FT_Done_Face(opened);
            }
        }
        // A null entry, or a face that turns out not to have this character, leads back to the
        // font's own face.
        return at->second && FT_Get_Char_Index(at->second, codePoint) != 0 ? at->second : face;
    }

    int Advance(std::u16string_view text, size_t i, size_t* length) const
    {
        const auto [codePoint, units] = DecodeAt(text, i);
        *length = units;
        return GlyphFor(codePoint).advance;
    }
};

std::filesystem::path Font::FontDirectory()
{
    const char* overridden = std::getenv("JEXTO_FONT_DIR");
    return (overridden && *overridden) ? std::filesystem::path(overridden)
                                       : std::filesystem::path(DefaultFontDirectory);
}

// Each failure returns a null font and a message. Whatever was opened by then is released by
// Impl's destructor, which is why the handles are set back to null when FreeType fails to create
// them.
Font::OpenResult Font::Open(const FontRequest& request)
{
    if (request.pixelHeight < 1 || request.pixelHeight > MaxPixelHeight) {
        return {nullptr, "font pixel height out of range: " + std::to_string(request.pixelHeight)};
    }
    auto impl = std::make_unique<Impl>();
    impl->path = FontDirectory() / FileNameFor(request.bold, request.condensed);
    impl->pixelHeight = request.pixelHeight;
    impl->bold = request.bold;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(impl->path, ec)) {
        return {nullptr, "font file not found: " + impl->path.string()};
    }
    if (FT_Error error = FT_Init_FreeType(&impl->library)) {
        impl->library = nullptr;
        return {nullptr, "FreeType could not start (error " + std::to_string(error) + ")"};
    }
    if (FT_Error error = FT_New_Face(impl->library, impl->path.c_str(), 0, &impl->face)) {
        impl->face = nullptr;
        return {nullptr, "FreeType could not read " + impl->path.string() + " (error " +
                             std::to_string(error) + ")"};
    }
    if (FT_Error error = FT_Set_Pixel_Sizes(impl->face, 0, FT_UInt(request.pixelHeight))) {
        return {nullptr, "FreeType could not size " + impl->path.string() + " (error " +
                             std::to_string(error) + ")"};
    }
    // Read after the size is set, as the metrics depend on it. Both are rounded up to whole
    // pixels: an ascender of 950 gives 1013 >> 6 = 15. The descender is negative below the
    // baseline, hence the sign change.
    const FT_Size_Metrics& metrics = impl->face->size->metrics;
    impl->ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    impl->descent = static_cast<int>((-metrics.descender + 63) >> 6);
    return {std::unique_ptr<Font>(new Font(std::move(impl))), {}};
}

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl))
{
}

Font::~Font() = default;

const std::filesystem::path& Font::FilePath() const
{
    return m_impl->path;
}

int Font::PixelHeight() const
{
    return m_impl->pixelHeight;
}

int Font::Ascent() const
{
    return m_impl->ascent;
}

int Font::Descent() const
{
    return m_impl->descent;
}

// Treats the text as one line: line breaks add no width, trailing spaces do. Empty text has width
// 0 but still a full line height.
TextExtent Font::Measure(std::u16string_view text) const
{
    int width = 0;
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        width += m_impl->Advance(text, i, &length);
    }
    return {width, LineHeight()};
}

// The ranges join without gaps: each line starts where the one before ended, and keeps its
// trailing spaces and line break. Empty text gives one empty line, and text that ends in a break
// gives an empty last line.
std::vector<TextLine> Font::WrapLines(std::u16string_view text, int maxWidth) const
{
    std::vector<TextLine> lines;
    size_t lineStart = 0;
    size_t breakAfterSpace = 0; // where the line may end, 0 when it has no space yet
    int width = 0;
    auto endLine = [&](size_t end) {
        lines.push_back({lineStart, end});
        lineStart = end;
        breakAfterSpace = 0;
        width = 0;
    };
    for (size_t i = 0; i < text.size();) {
        if (IsLineBreak(text[i])) {
            // CR followed by LF is a single break; either one alone is a break as well.
            const size_t next =
                (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? i + 2 : i + 1;
            endLine(next);
            i = next;
            continue;
        }
        size_t length = 0;
        const int advance = m_impl->Advance(text, i, &length);
        // A space never starts a new line; it may run past maxWidth, and the next character that
        // is not a space then wraps.
        if (text[i] == u' ') {
            width += advance;
            i += length;
            breakAfterSpace = i;
            continue;
        }
        // Requiring i > lineStart puts at least one character on a line, so the loop advances even
        // when maxWidth is 0.
        if (width + advance > maxWidth && i > lineStart) {
            i = breakAfterSpace > lineStart ? breakAfterSpace : i;
            endLine(i);
            continue;
        }
        width += advance;
        i += length;
    }
    lines.push_back({lineStart, text.size()});
    return lines;
}

// The point (x, y) is the top left of the line, not the baseline. The background is filled first
// so the glyphs land on top of it.
TextExtent Font::Draw(Painter& painter, int x, int y, std::u16string_view text,
                      const TextStyle& style) const
{
    const TextExtent extent = Measure(text);
    if (style.background) {
        // The far edges are added in 64 bits and capped, so text placed near the largest
        // coordinate does not overflow.
        painter.FillRect({x, y, int(std::min<int64_t>(int64_t{x} + extent.width, INT32_MAX)),
                          int(std::min<int64_t>(int64_t{y} + extent.height, INT32_MAX))},
                         *style.background);
    }
    int64_t penX = x;
    const int64_t baseline = int64_t{y} + Ascent();
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        const auto [codePoint, units] = DecodeAt(text, i);
        length = units;
        const Glyph& glyph = m_impl->GlyphFor(codePoint);
        const int64_t left = penX + glyph.left;
        const int64_t top = baseline - glyph.top;
        // A glyph whose position does not fit an int is skipped, but the pen still moves past it.
        if (glyph.width > 0 && left >= INT32_MIN && left <= INT32_MAX && top >= INT32_MIN &&
            top <= INT32_MAX) {
            painter.DrawMask(int(left), int(top), {glyph.width, glyph.rows, glyph.levels},
                             style.colour);
        }
        penX += glyph.advance;
    }
    return extent;
}

TextExtent Font::DrawWrapped(Painter& painter, const Rect& rect, std::u16string_view text,
                             const TextStyle& style) const
{
    const Rect saved = painter.Clip();
    // Only ever narrows the clip the painter already had; that clip is put back at the end.
    painter.SetClip(rect.Intersect(saved));
    // A rectangle with negative width counts as width 0.
    const int maxWidth = static_cast<int>(std::clamp<int64_t>(rect.Width(), 0, INT32_MAX));
    TextExtent total;
    int64_t y = rect.top;
    for (const TextLine& line : WrapLines(text, maxWidth)) {
        // A line that starts above the bottom edge is drawn and cut by the clip, yet its full
        // height is counted in the total. Lines from the edge on are neither drawn nor counted.
        if (y >= rect.bottom) {
            break;
        }
        std::u16string_view part = text.substr(line.start, line.end - line.start);
        while (!part.empty() && IsLineBreak(part.back())) {
            part.remove_suffix(1);
        }
        const TextExtent extent = Draw(painter, rect.left, int(y), part, style);
        total.width = std::max(total.width, extent.width);
        total.height += extent.height;
        y += extent.height;
    }
    painter.SetClip(saved);
    return total;
}

} // namespace gdi
