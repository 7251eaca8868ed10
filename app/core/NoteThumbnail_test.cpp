/*
 * Exercises the thumbnail cache through a real note file: notes are created and saved, painted by
 * ThumbnailForButton or prepared by StoreMissingThumbnails, then loaded again to see what reached
 * the store. The fixture owns the folder and the list, and AddNoteWithLine gives a drawing whose
 * thin line shows whether the reduction averages. Several tests compare the bytes of a record or
 * of the whole file, so an unwanted write fails them even when the picture looks right.
 */
#include "app/core/NoteThumbnail.h"

#include "app/core/CanvasTesting.h"
#include "app/core/NoteBaseSize.h"
#include "app/core/NoteCanvas.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"

#include "platform/gdi/Painter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The depth of 16 matches the drawings of AddNoteWithLine; ThumbnailForButton does not show a
// drawing of another depth.
constexpr DisplayInfo kDisplay{16, 96};
constexpr gdi::Size kButton{50, 50};

class NoteThumbnailTest : public ::testing::Test {
protected:
    // A note on file whose drawing is white with one black line across its middle.
    uint16_t AddNoteWithLine()
    {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        auto drawing = gdi::Dib::Create(240, 268, 16);
        gdi::Painter painter(*drawing);
        painter.FillRect({0, 0, 240, 268}, {255, 255, 255});
        // Row 137 lies between the rows a nearest-pixel reduction would pick.
        painter.FillRect({0, 137, 240, 138}, {0, 0, 0});
        StoreDrawing(*note, *drawing);
        EXPECT_TRUE(note->SaveRecord());
        return index;
    }

    // Declared before the list so that the list is destroyed first, while the folder of its file
    // still exists.
    TempFolder folder;
    NoteList list{folder.Path("Jexto.dat")};
};

// The limit of 240 leaves room for a diluted line: 268 rows shrink to 50, so one black row among
// about five white ones averages to a red of roughly 205, while plain white stays at 255.
bool HasDarkPixel(const gdi::Dib& dib)
{
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            if (dib.GetColour(x, y).red < 240)
                return true;
    return false;
}

TEST_F(NoteThumbnailTest, TheFirstPaintStoresAThumbnailOfTheButtonsSizeAndTheNextReusesIt)
{
    const uint16_t n = AddNoteWithLine();
    ThumbnailFace first = ThumbnailForButton(*list.LoadNote(n), kButton, kDisplay);
    EXPECT_EQ(first.kind, ThumbnailFace::Kind::Made);
    EXPECT_TRUE(first.saved);
    ASSERT_TRUE(first.picture);
    // A one-pixel stroke survives the reduction to a fifth.
    EXPECT_TRUE(HasDarkPixel(*first.picture));

    // A freshly loaded note shows what was stored, not what the first note object held in memory.
    auto reread = list.LoadNote(n);
    ASSERT_TRUE(reread->HasThumbnail());
    EXPECT_EQ(reread->GetThumbnailWidth(), kButton.width);
    EXPECT_EQ(reread->GetThumbnailHeight(), kButton.height);
    const Bytes stored = BytesOf(*reread);
    ThumbnailFace again = ThumbnailForButton(*reread, kButton, kDisplay);
    EXPECT_EQ(again.kind, ThumbnailFace::Kind::Cached);
    ASSERT_TRUE(again.picture);
    EXPECT_TRUE(std::ranges::equal(again.picture->Bytes(), first.picture->Bytes()));
    // Using the cached thumbnail must leave the record as it was, byte for byte.
    EXPECT_EQ(BytesOf(*list.LoadNote(n)), stored);
}

TEST_F(NoteThumbnailTest, ANewDrawingDropsTheThumbnailAndTheNextPaintMakesItAgain)
{
    const uint16_t n = AddNoteWithLine();
    // Stores a thumbnail of the line, so that there is an outdated one to drop.
    ThumbnailForButton(*list.LoadNote(n), kButton, kDisplay);
    {
        auto note = list.LoadNote(n);
        NoteBaseSize baseSize;
        NoteCanvas canvas(kDisplay, baseSize);
        ASSERT_TRUE(canvas.ResizeNoteBitmap(240, 268));
        canvas.ClearNoteBitmap();
        ASSERT_TRUE(canvas.SaveNoteBitmap(*note, 1));
        EXPECT_FALSE(note->HasThumbnail());
        ASSERT_TRUE(note->SaveRecord());
    }
    ThumbnailFace remade = ThumbnailForButton(*list.LoadNote(n), kButton, kDisplay);
    EXPECT_EQ(remade.kind, ThumbnailFace::Kind::Made);
    ASSERT_TRUE(remade.picture);
    // The old thumbnail had dark pixels, so their absence proves that this one came from the
    // cleared drawing.
    EXPECT_FALSE(HasDarkPixel(*remade.picture));
    EXPECT_TRUE(list.LoadNote(n)->HasThumbnail());
}

TEST_F(NoteThumbnailTest, ADrawingThatCannotBeReadShowsTheBlankPageAndCachesNothing)
{
    uint16_t n = 0;
    {
        auto note = list.CreateNote(n);
        // A drawing at another depth than the display's cannot be shown.
        StoreDrawing(*note, *gdi::Dib::Create(20, 20, 24));
        ASSERT_TRUE(note->SaveRecord());
    }
    // Taken before the paint, to show afterwards that the failed attempt did not alter the record.
    const Bytes before = BytesOf(*list.LoadNote(n));
    ThumbnailFace face = ThumbnailForButton(*list.LoadNote(n), kButton, kDisplay);
    EXPECT_EQ(face.kind, ThumbnailFace::Kind::NoDrawing);
    EXPECT_FALSE(face.picture);
    EXPECT_EQ(BytesOf(*list.LoadNote(n)), before);
}

TEST_F(NoteThumbnailTest, ANoteWithoutADrawingShowsTheBlankPageOnlyForItsKinds)
{
    uint16_t n = 0;
    list.CreateNote(n);
    EXPECT_EQ(ThumbnailForButton(*list.LoadNote(n), kButton, kDisplay).kind,
              ThumbnailFace::Kind::NoDrawing);
    auto other = BlankNote();
    other->SetRecordKind(2);
    EXPECT_EQ(ThumbnailForButton(*other, kButton, kDisplay).kind, ThumbnailFace::Kind::NoDrawing);
    // Without a drawing the record kind decides: 0 and 2 give the blank page, another kind such as
    // 1 only the frame.
    other->SetRecordKind(1);
    EXPECT_EQ(ThumbnailForButton(*other, kButton, kDisplay).kind, ThumbnailFace::Kind::FrameOnly);
}

TEST_F(NoteThumbnailTest, ThumbnailsStoredTogetherLeaveTheFileAsEachFirstPaintWould)
{
    // A drawing, no drawing, a drawing already painted once, and a drawing in the current note.
    AddNoteWithLine();
    uint16_t bare = StoreRecord::kNoRecord;
    list.CreateNote(bare);
    ThumbnailForButton(*list.LoadNote(AddNoteWithLine()), kButton, kDisplay);
    const uint16_t last = AddNoteWithLine();
    // The file is closed before it is copied, so that both ways start from the same complete file.
    list.CloseFile();
    const std::string onePath = folder.Path("one-by-one.dat");
    std::filesystem::copy_file(folder.Path("Jexto.dat"), onePath);
    {
        NoteList oneByOne(onePath);
        // Loaded before the other notes are painted and painted last, as the note held open by a
        // view would be.
        auto current = oneByOne.LoadNote(last);
        for (uint16_t n = 0; n < last; ++n)
            ThumbnailForButton(*oneByOne.LoadNote(n), kButton, kDisplay);
        ThumbnailForButton(*current, kButton, kDisplay);
    }

    auto current = list.LoadNote(last);
    // The last argument pair of the range is a first index and a count, so last + 1 takes in note
    // 0 up to the current note.
    ASSERT_TRUE(StoreMissingThumbnails(list, current.get(), 0, last + 1, kButton, kDisplay));
    EXPECT_TRUE(current->HasThumbnail());
    // The current note was saved through this very object, so nothing is left for it to write
    // later.
    EXPECT_FALSE(current->IsChanged());
    list.CloseFile();
    const Bytes together = ReadFileBytes(folder.Path("Jexto.dat"));
    EXPECT_EQ(together, ReadFileBytes(onePath));
    // The paints that follow draw from what was stored and write nothing.
    for (uint16_t n = 0; n <= last; ++n)
        EXPECT_EQ(ThumbnailForButton(*list.LoadNote(n), kButton, kDisplay).kind,
                  n == bare ? ThumbnailFace::Kind::NoDrawing : ThumbnailFace::Kind::Cached);
    list.CloseFile();
    EXPECT_EQ(ReadFileBytes(folder.Path("Jexto.dat")), together);
}

TEST_F(NoteThumbnailTest, ThumbnailsThatCannotBeStoredTogetherAreSaidSoAndWriteNothing)
{
    const uint16_t n = AddNoteWithLine();
    // Closing the list's file first lets the second store below take hold of it.
    list.CloseFile();
    const Bytes before = ReadFileBytes(folder.Path("Jexto.dat"));
    // While this store is started on the same file, the list cannot open its bracket, and the call
    // returns false before it reads a note.
    RecordStore holder(folder.Path("Jexto.dat"));
    ASSERT_TRUE(holder.Start());
    EXPECT_FALSE(StoreMissingThumbnails(list, nullptr, n, 1, kButton, kDisplay));
    holder.Stop();
    EXPECT_EQ(ReadFileBytes(folder.Path("Jexto.dat")), before);
}

} // namespace
