#include "platform/ui/PopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"

namespace ui {
namespace {

// Owns pop-ups of colour swatches, drawn as pictures 36 pixels square.
class SwatchFrame : public FrameWindow {
public:
    // Records each request, so a test can count how often items are measured.
    std::optional<gdi::Size> OnMeasureMenuItem(const MenuItem& item) override
    {
        measured.push_back(item.data);
        return gdi::Size{36, 36};
    }
    bool OnDrawMenuItem(Painter& painter, const MenuItem& item, const gdi::Rect& rect,
                        bool selected) override
    {
        drawn.push_back(item.data);
        // The item's data becomes the red value; the ids used here stay below 256, so the cast
        // loses nothing.
        painter.FillRect(rect, gdi::Colour{static_cast<unsigned char>(item.data), 0, 0});
        if (selected)
            painter.DrawFocusRect(rect);
        // True tells the panel that the row is finished, so it does not look for a picture
        // resource.
        return true;
    }
    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return true;
    }
    std::vector<std::uint32_t> measured, drawn;
    std::vector<int> commands;
};

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenProfile({480, 640, 192});
        ASSERT_TRUE(frame.Create(nullptr, "Pop-ups"));
        frame.Show(true);
        testing::Flush();
    }
    void TearDown() override { testing::Flush(); }
    SwatchFrame frame;
};

TEST_F(PopupMenuTest, PicturesAreMeasuredAndDrawnByTheOwnerAndTheTapChooses)
{
    Menu colours;
    // The ids are out of order, so a choice by position cannot pass for a choice by id: index 2 is
    // 145.
    const int ids[] = {130, 144, 145, 146, 147, 151, 150, 149};
    for (int id : ids)
        colours.AddPicture(id, static_cast<std::uint32_t>(id));
    std::vector<gdi::Rect> rects;
    testing::Script script;
    script.When([] { return !OpenPopupItemRects().empty(); },
                [&] {
                    rects = OpenPopupItemRects();
                    testing::Tap(testing::Centre(rects[2]));
                });
    script.Start();
    int chosen =
        TrackPopupMenu(colours, {156, 544}, HorizontalAlign::Left, VerticalAlign::Bottom, frame);
    EXPECT_EQ(chosen, 145);
    EXPECT_EQ(frame.commands, (std::vector<int>{145}));
    ASSERT_EQ(rects.size(), 8u);
    // Eight 36-pixel items and the border make 290, which fits above 544 without scrolling; the
    // last item ends one border pixel above the point.
    EXPECT_EQ(rects.back().bottom, 544 - 1) << "opens upwards from the point";
    EXPECT_EQ(rects.front().left, 156 + 1);
    EXPECT_EQ(rects.front().GetSize(), (gdi::Size{36, 36}));
    // Each item is measured exactly once per opening, whereas the number of repaints is not fixed,
    // so drawn is only checked for being non-empty.
    EXPECT_EQ(frame.measured.size(), 8u);
    EXPECT_FALSE(frame.drawn.empty());
}

TEST_F(PopupMenuTest, PicturesTheOwnerDoesNotDrawShowTheirResource)
{
    std::vector<std::string> rows(20, std::string(20, 'g'));
    PictureArt art{{{'g', {0, 206, 0}}}, {}};
    for (auto& r : rows)
        art.rows.push_back(r);
    ASSERT_TRUE(Resources::AddPicture(900, art));
    // A plain frame, not the fixture's SwatchFrame, whose overrides would size and draw the items
    // before the resource was used.
    FrameWindow plain;
    ASSERT_TRUE(plain.Create(nullptr, "Plain"));
    plain.Show(true);
    Menu pens;
    // Both items show picture 900 and differ only in command, so the result proves which row was
    // tapped.
    pens.AddPicture(154, 900).AddPicture(166, 900);
    std::vector<gdi::Rect> rects;
    testing::Script script;
    script.When([] { return !OpenPopupItemRects().empty(); },
                [&] {
                    rects = OpenPopupItemRects();
                    testing::Tap(testing::Centre(rects[1]));
                });
    script.Start();
    EXPECT_EQ(TrackPopupMenu(pens, {100, 300}, HorizontalAlign::Left, VerticalAlign::Top, plain),
              166);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_GE(rects[0].Width(), 20);
    EXPECT_GE(rects[0].Height(), 20);
    // The picture was added through a static call and is not tied to this test's objects, so it is
    // removed here.
    Resources::Clear();
}

TEST_F(PopupMenuTest, ATapOutsideDismissesWithoutACommand)
{
    Menu menu;
    menu.AddCommand(50000, "No Alarm").AddCommand(50027, "Custom...");
    testing::Script script;
    // The menu is centred on x 240, so it would have to be about 460 wide to reach x 10; the tap
    // lands outside it.
    script.When([] { return !OpenPopupItemRects().empty(); }, [] { testing::Tap({10, 100}); });
    script.Start();
    EXPECT_EQ(
        TrackPopupMenu(menu, {240, 400}, HorizontalAlign::Center, VerticalAlign::Bottom, frame), 0);
    EXPECT_TRUE(frame.commands.empty());
    EXPECT_TRUE(OpenPopupItemRects().empty());
}

TEST_F(PopupMenuTest, AMenuTallerThanTheScreenScrolls)
{
    Menu alarms;
    for (int i = 0; i < 28; ++i)
        alarms.AddCommand(50000 + i, i + 1 < 10 ? std::to_string(i + 1) + " Min"
                                                : std::to_string(i) + " Hours");
    std::vector<gdi::Rect> before, after;
    testing::Script script;
    script.When([] { return !OpenPopupItemRects().empty(); },
                [&] {
                    before = OpenPopupItemRects();
                    // The strip below the last item in sight scrolls on.
                    gdi::Rect lastSeen;
                    for (const gdi::Rect& r : before)
                        if (!r.IsEmpty())
                            lastSeen = r;
                    // The menu holds whole items only: the strip lies right below the last.
                    for (int i = 0; i < 28 && OpenPopupItemRects()[27].IsEmpty(); ++i)
                        testing::Tap({lastSeen.left + 20, lastSeen.bottom + 4});
                    after = OpenPopupItemRects();
                    testing::Tap(testing::Centre(after[27]));
                });
    script.Start();
    EXPECT_EQ(
        TrackPopupMenu(alarms, {156, 544}, HorizontalAlign::Left, VerticalAlign::Bottom, frame),
        50027);
    ASSERT_EQ(before.size(), 28u);
    EXPECT_TRUE(before[27].IsEmpty()) << "the last item starts out of sight";
    EXPECT_FALSE(before[0].IsEmpty());
    EXPECT_TRUE(after[0].IsEmpty());
    EXPECT_FALSE(after[27].IsEmpty());
    EXPECT_GE(before[0].top, 0);
}

} // namespace
} // namespace ui
