/*
 * Checks how character art becomes pixels, how bad art is refused, how the tables answer by id,
 * and how menu labels are cleaned. The tables outlive a single test, so the tests that use them
 * call Clear before registering anything.
 */
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

const PictureArt kArrow{{{'.', {255, 255, 255}}, {'#', {0, 0, 255}}, {'r', {255, 0, 0}}},
                        {"r..", "##.", "..#"}};

TEST(ResourcesTest, PictureArtBecomesABottomUpPicture)
{
    PictureOrError parsed = ParsePictureArt(kArrow);
    ASSERT_TRUE(parsed.picture) << parsed.error;
    const gdi::Dib& p = *parsed.picture;
    ASSERT_EQ(p.Width(), 3);
    ASSERT_EQ(p.Height(), 3);
    ASSERT_EQ(p.BitsPerPixel(), 24);
    // Three pixels take 9 bytes, and rows are padded to a multiple of four, which gives 12.
    EXPECT_EQ(p.Stride(), 12);
    // The art's first row is the last row in memory; pixels are blue, green, red.
    const std::uint8_t* top = p.Bits() + 2 * p.Stride();
    EXPECT_EQ((std::vector<int>{top[0], top[1], top[2]}), (std::vector<int>{0, 0, 255}));
    const std::uint8_t* bottom = p.Bits();
    // Byte 6 starts the third pixel of the art's last row, the blue '#', stored as 255, 0, 0.
    EXPECT_EQ((std::vector<int>{bottom[6], bottom[7], bottom[8]}), (std::vector<int>{255, 0, 0}));
}

TEST(ResourcesTest, ArtThatIsNotAPictureIsRefusedWithItsReason)
{
    PictureArt ragged = kArrow;
    // Row 1 has two characters where row 0 set the width to three.
    ragged.rows = {"r..", "#.", "..#"};
    EXPECT_NE(ParsePictureArt(ragged).error.find("row 1"), std::string::npos);
    PictureArt unknown = kArrow;
    unknown.rows = {"r..", "#x.", "..#"};
    EXPECT_NE(ParsePictureArt(unknown).error.find("'x'"), std::string::npos);
    EXPECT_FALSE(ParsePictureArt(PictureArt{}).picture);
    Resources::Clear();
    EXPECT_FALSE(Resources::AddPicture(7, unknown));
    // The refused art must not leave an entry behind.
    EXPECT_EQ(Resources::FindPicture(7), nullptr);
}

TEST(ResourcesTest, TablesAnswerByIdAndMenusAreCopiedOut)
{
    Resources::Clear();
    Resources::AddString(50200, "1 Second");
    Resources::AddMenu(
        235,
        Menu().AddCommand(1009, "OK").AddPopup("Menu", Menu().AddCommand(1010, "Jexto Again")));
    EXPECT_EQ(Resources::LoadString(50200), "1 Second");
    EXPECT_EQ(Resources::LoadString(50201), "");
    EXPECT_FALSE(Resources::FindString(50201));
    ASSERT_NE(Resources::FindMenu(235), nullptr);
    Menu copy = *Resources::FindMenu(235);
    // Item 1 is the pop-up, so this edit reaches a nested menu and shows that copying a menu
    // copies its submenus too.
    copy.Item(1).submenu.SetItem(0, "Changed", 1);
    EXPECT_EQ(Resources::FindMenu(235)->Item(1).submenu.Item(0).text, "Jexto Again");
    // The command sits in the submenu, so the search has to descend into it.
    EXPECT_EQ(copy.FindCommand(1)->text, "Changed");
    Resources::Clear();
}

TEST(MenuTest, LabelsDropAccessMarks)
{
    EXPECT_EQ(MenuLabel("&Send Note"), "Send Note");
    EXPECT_EQ(MenuLabel("Import  &Photo"), "Import  Photo");
    // A doubled mark stands for one literal '&'; a single one vanishes, even at the end of the
    // text.
    EXPECT_EQ(MenuLabel("Fish && Chips"), "Fish & Chips");
    EXPECT_EQ(MenuLabel("trailing&"), "trailing");
    EXPECT_EQ(MenuLabel("     "), "     ");
}

} // namespace
} // namespace ui
