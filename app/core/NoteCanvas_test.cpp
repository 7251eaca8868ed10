/*
 * Exercises a note canvas: loading and storing its drawing, resizing, exporting and drawing a
 * picture, with real notes and a recording window. Most tests build the Canvas fixture, paint
 * through Paint() or load a pattern drawing from a note, then compare single pixels with the
 * pattern or the background. The mode of a drawing goes into a save as an argument and comes back
 * through the CurrentNote that the fixture hands to a load. Expected row lengths follow from rows
 * being padded to four bytes.
 */
#include "app/core/NoteCanvas.h"

#include "app/core/CanvasTesting.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"
#include "app/core/VoiceScratchFile.h"

#include <gtest/gtest.h>

namespace {

// The tests below expect this colour index to give the background 255, 255, 0, which tells it
// apart from a white or black default.
constexpr uint16_t kYellow = 2;
// The first value is the display depth. Background() packs its colour for the same 16 bits, so the
// two have to change together.
constexpr DisplayInfo kDisplay{16, 96};

struct Canvas {
    // Without a size no bitmap is made, which is the state the StartWithNote tests and the test
    // that stores nothing begin from.
    explicit Canvas(int width = 0, int height = 0)
    {
        canvas.SetWindow(&window);
        if (width > 0)
            canvas.ResizeNoteBitmap(width, height);
    }
    // The result refers to this fixture's `mode`, so a load changes the field in place; the
    // fixture and the note must outlive the result.
    CurrentNote Current(Note& note) { return {note, preferences, mode}; }
    uint32_t Background() const { return gdi::PixelFromColour(canvas.GetBackgroundColour(), 16); }
    // Blank means the canvas's present background colour, not white. A canvas without pixels
    // counts as blank, as the loops never run.
    bool IsBlank() const
    {
        for (int y = 0; y < canvas.GetNoteBitmapHeight(); ++y)
            for (int x = 0; x < canvas.GetNoteBitmapWidth(); ++x)
                if (canvas.NoteBitmap().PixelValue(x, y) != Background())
                    return false;
        return true;
    }

    // `base` and `window` stand before `canvas` because members are built in this order and
    // destroyed in reverse: both exist before the canvas uses them and are still there when it
    // goes.
    NoteBaseSize base;
    RecordingWindow window;
    NoteCanvas canvas{kDisplay, base};
    NoteSettings preferences;
    uint32_t mode = 0;
};

TEST(NoteCanvasTest, DrawingRoundTripsThroughTheNoteFileWithItsMode)
{
    // A note without a drawing also gives mode 1, so only the pass with 3 proves that the mode was
    // read from the file.
    for (uint32_t storedMode : {1u, 3u}) {
        TempFolder folder;
        const std::string path = folder.Path("notes.dat");
        // A row of 30 pixels at 16 bits is 60 bytes, already a multiple of four, so the byte
        // comparison at the end meets no padding.
        const gdi::Dib drawing = PatternDrawing(30, 20);
        {
            // The first list, note and canvas end with this block, before the file is opened
            // again, so what is loaded below has been through the file.
            NoteList list(path);
            uint16_t index = StoreRecord::kNoRecord;
            auto note = list.CreateNote(index);
            Canvas first(30, 20);
            first.canvas.Paint().Copy(0, 0, 30, 20, drawing, 0, 0);
            ASSERT_TRUE(first.canvas.SaveNoteBitmap(*note, storedMode));
            ASSERT_TRUE(note->SaveRecord());
        }
        NoteList list(path);
        auto note = list.LoadNote(0);
        ASSERT_TRUE(note);
        Canvas second(30, 20);
        EXPECT_EQ(second.canvas.LoadNoteBitmap(second.Current(*note)), LoadOutcome::Loaded);
        EXPECT_EQ(second.mode, storedMode);
        EXPECT_TRUE(std::ranges::equal(second.canvas.NoteBitmap().Bytes(), drawing.Bytes()))
            << storedMode;
    }
}

TEST(NoteCanvasTest, StoringDropsTheThumbnailAndKeepsOneDrawing)
{
    auto note = BlankNote();
    const gdi::Dib thumbnail = PatternDrawing(8, 8);
    BitmapHeader header;
    note->WriteThumbnail(header, thumbnail.Bytes(), 8, 8, uint32_t(thumbnail.Stride()), 16, 1);
    Canvas c(12, 10);
    ASSERT_TRUE(c.canvas.SaveNoteBitmap(*note, 1));
    // The second save needs a changed drawing, so that it has something to write and must replace
    // the first element instead of adding one.
    c.canvas.Paint().SetPixel(3, 3, gdi::Black);
    ASSERT_TRUE(c.canvas.SaveNoteBitmap(*note, 1));

    EXPECT_FALSE(note->HasThumbnail());
    // The search goes on from `position`: the first call finds the drawing, and the second fails
    // only if no other follows it.
    int32_t position = 0;
    EXPECT_TRUE(note->FindElement(NoteElementTag::NoteBitmap, &position));
    EXPECT_FALSE(note->FindElement(NoteElementTag::NoteBitmap, &position));
}

TEST(NoteCanvasTest, UnreadableDrawingLeavesABlankCanvasAndIsKeptUntilTheUserDraws)
{
    // The first case has equal row lengths because one 24-bit pixel takes 3 bytes and one 16-bit
    // pixel 2, both padded to 4, so only the depth gives it away. The second has rows of 40 + 4 =
    // 44 bytes. A width of 40000 still fits the uint16_t it is stored in, so it is the load that
    // has to refuse it.
    struct Case {
        const char* what;
        int width, height, bitsPerPixel, extraRowBytes;
    };
    const Case cases[] = {
        {"another depth, the same row length", 1, 10, 24, 0},
        {"another row length", 20, 10, 16, 4},
        {"no pixels", 0, 10, 16, 0},
        {"wider than any bitmap", 40000, 1, 16, 0},
    };
    for (const Case& k : cases) {
        auto note = BlankNote(kYellow);
        const int stride = gdi::Dib::StrideFor(k.width, k.bitsPerPixel) + k.extraRowBytes;
        const std::vector<uint8_t> pixels(size_t(stride) * size_t(k.height), 0x00);
        BitmapHeader header;
        ASSERT_TRUE(note->WriteBitmap(header, pixels, uint16_t(k.height), uint16_t(k.width),
                                      uint32_t(stride), uint16_t(k.bitsPerPixel), 3));
        // Taken after the drawing is written, so the later comparison shows whether a refused save
        // changed even one byte of the note.
        const std::vector<uint8_t> stored = NoteBytes(*note);

        Canvas c(20, 10);
        // 7 differs from the 3 written with the drawing and from the 1 of a fresh note, so a
        // failed load that touched the mode would show.
        c.mode = 7;
        EXPECT_EQ(c.canvas.LoadNoteBitmap(c.Current(*note)), LoadOutcome::Unreadable) << k.what;
        EXPECT_EQ(c.mode, 7u) << k.what;
        EXPECT_TRUE(c.IsBlank()) << k.what;
        EXPECT_EQ(c.canvas.GetBackgroundColour(), c.canvas.NoteColour(kYellow));

        // Nothing was drawn since the failed load. Saving now would replace the stored drawing
        // with an empty canvas, so the save must refuse.
        EXPECT_FALSE(c.canvas.SaveNoteBitmap(*note, c.mode)) << k.what;
        EXPECT_EQ(NoteBytes(*note), stored) << k.what;

        // One painted pixel is enough to lift the refusal, and the canvas's own 20-pixel-wide
        // drawing then takes the place of the unreadable one.
        c.canvas.Paint().SetPixel(1, 1, gdi::Black);
        EXPECT_TRUE(c.canvas.SaveNoteBitmap(*note, c.mode)) << k.what;
        EXPECT_EQ(note->GetBitmapWidth(), 20) << k.what;
    }
}

TEST(NoteCanvasTest, StoredDrawingIsPlacedByItsSize)
{
    struct Probe {
        int x, y;
        int storedX, storedY; // -1: background
    };
    // For 20 x 10 on 40 x 40 the factor is the smaller of 40/20 and 40/10, so 2, and the drawing
    // covers 40 x 20. Canvas pixel 21,3 then comes from stored pixel 10,1, halves rounded down,
    // and row 20 is the first background row. A 20 x 60 drawing is already too high, so it is not
    // enlarged and its rows from 40 on are cut off.
    struct Case {
        const char* what;
        int width, height;
        LoadFit fit;
        std::vector<Probe> probes;
    };
    // The canvas is 40 x 40.
    const Case cases[] = {
        {"smaller on both axes: enlarged twice, proportions kept",
         20,
         10,
         LoadFit::KeepProportions,
         {{0, 0, 0, 0}, {39, 19, 19, 9}, {21, 3, 10, 1}, {0, 20, -1, -1}, {39, 39, -1, -1}}},
        {"smaller on both axes, 1:1 asked",
         20,
         10,
         LoadFit::OneToOne,
         {{19, 9, 19, 9}, {20, 0, -1, -1}, {0, 10, -1, -1}}},
        {"smaller on one axis: 1:1",
         20,
         60,
         LoadFit::KeepProportions,
         {{19, 39, 19, 39}, {20, 0, -1, -1}}},
        {"larger: 1:1 as far as the canvas reaches",
         50,
         50,
         LoadFit::KeepProportions,
         {{0, 0, 0, 0}, {39, 39, 39, 39}}},
    };
    for (const Case& k : cases) {
        auto note = BlankNote(kYellow);
        StoreDrawing(*note, PatternDrawing(k.width, k.height), 5);
        Canvas c(40, 40);
        EXPECT_EQ(c.canvas.LoadNoteBitmap(c.Current(*note), k.fit), LoadOutcome::Loaded) << k.what;
        EXPECT_EQ(c.mode, 5u);
        for (const Probe& p : k.probes) {
            // Only `storedX` is tested for the background mark, so a probe for background needs -1
            // there.
            const uint32_t expected =
                p.storedX < 0 ? c.Background() : PatternPixel(p.storedX, p.storedY);
            EXPECT_EQ(c.canvas.NoteBitmap().PixelValue(p.x, p.y), expected)
                << k.what << " at " << p.x << "," << p.y;
        }
    }
}

TEST(NoteCanvasTest, NoteWithoutDrawingGivesABlankCanvasInItsColourAndAFreshMode)
{
    auto note = BlankNote(kYellow);
    Canvas c(10, 10);
    // A stray pixel and an odd mode make sure that the load really clears both, instead of finding
    // them right by chance.
    c.canvas.Paint().SetPixel(2, 2, gdi::Black);
    c.mode = 9;
    // Counted just before the load, so that redraws caused by setting up and painting cannot
    // satisfy the check at the end.
    const int redraws = c.window.redraws;
    EXPECT_EQ(c.canvas.LoadNoteBitmap(c.Current(*note)), LoadOutcome::NoDrawing);
    EXPECT_EQ(c.mode, 1u);
    EXPECT_TRUE(c.IsBlank());
    EXPECT_EQ(c.canvas.GetBackgroundColour(), (gdi::Colour{255, 255, 0}));
    EXPECT_GT(c.window.redraws, redraws);
}

TEST(NoteCanvasTest, ExportCopyIsTopDownInTheStandardOrder)
{
    // Three pixels of 2 bytes make 6, padded to 8 bytes per row; two rows give the 16 bytes
    // expected below.
    Canvas c(3, 2);
    gdi::Painter painter = c.canvas.Paint();
    painter.SetPixel(0, 0, {255, 0, 0});
    painter.SetPixel(2, 1, {0, 0, 255});
    const auto data = c.canvas.GetNoteBitmapData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->width, 3);
    EXPECT_EQ(data->height, 2);
    EXPECT_EQ(data->bytesPerRow, 8);
    EXPECT_EQ(data->bitsPerPixel, 16);
    ASSERT_EQ(data->pixels.size(), 16u);
    // Puts a pixel together from two bytes, low byte first, whatever the byte order of the machine
    // running the test.
    auto word = [&](size_t offset) {
        return data->pixels[offset] | (data->pixels[offset + 1] << 8);
    };
    EXPECT_EQ(word(0), 0x7C00);     // top row first, red in the high bits
    EXPECT_EQ(word(8 + 4), 0x001F); // bottom row, third pixel: blue in the low bits
}

TEST(NoteCanvasTest, ExportCopyIsRgb555AtEveryDisplayDepth)
{
    // The copy is labelled 16-bit RGB 5-5-5 for the encoder: a deeper display's drawing is
    // converted, never handed over in its own layout.
    const gdi::Colour orange{255, 128, 0};
    constexpr uint32_t orangeWord = (31u << 10) | (16u << 5); // 128 is nearest to 16 of 31
    for (int depth : {16, 24, 32}) {
        SCOPED_TRACE(depth);
        // The fixture is fixed at 16 bits, so each depth gets a base size and canvas of its own.
        NoteBaseSize base;
        NoteCanvas canvas{DisplayInfo{depth, 96}, base};
        // Five pixels make 10 bytes, padded to 12; three rows give 36.
        ASSERT_TRUE(canvas.ResizeNoteBitmap(5, 3));
        gdi::Painter painter = canvas.Paint();
        // The untouched pixel 2,1 must come out as 0x7FFF: all fifteen colour bits set and the top
        // bit clear.
        painter.FillRect({0, 0, 5, 3}, gdi::White);
        painter.SetPixel(0, 0, orange);
        painter.SetPixel(4, 2, {0, 0, 255});
        const auto data = canvas.GetNoteBitmapData();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->bitsPerPixel, 16);
        EXPECT_EQ(data->bytesPerRow, 12);
        ASSERT_EQ(data->pixels.size(), 36u);
        auto word = [&](int x, int y) {
            const size_t at = size_t(y) * 12 + size_t(x) * 2;
            return uint32_t(data->pixels[at] | (data->pixels[at + 1] << 8));
        };
        EXPECT_EQ(word(0, 0), orangeWord);
        EXPECT_EQ(word(4, 2), 0x001Fu);
        EXPECT_EQ(word(2, 1), 0x7FFFu);
    }
}

TEST(NoteCanvasTest, CapturedPictureIsDrawnOneToOneOrCentredWithItsProportions)
{
    // The scale is the smaller of the two axis ratios. For 16 x 6 that is min(16/8, 6/6) = 1,
    // which leaves 8 columns over, 4 on each side. Right and bottom edges are exclusive.
    struct Case {
        int width, height; // the drawing
        gdi::Rect covered; // where the picture lands
    } const cases[] = {
        {8, 6, {0, 0, 8, 6}},   // the picture's own size: 1:1
        {16, 6, {4, 0, 12, 6}}, // wider drawing: full height, centred across
        {8, 12, {0, 3, 8, 9}},  // higher drawing: full width, centred down
    };
    gdi::Dib picture = *gdi::Dib::Create(8, 6, 24);
    gdi::Painter(picture).FillRect({0, 0, 8, 6}, {255, 0, 0});
    // One blue corner pixel shows the orientation: a mirrored or upside-down picture would have it
    // elsewhere.
    picture.SetPixelValue(0, 0, gdi::PixelFromColour({0, 0, 255}, 24));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        Canvas c(k.width, k.height);
        // The background is chosen before the clear so that the clear fills with yellow, which
        // makes the uncovered margins distinct from the picture.
        c.canvas.SelectBackground(kYellow);
        c.canvas.ClearNoteBitmap();
        const int redraws = c.window.redraws;
        c.canvas.DrawPictureFullSize(picture);
        EXPECT_GT(c.window.redraws, redraws);
        const gdi::Dib& drawn = c.canvas.NoteBitmap();
        EXPECT_EQ(drawn.GetColour(k.covered.left, k.covered.top), (gdi::Colour{0, 0, 255}));
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x) {
                if (x == k.covered.left && y == k.covered.top)
                    continue;
                const gdi::Colour want =
                    k.covered.Contains({x, y}) ? gdi::Colour{255, 0, 0} : gdi::Colour{255, 255, 0};
                EXPECT_EQ(drawn.GetColour(x, y), want) << x << "," << y;
            }
    }
}

TEST(NoteCanvasTest, ScreenSizeChangeGrowsTheDrawingOneToOne)
{
    // Each axis becomes the larger of the canvas's 40 x 30 and the client area, so 60 x 20 gives
    // 60 x 30. The base size takes the client size in every case, even when the canvas stays as it
    // is.
    struct Case {
        int clientWidth, clientHeight;
        int width, height; // the canvas afterwards
        bool stored;       // the drawing was stored before the change
    };
    const Case cases[] = {
        {60, 50, 60, 50, true},  // both axes grow: 1:1, never stretched
        {60, 20, 60, 30, true},  // one axis grows
        {30, 20, 40, 30, false}, // smaller: nothing changes but the base size
    };
    for (const Case& k : cases) {
        auto note = BlankNote(kYellow);
        TempFolder folder;
        VoiceScratchFile voice(folder.Path("voice.wav"));
        Canvas c(40, 30);
        c.canvas.Paint().Copy(0, 0, 40, 30, PatternDrawing(40, 30), 0, 0);

        CurrentNote current = c.Current(*note);
        c.canvas.OnScreenSizeChanged(k.clientWidth, k.clientHeight, &current, voice);
        EXPECT_EQ(c.base.Width(), k.clientWidth);
        EXPECT_EQ(c.base.Height(), k.clientHeight);
        EXPECT_EQ(c.canvas.GetNoteBitmapWidth(), k.width);
        EXPECT_EQ(c.canvas.GetNoteBitmapHeight(), k.height);
        // The drawing goes into the note at its old width of 40 before the canvas grows. Without
        // growth nothing is stored, and the width of the blank note reads 0.
        EXPECT_EQ(note->GetBitmapWidth(), k.stored ? 40 : 0);
        const gdi::Dib& bitmap = c.canvas.NoteBitmap();
        // The last pixel of the old drawing would have moved if the picture had been stretched.
        EXPECT_EQ(bitmap.PixelValue(39, 29), PatternPixel(39, 29)) << k.clientWidth;
        EXPECT_EQ(bitmap.PixelValue(5, 5), PatternPixel(5, 5)) << k.clientWidth;
        // Column 40 is the first one outside the old drawing and must hold background.
        if (k.width > 40) {
            EXPECT_EQ(bitmap.PixelValue(40, 0), c.Background()) << k.clientWidth;
        }
    }
}

TEST(NoteCanvasTest, ShownNoteTakesTheLargerOfBaseAndStoredSize)
{
    // The choice is made for each axis alone: 96 x 32 stored on base 48 x 64 gives 96 x 64.
    struct Case {
        int storedWidth, storedHeight;
        int width, height;
    };
    // Base 48 x 64.
    for (const Case& k : {Case{96, 128, 96, 128}, Case{24, 32, 48, 64}, Case{96, 32, 96, 64}}) {
        auto note = BlankNote();
        StoreDrawing(*note, PatternDrawing(k.storedWidth, k.storedHeight));
        TempFolder folder;
        VoiceScratchFile voice(folder.Path("voice.wav"));

        Canvas shown(48, 64);
        shown.base.TakeScreenSize(48, 64);
        // The result does not tell whether the canvas grew: a 24 x 32 drawing leaves it at 48 x 64
        // and still gives true.
        EXPECT_EQ(shown.canvas.ShowNote(shown.Current(*note), voice),
                  k.storedWidth != 48 || k.storedHeight != 64);
        // This canvas has no bitmap yet, so StartWithNote must make it from the base size and the
        // stored drawing.
        Canvas started;
        started.base.TakeScreenSize(48, 64);
        EXPECT_TRUE(started.canvas.StartWithNote(started.Current(*note), voice));
        for (const Canvas* c : {&shown, &started}) {
            EXPECT_EQ(c->canvas.GetNoteBitmapWidth(), k.width) << k.storedWidth;
            EXPECT_EQ(c->canvas.GetNoteBitmapHeight(), k.height) << k.storedHeight;
            // The corner pixel is the same at 1:1 and enlarged twice, so one check serves all
            // sizes.
            EXPECT_EQ(c->canvas.NoteBitmap().PixelValue(0, 0), PatternPixel(0, 0));
        }
    }
}

TEST(NoteCanvasTest, FirstNoteWithoutDrawingNeverTakesTheRecordingLeftInTheScratchFile)
{
    TempFolder folder;
    VoiceScratchFile voice(folder.Path("voice.wav"));
    WriteFileBytes(voice.Path(), Bytes{1, 2, 3}); // another note's recording, from an earlier run
    auto note = BlankNote();
    Canvas started;
    started.base.TakeScreenSize(48, 64);
    // False means there was no drawing to load; the canvas is still made, at the base width of 48.
    EXPECT_FALSE(started.canvas.StartWithNote(started.Current(*note), voice));
    EXPECT_EQ(started.canvas.GetNoteBitmapWidth(), 48);
    // This would put the three old bytes into the note if StartWithNote had left them to be found.
    voice.LoadVoiceFromTempFile(*note);
    EXPECT_FALSE(note->HasVoice());
}

TEST(NoteCanvasTest, CanvasWithoutABitmapStoresNothing)
{
    auto note = BlankNote();
    StoreDrawing(*note, PatternDrawing(4, 4));
    const auto before = NoteBytes(*note);
    // No size, so no bitmap: the save must refuse and leave the stored 4 x 4 drawing as it was.
    Canvas c;
    EXPECT_FALSE(c.canvas.SaveNoteBitmap(*note, 1));
    EXPECT_EQ(NoteBytes(*note), before);
}

} // namespace
