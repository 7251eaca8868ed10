/*
 * Hands JPEG, GIF and BMP bytes built in memory to the decoder and checks the status, size and
 * colours that come back. Most well-formed files hold one colour per quadrant, so a flip, a turn
 * or swapped channels shows as a wrong colour at a sampled point; hand-coded run-length data is
 * compared pixel by pixel instead. Damaged files are good ones with a field changed or the end cut
 * off; they must give an exact status or, in the sweep over every byte, at least stay within the
 * box. The two tests that need real files each work in their own subdirectory.
 */
#include "platform/imaging/PictureDecoder.h"

#include "platform/imaging/JpegEncoder.h"
#include "platform/imaging/PictureTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace imaging {
namespace {

using gdi::Colour;
using gdi::Size;
using namespace imaging::testing;

// The largest difference over the three channels, so a tolerance bounds each channel alone: {250,
// 3, 0} against {255, 0, 0} gives 5, not 8.
int Distance(Colour a, Colour b)
{
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// The quadrant colours, looked at away from the edges where JPEG and averaging blur.
void ExpectQuadrants(const gdi::Dib& dib, int tolerance)
{
    // Each point is the middle of its quadrant: a 60 x 30 picture is read at x 15 and 45 and at y
    // 7 and 22, well away from the borders at x 30 and y 15.
    const int w = dib.Width();
    const int h = dib.Height();
    EXPECT_LE(Distance(dib.GetColour(w / 4, h / 4), {255, 0, 0}), tolerance);
    EXPECT_LE(Distance(dib.GetColour(3 * w / 4, h / 4), {0, 255, 0}), tolerance);
    EXPECT_LE(Distance(dib.GetColour(w / 4, 3 * h / 4), {0, 0, 255}), tolerance);
    EXPECT_LE(Distance(dib.GetColour(3 * w / 4, 3 * h / 4), gdi::White), tolerance);
}

std::vector<uint8_t> JpegOf(const gdi::Dib& dib)
{
    return *EncodeJpeg(dib, 95);
}

TEST(PictureDecoder, RecognisesBySignatureNotName)
{
    const auto pattern = QuadrantPattern(8, 8);
    EXPECT_EQ(RecognisePicture(JpegOf(pattern)), PictureFormat::Jpeg);
    EXPECT_EQ(RecognisePicture(Bmp24(pattern)), PictureFormat::Bmp);
    // In field order: a 2 x 2 screen, the frame at (0, 0) and 2 x 2 in size, then the palette and
    // one index per pixel.
    GifFrame frame{2, 2, 0, 0, 2, 2, {gdi::Black, gdi::White}, {0, 1, 1, 0}};
    EXPECT_EQ(RecognisePicture(Gif(frame)), PictureFormat::Gif);
    const std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(RecognisePicture(png), std::nullopt);
    EXPECT_EQ(RecognisePicture({}), std::nullopt);

    // A JPEG named .gif is decoded as the JPEG it is.
    const auto dir = std::filesystem::path(::testing::TempDir()) / "recognise";
    std::filesystem::create_directories(dir);
    const auto path = dir / "photo.gif";
    const auto bytes = JpegOf(QuadrantPattern(40, 30));
    // The stream is a temporary destroyed at the end of this statement, so the file is flushed and
    // closed before the decoder opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const auto decoded = DecodePictureFile(path, {100, 100}, 16);
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(decoded.picture.Width(), 40);
    ExpectQuadrants(decoded.picture, 40);
}

TEST(PictureDecoder, FitKeepsProportionsWithinTheBox)
{
    // The side that needs the stronger reduction sets the scale. 4000 x 3000 is bound by its
    // width: 3000 * 240 / 4000 = 180. 3000 x 4000 is bound by its height: 3000 * 294 / 4000 =
    // 220.5, and the fraction is dropped to give 220. For 10000 x 1 the height would come to
    // 0.024, which is raised to 1.
    struct Case {
        Size picture, box, fit;
    } cases[] = {
        {{64, 48}, {64, 48}, {64, 48}}, // exactly the box
        {{20, 10}, {64, 48}, {20, 10}}, // smaller: natural size
        {{4000, 3000}, {240, 294}, {240, 180}}, {{3000, 4000}, {240, 294}, {220, 294}},
        {{10000, 1}, {240, 294}, {240, 1}}, // never a side of 0
        {{1, 10000}, {240, 294}, {1, 294}},     {{1280, 294}, {240, 294}, {240, 55}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitInBox(c.picture, c.box), c.fit) << c.picture.width << "x" << c.picture.height;
    }
}

TEST(PictureDecoder, EachFormatDecodesAtTheAskedDepthWithinTheBox)
{
    const auto pattern = QuadrantPattern(200, 100);
    // The same picture as the pattern, as palette indexes: 2 for the bottom half plus 1 for the
    // right half. Pixel (150, 70) gets 3, which is white in the palette below, so the palette's
    // order must stay red, green, blue, white for one set of expected colours to serve each
    // format.
    std::vector<uint8_t> indexes(200 * 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            indexes[size_t(y * 200 + x)] = uint8_t((y >= 50 ? 2 : 0) + (x >= 100 ? 1 : 0));
        }
    }
    const std::vector<Colour> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, gdi::White};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Wide for JPEG, which is lossy. The others lose colour only through the target depth: a
        // channel kept in five bits that came back as 248 instead of 255 would be 7 off, within 8.
        int tolerance;
    } cases[] = {
        {"jpeg", JpegOf(pattern), 40},
        {"bmp24", Bmp24(pattern), 8},
        {"bmp8 bottom-up", Bmp8(200, 100, palette, indexes, false), 8},
        {"bmp8 top-down", Bmp8(200, 100, palette, indexes, true), 8},
        {"bmp rle8", BmpRle(200, 100, 8, palette, indexes), 8},
        {"bmp rle4", BmpRle(200, 100, 4, palette, indexes), 8},
        {"gif", Gif({200, 100, 0, 0, 200, 100, palette, indexes}), 8},
        {"gif interlaced", Gif({200, 100, 0, 0, 200, 100, palette, indexes, -1, true}), 8},
    };
    for (const auto& c : cases) {
        for (int depth : {16, 24, 32}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
            // A box larger than the picture must not enlarge it, so the natural 200 x 100 is
            // expected.
            const auto natural = DecodePicture(c.bytes, {400, 400}, depth);
            ASSERT_TRUE(natural.Ok());
            EXPECT_EQ(natural.picture.BitsPerPixel(), depth);
            EXPECT_EQ(natural.picture.Width(), 200);
            EXPECT_EQ(natural.picture.Height(), 100);
            ExpectQuadrants(natural.picture, c.tolerance);

            // The width binds here: 60 / 200 of 100 rows leaves 30.
            const auto reduced = DecodePicture(c.bytes, {60, 60}, depth);
            ASSERT_TRUE(reduced.Ok());
            EXPECT_EQ(reduced.picture.Width(), 60);
            EXPECT_EQ(reduced.picture.Height(), 30);
            ExpectQuadrants(reduced.picture, c.tolerance);
        }
    }
}

TEST(PictureDecoder, LargeJpegIsScaledWhileDecodedToTheBox)
{
    // 1600 to 240 is a reduction by 6 2/3, not a whole number, so the result must land on exactly
    // 240 x 180 whatever coarser steps are taken on the way.
    const auto bytes = JpegOf(QuadrantPattern(1600, 1200));
    const auto decoded = DecodePicture(bytes, {240, 294}, 16);
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(decoded.picture.Width(), 240);
    EXPECT_EQ(decoded.picture.Height(), 180);
    ExpectQuadrants(decoded.picture, 40);
}

// Hand-coded run-length data, every pixel checked: escapes, moves, odd runs at 4 bits with their
// padding, runs past a row's end and moves past the top. Pixels the data never reaches keep index 0.
TEST(PictureDecoder, RunLengthCodedBmpsDecodeEveryEscapeMoveAndOddRun)
{
    const std::vector<Colour> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, gdi::White};
    // Coded data starts at the bottom row, while the expected indexes start at the top. In the
    // first case 4, 2 fills the bottom row with 2 and 0, 0 ends it; 0, 3 introduces 1, 2, 3 and a
    // pad byte, and 1, 1 completes the middle row; 0, 2, 2, 0 moves two to the right, 2, 3 writes
    // 3, 3, and 0, 1 ends the picture. The two pixels skipped by the move stay at index 0.
    struct Case {
        const char* name;
        int depth, width, height;
        // At 4 bits a byte holds two indexes, the high half first: 5, 0x12 gives 1, 2, 1, 2, 1,
        // and three indexes as they stand, 0x30, 0x10, give 3, 0, 1 with the last half unused.
        std::vector<uint8_t> coded;
        std::vector<uint8_t> indexes; // top row first
    } const cases[] = {
        {"rle8: runs, a run as it stands with its pad byte, a move right",
         8,
         4,
         3,
         {4, 2, 0, 0, /**/ 0, 3, 1, 2, 3, 0, 1, 1, 0, 0, /**/ 0, 2, 2, 0, 2, 3, 0, 1},
         {0, 0, 3, 3, /**/ 1, 2, 3, 1, /**/ 2, 2, 2, 2}},
        {"rle4: an odd run alternating two indexes, three indexes as they stand",
         4,
         5,
         2,
         {5, 0x12, 0, 0, /**/ 0, 3, 0x30, 0x10, 2, 0x22, 0, 1},
         {3, 0, 1, 2, 2, /**/ 1, 2, 1, 2, 1}},
        {"rle4: five indexes as they stand take three bytes and a pad byte",
         4,
         5,
         1,
         {0, 5, 0x12, 0x31, 0x20, 0, 0, 1},
         {1, 2, 3, 1, 2}},
        {"rle8: runs past the row's end are cut there",
         8,
         3,
         2,
         {5, 1, 0, 0, /**/ 0, 4, 1, 2, 3, 1, 0, 1},
         {1, 2, 3, /**/ 1, 1, 1}},
        {"rle8: a move up and right, the rows ending without an end mark",
         8,
         3,
         3,
         {0, 2, 1, 2, 1, 3, 0, 0},
         {0, 3, 0, /**/ 0, 0, 0, /**/ 0, 0, 0}},
        {"rle8: a move past the top ends the picture",
         8,
         2,
         2,
         {1, 1, 0, 2, 0, 5, 7, 7},
         {0, 0, /**/ 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is larger than each case, so no pixels are averaged, and 24 bits hold the
        // palette colours exactly; that is why the comparison below can ask for equality.
        const auto decoded =
            DecodePicture(BmpRleCoded(c.width, c.height, c.depth, palette, c.coded), {64, 64}, 24);
        ASSERT_TRUE(decoded.Ok());
        ASSERT_EQ(decoded.picture.Width(), c.width);
        ASSERT_EQ(decoded.picture.Height(), c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(decoded.picture.GetColour(x, y),
                          palette[c.indexes[size_t(y * c.width + x)]])
                    << "at " << x << "," << y;
            }
        }
    }
}

// A camera's orientation is applied before the fit: a 200 x 100 photo kept sideways is seen
// 100 x 200 and fits a 60 x 60 box as 30 x 60. The quadrants as seen, for each orientation.
TEST(PictureDecoder, AJpegIsTurnedAsItsExifOrientationSaysBeforeItIsFitted)
{
    constexpr Colour R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W = gdi::White;
    // Colours as the viewer sees them, for a stored picture of R, G over B, W. Orientation 6 is a
    // quarter turn clockwise: the stored bottom-left B comes to the top left and the stored
    // top-left R to the top right.
    struct Case {
        uint16_t orientation;
        Colour topLeft, topRight, bottomLeft, bottomRight;
    } const cases[] = {
        {1, R, G, B, W}, {2, G, R, W, B}, {3, W, B, G, R}, {4, B, W, R, G},
        {5, R, B, G, W}, {6, B, R, W, G}, {7, W, G, B, R}, {8, G, W, R, B},
    };
    const auto jpeg = JpegOf(QuadrantPattern(200, 100));
    for (const Case& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::to_string(c.orientation) + (bigEndian ? " big-endian" : ""));
            const auto bytes = WithApp1(jpeg, ExifBlock(c.orientation, bigEndian));
            // Orientations 5 to 8 exchange the sides, 1 to 4 keep them.
            const bool swapped = c.orientation >= 5;
            for (const Size box : {Size{400, 400}, Size{60, 60}}) {
                const auto decoded = DecodePicture(bytes, box, 24);
                ASSERT_TRUE(decoded.Ok());
                const Size natural = swapped ? Size{100, 200} : Size{200, 100};
                EXPECT_EQ(decoded.picture.Width(), FitInBox(natural, box).width);
                EXPECT_EQ(decoded.picture.Height(), FitInBox(natural, box).height);
                const auto& p = decoded.picture;
                const int w = p.Width(), h = p.Height();
                EXPECT_LE(Distance(p.GetColour(w / 4, h / 4), c.topLeft), 40);
                EXPECT_LE(Distance(p.GetColour(3 * w / 4, h / 4), c.topRight), 40);
                EXPECT_LE(Distance(p.GetColour(w / 4, 3 * h / 4), c.bottomLeft), 40);
                EXPECT_LE(Distance(p.GetColour(3 * w / 4, 3 * h / 4), c.bottomRight), 40);
            }
        }
    }
    // A damaged Exif block leaves the photo as stored.
    auto damaged = ExifBlock(6);
    // Byte 18 is the low byte of the entry's type: 6 bytes of "Exif" and zeros, 8 of header, 2 of
    // entry count and 2 of tag come before it. The block must be little-endian for this, which is
    // ExifBlock's default. Had the turn been applied, the width would be 100.
    damaged[18] = 4; // a long, not a short
    const auto decoded = DecodePicture(WithApp1(jpeg, damaged), {400, 400}, 24);
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(decoded.picture.Width(), 200);
}

TEST(PictureDecoder, GifTransparencyIsWhiteAndTheFrameSitsOnItsScreen)
{
    // A 2 x 2 frame at (1, 1) of a 4 x 4 screen: index 1 transparent.
    const std::vector<Colour> palette{{0, 0, 0}, {255, 0, 0}};
    const auto bytes = Gif({4, 4, 1, 1, 2, 2, palette, {0, 1, 1, 0}, 1});
    const auto decoded = DecodePicture(bytes, {10, 10}, 24);
    ASSERT_TRUE(decoded.Ok());
    ASSERT_EQ(decoded.picture.Width(), 4);
    // Outside the frame. The screen's background index is 0, black in this palette, so white here
    // shows that the decoder fills with white and does not take the file's background. The
    // transparent index is red, so drawing it would show as well.
    EXPECT_EQ(decoded.picture.GetColour(0, 0), gdi::White);
    EXPECT_EQ(decoded.picture.GetColour(1, 1), gdi::Black);
    EXPECT_EQ(decoded.picture.GetColour(2, 1), gdi::White); // transparent
    EXPECT_EQ(decoded.picture.GetColour(2, 2), gdi::Black);
}

TEST(PictureDecoder, HostileFilesFailCleanly)
{
    const auto pattern = QuadrantPattern(64, 48);
    const auto jpeg = JpegOf(pattern);
    const auto bmp = Bmp24(pattern);
    const auto gif = Gif({4, 4, 0, 0, 4, 4, {gdi::Black, gdi::White}, std::vector<uint8_t>(16, 1)});
    const std::vector<Colour> two{gdi::Black, gdi::White};
    // The size and the coded bytes are independent, so a case can claim more rows or pixels than
    // its data covers.
    auto rle8 = [&](int width, int height, std::vector<uint8_t> coded) {
        return BmpRleCoded(width, height, 8, two, coded);
    };
    auto rle4 = [&](int width, int height, std::vector<uint8_t> coded) {
        return BmpRleCoded(width, height, 4, two, coded);
    };

    // Takes the bytes by value, so each case damages its own copy, and calls can be nested to
    // change two fields. In a BMP the offsets used below are 10 for the start of the pixels, 14
    // for the header size, 18 for the width, 22 for the height, 28 for the depth and 30 for the
    // compression.
    auto with = [](std::vector<uint8_t> b, size_t at, uint32_t value, int size) {
        PutLe(b, at, value, size);
        return b;
    };
    // The length must not exceed the size, as resize would then append zeros instead of cutting.
    auto cut = [](std::vector<uint8_t> b, size_t length) {
        b.resize(length);
        return b;
    };
    // The JPEG's frame header: FF C0, length, precision, then height and width big-endian.
    size_t sof = 0;
    // The search starts after the two-byte start marker, so 0 can stand for not found.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            sof = i;
            break;
        }
    }
    // Stops the test before jpegSized could write its sizes over the wrong bytes.
    ASSERT_NE(sof, 0u);
    // 65000 is 0xFDE8, stored as FD, E8. Height comes before width, the reverse of a BMP.
    auto jpegSized = [&](int width, int height) {
        auto b = jpeg;
        b[sof + 5] = uint8_t(height >> 8), b[sof + 6] = uint8_t(height);
        b[sof + 7] = uint8_t(width >> 8), b[sof + 8] = uint8_t(width);
        return b;
    };

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // A claimed size past a limit gives TooLarge, a zero side gives Damaged. 30000 x 30000
        // passes the limit of 32767 on a side but has 900,000,000 pixels, above the 67,108,864
        // allowed. The lowest int as a height has no positive counterpart in 32 bits, so it must
        // be judged too large without being negated as an int.
        DecodeStatus status;
    } cases[] = {
        {"empty", {}, DecodeStatus::NotAPicture},
        {"text named like a picture", {'h', 'e', 'l', 'l', 'o'}, DecodeStatus::NotAPicture},
        {"jpeg signature only", cut(jpeg, 3), DecodeStatus::Damaged},
        {"jpeg truncated in its data", cut(jpeg, jpeg.size() / 2), DecodeStatus::Damaged},
        {"jpeg of 65000 x 65000", jpegSized(65000, 65000), DecodeStatus::TooLarge},
        {"jpeg of zero height", jpegSized(64, 0), DecodeStatus::Damaged},
        {"bmp header only", cut(bmp, 20), DecodeStatus::Damaged},
        {"bmp pixels truncated", cut(bmp, bmp.size() - 1), DecodeStatus::Damaged},
        {"bmp offset past the end", with(bmp, 10, 0xFFFFFFF0u, 4), DecodeStatus::Damaged},
        {"bmp offset inside the header", with(bmp, 10, 20, 4), DecodeStatus::Damaged},
        {"bmp width 0", with(bmp, 18, 0, 4), DecodeStatus::Damaged},
        {"bmp height 0", with(bmp, 22, 0, 4), DecodeStatus::Damaged},
        {"bmp height of the lowest int", with(bmp, 22, 0x80000000u, 4), DecodeStatus::TooLarge},
        {"bmp 100000 wide", with(bmp, 18, 100000, 4), DecodeStatus::TooLarge},
        {"bmp 30000 x 30000 claimed", with(with(bmp, 18, 30000, 4), 22, 30000, 4),
         DecodeStatus::TooLarge},
        {"bmp huge header size", with(bmp, 14, 0x7FFFFFFF, 4), DecodeStatus::Damaged},
        {"bmp run-length coded", with(bmp, 30, 1, 4), DecodeStatus::Damaged},
        {"bmp depth 7", with(bmp, 28, 7, 2), DecodeStatus::Damaged},
        {"bmp rle8 of no data", rle8(4, 2, {}), DecodeStatus::Damaged},
        {"bmp rle8 ending inside a pair", rle8(4, 2, {4, 1, 0}), DecodeStatus::Damaged},
        {"bmp rle8 ending before its last row", rle8(4, 2, {4, 1, 0, 0}), DecodeStatus::Damaged},
        {"bmp rle8 run as it stands past the data", rle8(8, 1, {0, 5, 1, 0, 1, 0}),
         DecodeStatus::Damaged},
        {"bmp rle8 run as it stands without its pad byte", rle8(8, 1, {0, 3, 1, 0, 1}),
         DecodeStatus::Damaged},
        {"bmp rle4 run as it stands past the data", rle4(8, 1, {0, 5, 0x10, 0x10}),
         DecodeStatus::Damaged},
        {"bmp rle8 move past the data", rle8(4, 2, {0, 2, 1}), DecodeStatus::Damaged},
        {"bmp rle8 at 4 bits", with(rle8(4, 1, {4, 1, 0, 1}), 28, 4, 2), DecodeStatus::Damaged},
        {"bmp rle4 at 8 bits", with(rle4(4, 1, {4, 1, 0, 1}), 28, 8, 2), DecodeStatus::Damaged},
        {"bmp rle8 at 24 bits", with(rle8(4, 1, {4, 1, 0, 1}), 28, 24, 2), DecodeStatus::Damaged},
        {"bmp rle8 top-down", with(rle8(4, 1, {4, 1, 0, 1}), 22, uint32_t(-1), 4),
         DecodeStatus::Damaged},
        {"bmp rle8 30000 x 30000 claimed", rle8(30000, 30000, {0, 1}), DecodeStatus::TooLarge},
        {"gif truncated", cut(gif, gif.size() - 4), DecodeStatus::Damaged},
        {"gif header only", cut(gif, 6), DecodeStatus::Damaged},
        {"gif screen 65535 x 65535", with(gif, 6, 0xFFFFFFFFu, 4), DecodeStatus::TooLarge},
    };
    for (const auto& c : cases) {
        const auto decoded = DecodePicture(c.bytes, {240, 294}, 16);
        EXPECT_EQ(decoded.status, c.status) << c.name;
        // A failure must not hand back a partly decoded picture.
        EXPECT_EQ(decoded.picture.Width(), 0) << c.name;
    }
}

TEST(PictureDecoder, EveryTruncationAndByteFlipFailsOrDecodesWithinTheBox)
{
    const auto pattern = QuadrantPattern(24, 16);
    const std::vector<Colour> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, gdi::White};
    std::vector<uint8_t> indexes(24 * 16);
    for (size_t i = 0; i < indexes.size(); ++i) {
        indexes[i] = uint8_t(i % 4);
    }
    // Stretches of five equal indexes, so BmpRle writes real runs. As 24 is no multiple of five,
    // rows also cut stretches short: the second row begins with a single 0. The i % 4 indexes
    // above never repeat and are written as they stand.
    std::vector<uint8_t> runs(24 * 16);
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i] = uint8_t(i / 5 % 4);
    }
    for (const auto& file : {JpegOf(pattern), Bmp24(pattern), Bmp8(24, 16, palette, indexes, false),
                             BmpRle(24, 16, 8, palette, indexes), BmpRle(24, 16, 4, palette, runs),
                             Gif({24, 16, 0, 0, 24, 16, palette, indexes})}) {
        for (size_t length = 0; length < file.size(); ++length) {
            // A copy of exactly this length, so a read past its end leaves the allocation, where a
            // memory checker can see it.
            const std::vector<uint8_t> part(file.begin(), file.begin() + std::ptrdiff_t(length));
            const auto decoded = DecodePicture(part, {20, 20}, 16);
            // Success is allowed, since some damage merely changes a pixel; what must hold is the
            // box. The undamaged 24 x 16 would come out as 20 x 13.
            if (decoded.Ok()) {
                EXPECT_LE(decoded.picture.Width(), 20);
                EXPECT_LE(decoded.picture.Height(), 20);
            }
        }
        for (size_t at = 0; at < file.size(); ++at) {
            auto flipped = file;
            // XOR with a value that is not zero changes the byte in each case, here in four of its
            // bits.
            flipped[at] ^= 0xA5;
            const auto decoded = DecodePicture(flipped, {20, 20}, 16);
            if (decoded.Ok()) {
                EXPECT_LE(decoded.picture.Width(), 20);
                EXPECT_LE(decoded.picture.Height(), 20);
            }
        }
    }
}

TEST(PictureDecoder, AnEmptyBoxIsRefusedNotTakenAsAnyBox)
{
    const auto bytes = Bmp24(QuadrantPattern(8, 8));
    EXPECT_EQ(DecodePicture(bytes, {0, 0}, 16).status, DecodeStatus::BadBox);
    EXPECT_EQ(DecodePicture(bytes, {-1, 10}, 16).status, DecodeStatus::BadBox);
    // The box is valid here; a depth other than 16, 24 or 32 is reported with the same status.
    EXPECT_EQ(DecodePicture(bytes, {10, 10}, 8).status, DecodeStatus::BadBox);
}

TEST(PictureDecoder, OnlyRegularFilesAreOpened)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / "regular";
    // A pipe left by an earlier run would make mkfifo fail.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto fifo = dir / "pipe.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none, so a decoder that
    // opened it before checking its kind could hang here.
    EXPECT_EQ(DecodePictureFile(fifo, {10, 10}, 16).status, DecodeStatus::CannotOpen);
    EXPECT_EQ(DecodePictureFile(dir, {10, 10}, 16).status, DecodeStatus::CannotOpen);
    EXPECT_EQ(DecodePictureFile(dir / "missing.jpg", {10, 10}, 16).status,
              DecodeStatus::CannotOpen);
}

} // namespace
} // namespace imaging
