// The picture picker's tree, its pages of previews and the drawing of decoded pictures, without a
// window: which names are pictures, the order of a folder, paths, the fit into a box and where an
// imported picture goes in a note.
#include "app/core/PreviewPaging.h"
#include "app/dialogs/ImageTreeNode.h"
#include "app/dialogs/PhotoSelectorDialog.h"
#include "app/views/NoteView.h"
#include "app/views/VOImage.h"

#include "platform/gdi/Painter.h"
#include "platform/imaging/PictureTesting.h"
#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The narrow name keeps one char for each UTF-16 unit, so it matches the wide one for plain ASCII
// names only. The test that needs an odd name writes a real file and scans it instead.
device::FoundEntry Entry(std::u16string name, bool folder)
{
    return {std::string(name.begin(), name.end()), name, folder};
}

// Gives the children in the order the node keeps them, so comparing with a list checks order and
// membership at once.
std::vector<std::u16string> Names(const ImageTreeNode& folder)
{
    std::vector<std::u16string> names;
    for (const auto& child : folder.Children())
        names.push_back(child->GetName());
    return names;
}

// Case is ignored and only the last ending counts, so "a.jpg.txt" is refused. A bare ".jpeg" is
// kept while a bare ".jpg" is not; the table fixes that difference too.
TEST(ImageTreeTest, OnlyFoldersAndPictureNamesAreKept)
{
    const struct {
        const char16_t* name;
        bool kept;
    } cases[] = {
        {u"IMG.JPG", true}, {u"a.Gif", true},      {u"x.jpeg", true},     {u"b.bmp", true},
        {u".jpeg", true},   {u"a.jpg.txt", false}, {u"photo.png", false}, {u".jpg", false},
        {u"jpg", false},    {u"a.jpe", false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so the count can only be 1 or 0 and comes from this one
        // entry.
        ImageTreeNode folder;
        EXPECT_EQ(folder.AddEntry(Entry(c.name, false)), c.kept)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(folder.GetImageCount(), c.kept ? 1 : 0);
    }
    ImageTreeNode folder;
    // The same name would be refused as a file: the folder flag is what lets it in.
    EXPECT_TRUE(folder.AddEntry(Entry(u"notes.txt", true))) << "a folder of any name";
}

// Code units are compared as they are, with no folding of case. Folders rise from B (0x42) through
// a (0x61) to b (0x62); pictures fall from a (0x61) through Z (0x5A) to B (0x42).
TEST(ImageTreeTest, FoldersComeFirstAscendingThenPicturesDescendingByCodeUnit)
{
    ImageTreeNode folder;
    for (const auto& [name, isFolder] : std::vector<std::pair<std::u16string, bool>>{
             {u"Z.jpg", false},
             {u"b", true},
             {u"a.jpg", false},
             {u"a", true},
             {u"B.jpg", false},
             {u"B", true},
         })
        folder.AddEntry(Entry(name, isFolder));
    EXPECT_EQ(Names(folder),
              (std::vector<std::u16string>{u"B", u"a", u"b", u"a.jpg", u"Z.jpg", u"B.jpg"}));
    // Six entries went in, but the three folders are not part of the image count.
    EXPECT_EQ(folder.GetImageCount(), 3);
}

TEST(ImageTreeTest, PathsAndDisplayNamesFollowTheFolders)
{
    ImageTreeNode root;
    root.SetName(u"My Device");
    // The root's part is the backslash itself, so the paths below it must not gain a second one:
    // the folder A is "\A".
    root.SetPathPart(u"\\");
    root.SetIsFolder(true);
    root.AddEntry(Entry(u"A", true));
    ImageTreeNode& a = *root.Children()[0];
    a.AddEntry(Entry(u"B", true));
    a.AddEntry(Entry(u"p.jpg", false));
    // Folders sort before pictures, so B is child 0 and p.jpg child 1. The references are taken
    // once both are in, since a later entry could change which index each one has.
    const ImageTreeNode& b = *a.Children()[0];
    const ImageTreeNode& p = *a.Children()[1];

    // One string serves all the path calls, which shows that each call replaces what the string
    // held before.
    std::u16string text;
    root.GetFullPath(text);
    EXPECT_EQ(text, u"\\");
    a.GetFullPath(text);
    EXPECT_EQ(text, u"\\A");
    p.GetFullPath(text);
    EXPECT_EQ(text, u"\\A\\p.jpg");
    // BuildPath ends in a backslash where GetFullPath does not, and the search pattern is that
    // path with "*.*" put after it.
    b.BuildPath(text);
    EXPECT_EQ(text, u"\\A\\B\\");
    b.BuildSearchPattern(text);
    EXPECT_EQ(text, u"\\A\\B\\*.*");
    // The string starts with a letter to show that BuildDisplayName appends and does not replace.
    // B, two levels down, adds two spaces and no name; the root adds nothing.
    std::u16string display(1, u'x');
    b.BuildDisplayName(display);
    EXPECT_EQ(display, u"x  ");
    display.clear();
    root.BuildDisplayName(display);
    EXPECT_EQ(display, u"");

    EXPECT_EQ(a.FindFolder(u"b"), &b) << "folders are found without regard to case";
    EXPECT_EQ(a.FindFolder(u"p.jpg"), nullptr) << "a picture is no folder";

    EXPECT_EQ(GetFolderOfPath(u"\\A\\p.jpg"), u"\\A");
    EXPECT_EQ(GetFolderOfPath(u"\\p.jpg"), u"") << "a picture in the root leaves no folder";
    EXPECT_EQ(GetFolderOfPath(u"p.jpg"), u"");
}

TEST(ImageTreeTest, EnteringAFolderKeepsOnlyItsCopyAndScansTheFilesTheNamesStandFor)
{
    testsupport::TestFolder device;
    fs::create_directories(device.Path() / "Photos" / "Old");
    fs::create_directories(device.Path() / "Other");
    // The lone byte E9 is not valid UTF-8, so the shown name gets U+FFFD in its place. The file
    // cannot be found by that shown name, which is why the node must keep the name from the disk
    // as well.
    const std::string odd = "caf\xE9.bmp";
    testsupport::WriteFileBytes(device.Path() / "Photos" / odd,
                                imaging::testing::Bmp24(imaging::testing::QuadrantPattern(8, 8)));
    // Three bytes that are no picture: the scan still takes the file, because it goes by the name,
    // and only loading its preview fails.
    testsupport::WriteFileBytes(device.Path() / "Photos" / "a.jpg", {1, 2, 3});

    ImageTreeNode root;
    root.SetPathPart(u"\\");
    root.SetIsFolder(true);
    root.SetHostFolder(device.Path());
    root.ScanFolder();
    ASSERT_EQ(Names(root), (std::vector<std::u16string>{u"Other", u"Photos"}));
    // Photos is child 1 because folders ascend. From here on the returned pointer stands for it,
    // as the root's list has been cut down to that one folder.
    ImageTreeNode* photos = root.KeepOnlyCopyOf(*root.Children()[1]);
    EXPECT_EQ(Names(root), std::vector<std::u16string>{u"Photos"});
    photos->ScanFolder();
    // The folder comes first, then the pictures descending, so the name with c stands before the
    // one with a.
    ASSERT_EQ(Names(*photos), (std::vector<std::u16string>{u"Old", u"caf\uFFFD.bmp", u"a.jpg"}));
    EXPECT_EQ(photos->GetImageCount(), 2);
    const ImageTreeNode& picture = *photos->Children()[1];
    EXPECT_EQ(picture.HostPath(), device.Path() / "Photos" / odd) << "the name as the disk has it";

    const DisplayInfo display;
    // The box has the pattern's own size of 8 x 8, so pixel (0, 0) of the preview is the red
    // corner of the pattern without any scaling.
    photos->Children()[1]->LoadThumbnail(display, {8, 8});
    ASSERT_NE(picture.GetThumbnail(), nullptr);
    EXPECT_EQ(picture.GetThumbnail()->GetColour(0, 0), (gdi::Colour{255, 0, 0}))
        << "the preview of a file whose name cannot be shown";
    photos->Children()[2]->LoadThumbnail(display, {8, 8});
    const gdi::Dib* white = photos->Children()[2]->GetThumbnail();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->GetColour(3, 3), gdi::White) << "a file that cannot be read: the white box";
}

// ---- Drawing decoded pictures ----

class PictureDrawingTest : public ::testing::Test {
protected:
    // A quadrant pattern of the size, loaded within the box.
    CVOImage Loaded(gdi::Size size, gdi::Size box)
    {
        // Each call writes over the same p.bmp, so the file left in the folder is that of the last
        // call; a test may load it once more.
        const fs::path file = folder.Path() / "p.bmp";
        testsupport::WriteFileBytes(file, imaging::testing::Bmp24(imaging::testing::QuadrantPattern(
                                              size.width, size.height)));
        CVOImage picture;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns one.
        EXPECT_EQ(picture.Load(DisplayInfo{}, file, box), imaging::DecodeStatus::Decoded);
        return picture;
    }
    testsupport::TestFolder folder;
};

// The zoom is the smaller whole quotient of the two sides. For 20 x 10 in 64 x 48 that is min(3,
// 4) = 3, giving 60 x 30 at left (64 - 60) / 2 = 2 and top (48 - 30) / 2 = 9. For 10 x 10 in 31 x
// 20 it is 2, and the odd margin of 11 rounds down to a left of 5.
TEST_F(PictureDrawingTest, DrawFitCentresThePictureAtTheLargestWholeZoomOnAWhiteBox)
{
    constexpr gdi::Colour kGrey{255, 0, 255}; // exact at 16 bits per pixel
    const gdi::Colour red{255, 0, 0};
    const gdi::Colour white = gdi::White;
    const struct {
        gdi::Size picture;
        gdi::Size box;
        gdi::Rect drawn; // where the picture lands
        bool whiteBox;
    } cases[] = {
        {{64, 48}, {64, 48}, {0, 0, 64, 48}, false}, // fills the box: 1:1, nothing painted
        {{20, 10}, {64, 48}, {2, 9, 62, 39}, true},  // zoom 3
        {{64, 40}, {64, 48}, {0, 4, 64, 44}, true},  // 1:1, centred down
        {{10, 10}, {31, 20}, {5, 0, 25, 20}, true},  // zoom 2, height decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height);
        CVOImage picture = Loaded(c.picture, c.box);
        // The target is 10 pixels larger than the box each way and filled with a colour that the
        // picture, box and outline do not use, so a stray pixel beyond the box would show.
        auto target = gdi::Dib::Create(c.box.width + 10, c.box.height + 10, 16);
        gdi::Painter painter(*target);
        painter.FillRect(painter.Bounds(), kGrey);
        picture.DrawFit(painter);
        EXPECT_EQ(target->GetColour(c.drawn.left, c.drawn.top), red);
        // Right and bottom are exclusive, so the last pixel of the picture is one less each way.
        EXPECT_EQ(target->GetColour(c.drawn.right - 1, c.drawn.bottom - 1), white)
            << "the picture's white corner";
        // The pixel left of the picture belongs to the white of the box only when the margin is at
        // least 2; with a margin of 1 it would be the outline in column 0.
        if (c.drawn.left > 1) {
            EXPECT_EQ(target->GetColour(c.drawn.left - 1, c.drawn.top + 1), white) << "the box";
        }
        // With no white box the picture itself starts at (0, 0), so its red corner is there in
        // place of the outline.
        EXPECT_EQ(target->GetColour(0, 0), c.whiteBox ? gdi::Black : red) << "the box's outline";
        EXPECT_EQ(target->GetColour(c.box.width, c.box.height), kGrey) << "nothing beyond the box";
    }
}

// After the second load the 20 x 10 picture is halved to 10 x 5. Had the old 64 x 48 box still
// counted, DrawFit would have zoomed it by 6 to 60 x 30 at (2, 9) and covered pixel (10, 10),
// which must stay black.
TEST_F(PictureDrawingTest, TheBoxOfEachLoadStaysWithItsPicture)
{
    CVOImage picture = Loaded({20, 10}, {64, 48});
    EXPECT_EQ(picture.Box(), (gdi::Size{64, 48}));
    // The same object loaded again for a smaller box: decoded and fitted within that one.
    const fs::path file = folder.Path() / "p.bmp";
    ASSERT_EQ(picture.Load(DisplayInfo{}, file, {10, 10}), imaging::DecodeStatus::Decoded);
    EXPECT_EQ(picture.GetWidth(), 10);
    EXPECT_EQ(picture.GetHeight(), 5);
    auto target = gdi::Dib::Create(20, 20, 16);
    gdi::Painter painter(*target);
    painter.FillRect(painter.Bounds(), gdi::Black);
    picture.DrawFit(painter);
    EXPECT_EQ(target->GetColour(10, 10), gdi::Black) << "drawn within the 10 x 10 box only";

    CVOImage never;
    EXPECT_EQ(never.Box(), (gdi::Size{0, 0})) << "no box the size of the world by default";
    never.DrawFit(painter);
    EXPECT_EQ(target->GetColour(0, 0), gdi::Black) << "an empty box draws nothing";
}

// A width and height of -1 ask for the natural size. 4 x 2 at (3, 5) covers columns 3 to 6 and
// rows 5 to 6, so (6, 6) is its last pixel and (7, 6) the first one outside.
TEST_F(PictureDrawingTest, DrawAtPlacesThePictureAtNaturalSizeOrStretched)
{
    const CVOImage picture = Loaded({4, 2}, {64, 48});
    auto target = gdi::Dib::Create(20, 20, 16);
    gdi::Painter painter(*target);
    painter.FillRect(painter.Bounds(), gdi::Black);
    EXPECT_EQ(picture.DrawAt(painter, 3, 5, -1, -1), 1);
    EXPECT_EQ(target->GetColour(3, 5), (gdi::Colour{255, 0, 0}));
    EXPECT_EQ(target->GetColour(6, 6), gdi::White);
    EXPECT_EQ(target->GetColour(7, 6), gdi::Black) << "4 x 2 at natural size";
    painter.FillRect(painter.Bounds(), gdi::Black);
    picture.DrawAt(painter, 0, 0, 8, 4);
    // At 8 x 4 each source pixel covers 2 x 2, so (1, 1) still shows the red first pixel.
    EXPECT_EQ(target->GetColour(1, 1), (gdi::Colour{255, 0, 0}));
    EXPECT_EQ(target->GetColour(7, 3), gdi::White);
    EXPECT_EQ(target->GetColour(8, 4), gdi::Black) << "stretched to 8 x 4";
    // The result is 1 with a picture and without one, so a caller cannot tell from it whether
    // anything was drawn.
    EXPECT_EQ(CVOImage().DrawAt(painter, 0, 0, -1, -1), 1) << "nothing to draw";
}

// Both files written here end in .jpg and yet give different statuses: the status comes from the
// content and not from the name. A folder given as the file counts as one that cannot be opened.
TEST_F(PictureDrawingTest, AFileThatCannotBeUsedLeavesNoPictureAndSaysWhy)
{
    const fs::path bad = folder.Path() / "bad.jpg";
    testsupport::WriteFileBytes(bad, {0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
    const fs::path text = folder.Path() / "text.jpg";
    testsupport::WriteFileBytes(text, {'h', 'e', 'l', 'l', 'o'});
    const struct {
        fs::path file;
        imaging::DecodeStatus status;
    } cases[] = {
        {folder.Path() / "missing.jpg", imaging::DecodeStatus::CannotOpen},
        {folder.Path(), imaging::DecodeStatus::CannotOpen},
        {bad, imaging::DecodeStatus::Damaged},
        {text, imaging::DecodeStatus::NotAPicture},
    };
    // Starting from a loaded picture makes the first failing load prove that the old picture is
    // dropped and not kept.
    CVOImage picture = Loaded({8, 8}, {8, 8});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(picture.Load(DisplayInfo{}, c.file, {64, 48}), c.status);
        EXPECT_FALSE(picture.HasPicture()) << "the picture before is gone too";
        EXPECT_EQ(picture.GetWidth(), 0);
        EXPECT_TRUE(PictureLoadMessage(c.status).has_value());
    }
    // Success is the one status here without a message, so having a message is the same as having
    // failed.
    EXPECT_FALSE(PictureLoadMessage(imaging::DecodeStatus::Decoded).has_value());
}

// A picture that fits is centred across but stays at the top: 100 wide in 240 gives a left of (240
// - 100) / 2 = 70. One that is too large keeps its proportions and goes to the corner: 240 x 536
// is halved to 120 x 268 at left 0, not centred.
TEST(ReducedPictureTest, FitsAtNaturalSizeCentredAtTheTopElseShrinksToTheCorner)
{
    const struct {
        gdi::Size picture;
        gdi::Size note;
        gdi::Rect at;
    } cases[] = {
        {{100, 50}, {240, 268}, {70, 0, 170, 50}},
        {{240, 268}, {240, 268}, {0, 0, 240, 268}},
        {{480, 268}, {240, 268}, {0, 0, 240, 134}},
        {{240, 536}, {240, 268}, {0, 0, 120, 268}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReducedPicturePlacement(c.picture, c.note), c.at);
}

// ---- Pages of previews ----

TEST(PreviewPagingTest, NinePicturesShowWithoutABarAndTenScrollByARow)
{
    // The maximum counts rows, not pictures. Ten to twelve pictures make four rows, of which three
    // show, so there is one step; the thirteenth starts a fifth row. No value means no bar, which
    // differs from a maximum of 0.
    EXPECT_EQ(PreviewScrollMaximum(0), std::nullopt);
    EXPECT_EQ(PreviewScrollMaximum(9), std::nullopt);
    EXPECT_EQ(PreviewScrollMaximum(10), 1);
    EXPECT_EQ(PreviewScrollMaximum(12), 1);
    EXPECT_EQ(PreviewScrollMaximum(13), 2);
    // Position 1 of ten pictures: pictures 3 to 9 in previews 0 to 6.
    std::vector<int> shown;
    // The second argument is the index of the first picture shown: scroll position 1 times three
    // to a row.
    for (int picture = 0; picture < 10; ++picture)
        if (auto slot = PreviewSlot(picture, 3))
            shown.push_back(*slot);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Picture 2 lies before the page, and picture 12 would need preview 9, one past the last.
    EXPECT_EQ(PreviewSlot(2, 3), std::nullopt);
    EXPECT_EQ(PreviewSlot(12, 3), std::nullopt);
}

// All cases run with a maximum of 4, and a page is three rows: PageUp goes from 4 to 1, but from 2
// it stops at 0. The thumb codes take the reported position, held to the maximum, so 9 becomes 4.
// EndScroll leaves the position alone.
TEST(PreviewPagingTest, ScrollRequestsStayWithinTheRows)
{
    using C = ui::ScrollCode;
    const struct {
        C code;
        int p;
        int reported;
        int expected;
    } cases[] = {
        {C::LineUp, 0, 0, 0},        {C::LineUp, 2, 0, 1},    {C::LineDown, 4, 0, 4},
        {C::LineDown, 1, 0, 2},      {C::PageUp, 2, 0, 0},    {C::PageUp, 4, 0, 1},
        {C::PageDown, 4, 0, 4},      {C::PageDown, 0, 0, 3},  {C::PageDown, 3, 0, 4},
        {C::Top, 3, 0, 0},           {C::Bottom, 0, 0, 4},    {C::ThumbTrack, 0, 2, 2},
        {C::ThumbPosition, 0, 9, 4}, {C::EndScroll, 3, 0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewScrollPosition(c.code, c.p, 4, c.reported), c.expected)
            << static_cast<int>(c.code) << " from " << c.p;
}

} // namespace
