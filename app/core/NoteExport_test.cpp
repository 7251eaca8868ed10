/*
 * Checks the export path step by step against real files in a temporary folder: a temporary name
 * is reserved, a raw 16-bit copy of the note becomes a picture, and the picture is encoded to a
 * JPEG file. BlockExport supplies the input for the picture tests, four coloured quarters whose
 * corners show at once if rows, columns or colour channels are mixed up. Each test builds its own
 * folder or data, so none depends on another having run.
 */
#include "app/core/NoteExport.h"

#include "platform/imaging/PictureDecoder.h"
#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <set>

namespace {

using testsupport::TestFolder;

// Four blocks of plain colours, as a note drawing exports them.
NoteBitmapData BlockExport(int width, int height)
{
    // Rows are padded to a multiple of four bytes: width 5 needs 10 bytes and gets 12, width 6
    // needs exactly 12.
    NoteBitmapData data{width, height, ((width * 2 + 3) / 4) * 4, 16, {}};
    data.pixels.resize(size_t(data.bytesPerRow) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Five bits per channel: 0x7C00 is red, 0x03E0 green, 0x001F blue and 0x7FFF white,
            // with row 0 at the top.
            const uint16_t word = x < width / 2 ? (y < height / 2 ? 0x7C00 : 0x03E0)
                                                : (y < height / 2 ? 0x001F : 0x7FFF);
            const size_t at = size_t(y) * size_t(data.bytesPerRow) + size_t(x) * 2;
            // The low byte goes first, so 0x7C00 is stored as 00 7C.
            data.pixels[at] = uint8_t(word);
            data.pixels[at + 1] = uint8_t(word >> 8);
        }
    return data;
}

TEST(NoteExportTest, TempJpegNamesArePrivateUnpredictableAndNamedJpg)
{
    TestFolder folder;
    const device::DeviceRoot root(folder.Path());
    std::set<std::u16string> names;
    for (int i = 0; i < 3; ++i) {
        const std::u16string path = MakeTempJpegPath(root);
        ASSERT_FALSE(path.empty());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(path.rfind(u"\\Windows\\Temp\\jexto", 0), 0u);
        EXPECT_EQ(path.substr(path.size() - 4), u".JPG");
        names.insert(path);
        // The name the system made exists, empty and readable by this user only.
        std::u16string made = path;
        made.replace(made.size() - 3, 3, u"tmp");
        struct stat info {};
        ASSERT_EQ(::stat(root.ToHostPath(made)->c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        // The .JPG name must still be free, since WriteJpegFile answers CannotCreate for a name
        // that is already taken.
        EXPECT_FALSE(std::filesystem::exists(*root.ToHostPath(path)));
    }
    // The set drops duplicates, so three entries mean that no call repeated a name.
    EXPECT_EQ(names.size(), 3u);
}

TEST(NoteExportTest, TempJpegPathIsEmptyWhenTheFolderCannotBeMade)
{
    TestFolder folder;
    // A file where the folder belongs.
    std::filesystem::create_directories(folder.Path() / "Windows");
    testsupport::WriteFileText(folder.Path() / "Windows" / "Temp", "x");
    EXPECT_EQ(MakeTempJpegPath(device::DeviceRoot(folder.Path())), u"");
}

TEST(NoteExportTest, ExportCopyIsReadAsTheRowsItIsLabelled)
{
    // Six 16-bit pixels fill a 12-byte row without padding, and four rows make 48 bytes; the first
    // three bad cases below each break one of these numbers.
    const NoteBitmapData good = BlockExport(6, 4);
    const auto picture = BitmapFromExportCopy(good);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetColour(0, 0), (gdi::Colour{255, 0, 0}));
    EXPECT_EQ(picture->GetColour(0, 3), (gdi::Colour{0, 255, 0}));
    EXPECT_EQ(picture->GetColour(5, 0), (gdi::Colour{0, 0, 255}));
    EXPECT_EQ(picture->GetColour(5, 3), (gdi::Colour{255, 255, 255}));

    struct Case {
        const char* what;
        NoteBitmapData data;
    } cases[] = {
        {"another depth", good},
        {"rows shorter than the width", good},
        {"bytes end before the last row", good},
        {"no pixels at all", NoteBitmapData{}},
    };
    cases[0].data.bitsPerPixel = 32;
    // 10 bytes hold five pixels, one short of the width of 6.
    cases[1].data.bytesPerRow = 10;
    // 47 bytes instead of 48: a single missing byte is enough for a refusal.
    cases[2].data.pixels.resize(good.pixels.size() - 1);
    for (const Case& c : cases)
        EXPECT_FALSE(BitmapFromExportCopy(c.data)) << c.what;
}

TEST(NoteExportTest, JpegFileDecodesToTheNoteWithinJpegError)
{
    TestFolder folder;
    const auto file = folder.Path() / "note.JPG";
    const auto picture = BitmapFromExportCopy(BlockExport(64, 48));
    ASSERT_TRUE(picture);
    ASSERT_EQ(WriteJpegFile(*picture, file), JpegFileResult::Written);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto decoded = imaging::DecodePictureFile(file, {64, 48}, 24);
    ASSERT_TRUE(decoded.Ok());
    ASSERT_EQ(decoded.picture.Width(), 64);
    ASSERT_EQ(decoded.picture.Height(), 48);
    // The quarters meet at x 32 and y 24. Each sample lies at least 16 pixels from those edges,
    // where JPEG smears neighbouring colours into each other.
    for (const gdi::Point at : {gdi::Point{8, 8}, {8, 40}, {56, 8}, {56, 40}}) {
        const gdi::Colour want = picture->GetColour(at.x, at.y);
        const gdi::Colour got = decoded.picture.GetColour(at.x, at.y);
        // The three channel differences are summed, so 24 is the allowance for the whole colour,
        // not for each channel.
        EXPECT_LE(std::abs(want.red - got.red) + std::abs(want.green - got.green) +
                      std::abs(want.blue - got.blue),
                  24)
            << at.x << "," << at.y;
    }
}

TEST(NoteExportTest, AFileThatCannotBeWrittenWholeLeavesNothingBehind)
{
    TestFolder folder;
    const auto picture = BitmapFromExportCopy(BlockExport(8, 8));
    ASSERT_TRUE(picture);

    // An empty picture cannot be encoded: the file made for it goes again.
    const auto empty = folder.Path() / "empty.JPG";
    EXPECT_EQ(WriteJpegFile(gdi::Dib{}, empty), JpegFileResult::EncodeFailed);
    EXPECT_FALSE(std::filesystem::exists(empty));

    // A name someone put there first, also as a link, is never written through.
    const auto planted = folder.Path() / "planted.JPG";
    const auto target = folder.Path() / "target";
    testsupport::WriteFileText(target, "keep");
    std::filesystem::create_symlink(target, planted);
    EXPECT_EQ(WriteJpegFile(*picture, planted), JpegFileResult::CannotCreate);
    EXPECT_EQ(testsupport::ReadFileText(target), "keep");

    // A missing parent folder is not made on demand, and an empty path fails the same way.
    EXPECT_EQ(WriteJpegFile(*picture, folder.Path() / "no-folder" / "a.JPG"),
              JpegFileResult::CannotCreate);
    EXPECT_EQ(WriteJpegFile(*picture, {}), JpegFileResult::CannotCreate);
}

} // namespace
