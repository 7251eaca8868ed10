/*
 * Opens fonts, measures, wraps and draws text with them, and checks the results as sizes, line
 * ranges or pixels. Drawing goes onto a 16-bit sheet of one colour from MakePaper; afterwards
 * ChangedBox gives the area that was painted, or whole pictures are compared. Expected widths are
 * largely built from further Measure calls instead of fixed numbers. Two tests change
 * JEXTO_FONT_DIR, which belongs to the whole process and decides where fonts opened meanwhile are
 * read from.
 */
#include "platform/gdi/Font.h"

#include "platform/gdi/Painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace gdi {
namespace {

constexpr Colour Ink{0, 0, 206};
// Has to differ from Ink and from the white text background even at 16 bits, since ChangedBox
// takes a pixel of this value as untouched.
constexpr Colour Paper{255, 255, 0};

// An ASSERT cannot stand in a function that returns a value, so a failed open is recorded with its
// reason and null is handed back.
std::unique_ptr<Font> OpenFont(const std::string& face, int pixelHeight, bool bold = false)
{
    Font::OpenResult result = Font::Open({face, pixelHeight, bold});
    EXPECT_TRUE(result.font) << result.error;
    return std::move(result.font);
}

Dib MakePaper(int width, int height)
{
    std::optional<Dib> dib = Dib::Create(width, height, 16);
    EXPECT_TRUE(dib);
    // The temporary painter refers to the Dib and is gone at the end of this statement, before the
    // Dib is moved out.
    Painter(*dib).FillRect({0, 0, width, height}, Paper);
    // *dib is not a plain local name, so without std::move the return would ask for a copy.
    return std::move(*dib);
}

// The smallest rectangle holding every pixel that is not paper any more; empty when none changed.
Rect ChangedBox(const Dib& dib)
{
    const uint32_t paper = PixelFromColour(Paper, 16);
    // Starts inside out, so the first changed pixel sets all four sides: (7, 3) gives {7, 3, 8,
    // 4}. With no changed pixel it stays inside out and counts as empty.
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < dib.Height(); ++y) {
        for (int x = 0; x < dib.Width(); ++x) {
            if (dib.PixelValue(x, y) != paper) {
                // Right and bottom are exclusive, hence the + 1.
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    return box.IsEmpty() ? Rect{} : box;
}

TEST(Font, FacesOfTheHandheldAreDejaVuSans)
{
    struct Case {
        std::string face;
        bool bold;
        std::string file;
    };
    const Case cases[] = {{"Tahoma", false, "DejaVuSans.ttf"},
                          {"System", false, "DejaVuSans.ttf"},
                          {"Tahoma", true, "DejaVuSans-Bold.ttf"},
                          {"No Such Face", false, "DejaVuSans.ttf"}};
    for (const Case& c : cases) {
        std::unique_ptr<Font> font = OpenFont(c.face, 16, c.bold);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->FilePath().filename(), c.file) << c.face;
        EXPECT_GE(font->LineHeight(), 16);
    }
    EXPECT_GT(OpenFont("Tahoma", 16, true)->Measure(u"Jexto").width,
              OpenFont("Tahoma", 16)->Measure(u"Jexto").width);
    EXPECT_GT(OpenFont("Tahoma", 32)->Measure(u"Jexto").width,
              OpenFont("Tahoma", 16)->Measure(u"Jexto").width);
}

TEST(Font, RefusesWhatItCannotOpenWithTheReason)
{
    // Just below the range, negative, and just above it (1001).
    for (int height : {0, -12, Font::MaxPixelHeight + 1}) {
        Font::OpenResult result = Font::Open({"Tahoma", height, false});
        EXPECT_FALSE(result.font);
        EXPECT_NE(result.error.find("pixel height"), std::string::npos) << result.error;
    }
    // The folder exists but holds no font file, and the error has to name it.
    const std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "no-fonts-here";
    std::filesystem::create_directories(empty);
    // The last argument replaces a value already set. Left in place, the variable would send later
    // tests to this empty folder.
    setenv("JEXTO_FONT_DIR", empty.c_str(), 1);
    Font::OpenResult result = Font::Open({"Tahoma", 16, false});
    unsetenv("JEXTO_FONT_DIR");
    EXPECT_FALSE(result.font);
    EXPECT_NE(result.error.find(empty.string()), std::string::npos) << result.error;
}

TEST(Font, CharactersTheFaceLacksComeFromTheMatchedFontAndAreMeasuredAsDrawn)
{
    // A font folder of the test's own: DejaVu Sans, which has no CJK characters, and a font that has.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "cjk-fonts";
    std::filesystem::create_directories(folder);
    const std::filesystem::path fallback =
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    ASSERT_TRUE(std::filesystem::exists(fallback)) << "fonts-droid-fallback is not installed";
    // Must come before setenv: FontDirectory() reads the variable, so afterwards source and target
    // would be the same file. A copy left by an earlier run is overwritten; by default copy_file
    // would throw on it.
    std::filesystem::copy_file(Font::FontDirectory() / "DejaVuSans.ttf", folder / "DejaVuSans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(fallback, folder / fallback.filename(),
                               std::filesystem::copy_options::overwrite_existing);
    setenv("JEXTO_FONT_DIR", folder.c_str(), 1);
    std::unique_ptr<Font> font = OpenFont("Tahoma", 24);
    ASSERT_TRUE(font);
    std::vector<Rect> boxes;
    std::vector<std::vector<uint32_t>> pictures;
    for (std::u16string_view character : {u"\u65E5", u"\u672C", u"\u8A9E"}) { // 日 本 語
        // A fresh sheet for each character, so that each picture holds one glyph alone.
        Dib paper = MakePaper(40, 40);
        Painter painter(paper);
        font->Draw(painter, 4, 4, character, {Ink, std::nullopt});
        boxes.push_back(ChangedBox(paper));
        std::vector<uint32_t> pixels;
        for (int y = 0; y < paper.Height(); ++y)
            for (int x = 0; x < paper.Width(); ++x)
                pixels.push_back(paper.PixelValue(x, y));
        pictures.push_back(std::move(pixels));
        EXPECT_GT(font->Measure(character).width, 16) << "a full-width glyph";
    }
    unsetenv("JEXTO_FONT_DIR");
    for (const Rect& box : boxes)
        EXPECT_GT(box.Height(), 14);
    // The face's missing-glyph box would be the same picture three times.
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
    const int one = font->Measure(u"\u65E5").width;
    // Takes the three ideographs to be equally wide, so the advance of the first stands for all.
    EXPECT_EQ(font->Measure(u"a\u65E5\u672C\u8A9E").width, font->Measure(u"a").width + 3 * one);
    // Two glyphs fill the width exactly and the third starts a new line, which makes 2 lines.
    EXPECT_EQ(font->WrapLines(u"\u65E5\u672C\u8A9E", 2 * one).size(), 2u)
        << "lines break where the drawn glyphs end";
}

TEST(Font, MeasuresUtf16TextGlyphByGlyph)
{
    std::unique_ptr<Font> font = OpenFont("Tahoma", 20);
    ASSERT_TRUE(font);
    const auto width = [&](std::u16string_view text) { return font->Measure(text).width; };
    EXPECT_EQ(width(u""), 0);
    // Empty text is still one line high.
    EXPECT_EQ(font->Measure(u"").height, font->LineHeight());
    EXPECT_EQ(width(u"ab"), width(u"a") + width(u"b"));
    EXPECT_EQ(width(u"a\r\nb"), width(u"ab"));
    EXPECT_EQ(width(u"x\U0001D11Ey"),
              width(u"x") + width(u"\U0001D11E") + width(u"y")); // one glyph for a pair
    // The literal is split because a hex escape takes every hex digit that follows: "\xD800a"
    // would be read as one number.
    EXPECT_EQ(width(u"\xD800"
                    u"a"),
              width(u"\xFFFD"
                    u"a")); // unpaired surrogate
    // Gives the check above its force: if U+FFFD had no width, a surrogate that was simply dropped
    // would pass too.
    EXPECT_GT(width(u"\xFFFD"), 0);
    EXPECT_GT(width(u"W"), width(u"i"));
}

TEST(Font, WrapsLikeAnEditControl)
{
    std::unique_ptr<Font> font = OpenFont("Tahoma", 16);
    ASSERT_TRUE(font);
    // Widths are given in multiples of this advance, so the cases do not depend on the font's
    // actual pixel widths.
    const int m = font->Measure(u"m").width;
    const int wide = 10000;
    struct Case {
        std::u16string text;
        int maxWidth;
        std::vector<TextLine> lines;
    };
    // Ranges count UTF-16 code units and include the line break: in "one\r\ntwo" CR and LF are
    // units 3 and 4, so the first line ends at 5. In "mm mm" at 3 * m, two letters and the
    // narrower space fit but another m does not, so the break falls at 3. At width 0 each line
    // still takes one character, so wrapping moves on.
    const Case cases[] = {
        {u"", wide, {{0, 0}}},
        {u"one\r\ntwo", wide, {{0, 5}, {5, 8}}},
        {u"a\nb\rc", wide, {{0, 2}, {2, 4}, {4, 5}}},
        {u"abc\r\n", wide, {{0, 5}, {5, 5}}},
        {u"\r\n\r\n", wide, {{0, 2}, {2, 4}, {4, 4}}},
        {u"mm mm", 3 * m, {{0, 3}, {3, 5}}},           // breaks after the space
        {u"mm   mm", 2 * m, {{0, 5}, {5, 7}}},         // spaces run past the edge
        {u"mmmmmmm", 3 * m, {{0, 3}, {3, 6}, {6, 7}}}, // a word too long breaks inside
        {u"mmm", 0, {{0, 1}, {1, 2}, {2, 3}}},
        {u"mm mm\r\nm", 3 * m, {{0, 3}, {3, 7}, {7, 8}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->WrapLines(c.text, c.maxWidth), c.lines)
            << c.lines.size() << " lines expected";
    }
}

TEST(Font, DrawsInsideItsBoxWithOrWithoutBackground)
{
    std::unique_ptr<Font> font = OpenFont("Tahoma", 24);
    ASSERT_TRUE(font);
    const std::u16string text = u"Hello, Jexto";
    const TextExtent extent = font->Measure(text);

    Dib plain = MakePaper(300, 60);
    Painter plainPainter(plain);
    font->Draw(plainPainter, 10, 12, text, {Ink, std::nullopt});
    const Rect inked = ChangedBox(plain);
    ASSERT_FALSE(inked.IsEmpty());
    // Intersecting leaves the inked box unchanged only if it lies wholly inside the measured box.
    EXPECT_EQ(inked.Intersect({10, 12, 10 + extent.width, 12 + extent.height}), inked);

    const Colour background{255, 255, 255};
    Dib filled = MakePaper(300, 60);
    Painter filledPainter(filled);
    font->Draw(filledPainter, 10, 12, text, {Ink, background});
    // The background fills the whole measured box, so here the changed area must equal it exactly,
    // not just lie within it.
    EXPECT_EQ(ChangedBox(filled), (Rect{10, 12, 10 + extent.width, 12 + extent.height}));
    EXPECT_EQ(filled.GetColour(10, 12), background);
    // The last pixel inside the box, as its right and bottom edges are exclusive.
    EXPECT_EQ(filled.GetColour(10 + extent.width - 1, 12 + extent.height - 1), background);
}

TEST(Font, WrappedTextStaysInItsRectangle)
{
    std::unique_ptr<Font> font = OpenFont("System", 16);
    ASSERT_TRUE(font);
    const std::u16string text =
        u"A note written by hand, then typed over with words that do not fit";
    const Rect rect{-20, 5, 90, 5 + 4 * font->LineHeight()}; // cut on the left and the bottom
    Dib dib = MakePaper(120, 120);
    Painter painter(dib);
    const TextExtent extent = font->DrawWrapped(painter, rect, text, {Ink, std::nullopt});
    const Rect inked = ChangedBox(dib);
    ASSERT_FALSE(inked.IsEmpty());
    EXPECT_EQ(inked.Intersect(rect), inked);
    EXPECT_EQ(extent.height, 4 * font->LineHeight());
    // The rectangle's full width, from -20 to 90, including the part left of the buffer.
    EXPECT_LE(extent.width, 110);
    EXPECT_EQ(painter.Clip(), painter.Bounds()) << "the painter's clip is given back";
}

TEST(Font, SameTextGivesTheSamePixels)
{
    const std::u16string text = u"Meeting 14:30\r\nRoom 2";
    std::vector<uint8_t> first;
    // Round 0 draws the regular face, round 1 the bold one.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Font> font = OpenFont("Tahoma", 18, round == 1);
        // A second, separately opened font, so equal pixels cannot come from sharing one object.
        std::unique_ptr<Font> again = OpenFont("Tahoma", 18, round == 1);
        ASSERT_TRUE(font && again);
        Dib a = MakePaper(200, 60);
        Dib b = MakePaper(200, 60);
        Painter pa(a);
        Painter pb(b);
        font->DrawWrapped(pa, {3, 4, 200, 60}, text, {Ink, Colour{255, 255, 255}});
        again->DrawWrapped(pb, {3, 4, 200, 60}, text, {Ink, Colour{255, 255, 255}});
        // The background is filled again before the glyphs, so the repeat replaces the first
        // drawing. Without it, partly covered edge pixels would be blended twice and the buffers
        // could differ.
        again->DrawWrapped(pb, {3, 4, 200, 60}, text,
                           {Ink, Colour{255, 255, 255}}); // from its glyph cache
        EXPECT_TRUE(
            std::equal(a.Bytes().begin(), a.Bytes().end(), b.Bytes().begin(), b.Bytes().end()));
    }
}

} // namespace
} // namespace gdi
