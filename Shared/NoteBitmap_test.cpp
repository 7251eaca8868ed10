/*
 * Checks how a note stores its drawing as an element and gives it back. The tests write pixels
 * into a fresh note, or lay out an element by hand, then compare the returned header, the raw note
 * bytes or the pixels read back. Whether the pixels end up run-length coded or raw shows in the
 * header's flag and stored length. Refused reads and absent elements are covered as well.
 */
#include "Shared/Note.h"

#include "Shared/RunLengthCodec.h"
#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<Note> NewNote()
{
    return NoteOf(DefaultNoteHeader());
}

TEST(NoteBitmapTest, StoresCodedOrUncodedAsTheDepthAndModeDecide)
{
    struct Case {
        const char* what;
        uint16_t depth;
        uint16_t mode;
        uint8_t flag;
    };
    // Run-length coding applies at 8 and 16 bits per pixel, and mode 3 switches it off even there.
    const Case cases[] = {
        {"8 bpp is coded", 8, 1, 1},
        {"16 bpp is coded", 16, 1, 1},
        {"mode 3 is never coded", 8, 3, 0},
        {"1 bpp", 1, 1, 0},
        {"2 bpp", 2, 1, 0},
        {"24 bpp", 24, 1, 0},
        {"32 bpp", 32, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t height = 10, width = 16;
        // Sixteen pixels at 32 bits fill 64 bytes, so one 640-byte buffer is large enough for each
        // depth in the table.
        const uint32_t bytesPerRow = 64;
        const Bytes pixels(height * bytesPerRow, 0x00);
        auto note = NewNote();
        BitmapHeader written;
        ASSERT_TRUE(
            note->WriteBitmap(written, pixels, height, width, bytesPerRow, c.depth, c.mode));
        EXPECT_EQ(written.runLength, c.flag);
        EXPECT_EQ(written.storedLength, c.flag ? written.storedLength : pixels.size());

        BitmapHeader stored;
        ASSERT_TRUE(note->GetBitmapHeader(stored));
        EXPECT_EQ(stored.Bytes(), written.Bytes());
        // The filler differs from the zero pixels, so a read that skipped bytes would show.
        Bytes back(pixels.size(), 0x77);
        uint32_t mode = 0;
        ASSERT_TRUE(note->ReadBitmap(stored, back, height, width, bytesPerRow, c.depth, mode));
        EXPECT_EQ(back, pixels);
        EXPECT_EQ(mode, c.mode);
    }
}

TEST(NoteBitmapTest, ElementLayoutIsHeaderThenStoredBytes)
{
    auto note = NewNote();
    BitmapHeader header;
    // The run of six zeros crosses from the first row into the second, and it is still coded as
    // one unit: 6 0, then 2 5.
    ASSERT_TRUE(note->WriteBitmap(header, Bytes{0, 0, 0, 0, 0, 0, 5, 5}, 2, 4, 4, 8, 1));
    const Bytes expected = Cat({DefaultNoteHeader(), Bytes{16}, U32(4), U16(2), U16(4), U32(4),
                                U16(8), Bytes{1, 0}, U16(1), Bytes{6, 0, 2, 5}});
    EXPECT_EQ(BytesOf(*note), expected);
}

TEST(NoteBitmapTest, CodingThatOutgrowsTheFirstBufferFallsBackToRawPixels)
{
    // Alternating bytes: the coded form is twice the raw size.
    auto alternating = [](size_t n) {
        Bytes b(n);
        for (size_t i = 0; i < n; ++i)
            b[i] = static_cast<uint8_t>(i & 1);
        return b;
    };
    struct Case {
        uint16_t height;
        uint8_t flag;
        uint32_t storedLength;
    };
    // 6000 raw bytes code to 12000, which still fits; 20000 would need 40000.
    for (const Case& c : {Case{60, 1, 12000}, Case{200, 0, 20000}}) {
        auto note = NewNote();
        const Bytes pixels = alternating(c.height * 100u);
        BitmapHeader header;
        ASSERT_TRUE(note->WriteBitmap(header, pixels, c.height, 100, 100, 8, 1));
        // Both writes succeed; the flag is what tells a reader which form was stored.
        EXPECT_EQ(header.runLength, c.flag);
        EXPECT_EQ(header.storedLength, c.storedLength);
    }
}

TEST(NoteBitmapTest, ReadingIntoAnotherSizeIsRefusedAndLeavesTheBuffer)
{
    auto note = NewNote();
    BitmapHeader header;
    const Bytes pixels(320 * 480, 0x11);
    ASSERT_TRUE(note->WriteBitmap(header, pixels, 320, 240, 480, 16, 1));
    // Only the height differs from the stored 320 rows, which is enough for a refusal.
    Bytes buffer(300 * 480, 0x22);
    uint32_t mode = 99;
    EXPECT_FALSE(note->ReadBitmap(header, buffer, 300, 240, 480, 16, mode));
    EXPECT_EQ(buffer, Bytes(300 * 480, 0x22));
    Bytes small(10, 0);
    EXPECT_FALSE(note->ReadBitmap(header, small, 320, 240, 480, 16, mode)) << "buffer too short";
    EXPECT_EQ(note->GetBitmapHeight(), 320);
    EXPECT_EQ(note->GetBitmapWidth(), 240);
}

TEST(NoteBitmapTest, RewritingResizesInPlaceAndKeepsTheThumbnail)
{
    auto note = NewNote();
    BitmapHeader header;
    ASSERT_TRUE(note->WriteBitmap(header, Bytes(400, 0), 10, 20, 40, 16, 1));
    ASSERT_TRUE(note->WriteThumbnail(header, Bytes(8, 0), 2, 2, 4, 16, 1));
    // Equal bytes code to very little, while stripes break up the runs. The second write therefore
    // needs a larger element, with the thumbnail stored behind it.
    Bytes striped(400, 0);
    for (size_t i = 0; i < striped.size(); i += 4)
        striped[i] = 0xFF;
    ASSERT_TRUE(note->WriteBitmap(header, striped, 10, 20, 40, 16, 1));

    // FindElement moves the position past each hit, so the loop counts the live drawings. Two
    // would mean that rewriting had appended.
    int32_t position = 0;
    int bitmaps = 0;
    while (note->FindElement(NoteElementTag::NoteBitmap, &position))
        ++bitmaps;
    EXPECT_EQ(bitmaps, 1);
    EXPECT_TRUE(note->HasThumbnail());
    EXPECT_EQ(note->GetThumbnailWidth(), 2);
    Bytes back(400, 1);
    uint32_t mode = 0;
    ASSERT_TRUE(note->ReadBitmap(header, back, 10, 20, 40, 16, mode));
    EXPECT_EQ(back, striped);
}

TEST(NoteBitmapTest, MissingElementsGiveNothing)
{
    auto note = NewNote();
    BitmapHeader header;
    uint32_t mode = 5;
    EXPECT_FALSE(note->GetBitmapMode(mode));
    // The mode is set to zero even though the call fails, so the earlier 5 does not survive.
    EXPECT_EQ(mode, 0u);
    EXPECT_FALSE(note->HasThumbnail());
    EXPECT_EQ(note->GetThumbnailHeight(), 0);
    Bytes buffer(4, 0);
    EXPECT_FALSE(note->ReadThumbnail(header, buffer, 1, 1, 4));
}

TEST(NoteBitmapTest, CodedUnitsBeyondTheBufferAreCut)
{
    // A hand-made element whose units add up to more than the rows hold.
    auto note = NoteOf(Cat({DefaultNoteHeader(), Bytes{16}, U32(4), U16(1), U16(4), U32(4), U16(8),
                            Bytes{1, 0}, U16(1), Bytes{255, 3, 255, 4}}));
    // Only the first four bytes are offered to the read. The first unit fills them and its other
    // 251 repeats are dropped; the 0xAA bytes behind would reveal an overrun.
    Bytes buffer(8, 0xAA);
    BitmapHeader header;
    uint32_t mode = 0;
    ASSERT_TRUE(note->ReadBitmap(header, std::span(buffer).first(4), 1, 4, 4, 8, mode));
    EXPECT_EQ(buffer, (Bytes{3, 3, 3, 3, 0xAA, 0xAA, 0xAA, 0xAA}));
}

} // namespace
