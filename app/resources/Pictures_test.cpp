// The pictures show what the tips and the icon page say they show: the Delete button the list's
// waste bin (the "trashcan icon"), the alarm buttons the list's alarm clock (the "clock icon"),
// the set one with a red mark, a recording a picture of its own, and the swap-view button a folder.
#include "app/resources/Resources.h"

#include "app/core/NoteButtonCaptions.h"
#include "app/resources/ResourceIds.h"

#include "platform/gdi/Dib.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// What a picture draws: each pixel's colour, or none where it shows its background (the colour of
// its top-left corner).
struct Drawing {
    int width = 0;
    std::vector<std::optional<gdi::Colour>> pixels;
};

Drawing DrawingOf(int id)
{
    const gdi::Dib* picture = ui::Resources::FindPicture(id);
    EXPECT_NE(picture, nullptr) << id;
    Drawing drawing;
    if (!picture)
        return drawing;
    drawing.width = picture->Width();
    const gdi::Colour background = picture->GetColour(0, 0);
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x) {
            const gdi::Colour colour = picture->GetColour(x, y);
            drawing.pixels.push_back(colour == background ? std::nullopt
                                                          : std::optional<gdi::Colour>(colour));
        }
    return drawing;
}

bool IsRed(const std::optional<gdi::Colour>& c)
{
    return c && c->red > 150 && c->green < 60 && c->blue < 60;
}

// Drawn pixels that touch (left, right, above, below) make one shape.
int ShapeCount(const Drawing& drawing)
{
    const int height = drawing.width ? static_cast<int>(drawing.pixels.size()) / drawing.width : 0;
    std::vector<bool> seen(drawing.pixels.size(), false);
    int shapes = 0;
    for (int start = 0; start < static_cast<int>(drawing.pixels.size()); ++start) {
        if (seen[static_cast<size_t>(start)] || !drawing.pixels[static_cast<size_t>(start)])
            continue;
        ++shapes;
        std::vector<int> open{start};
        seen[static_cast<size_t>(start)] = true;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            const int x = at % drawing.width, y = at / drawing.width;
            const int next[][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= drawing.width || ny >= height)
                    continue;
                const auto index = static_cast<size_t>(ny * drawing.width + nx);
                if (!seen[index] && drawing.pixels[index]) {
                    seen[index] = true;
                    open.push_back(static_cast<int>(index));
                }
            }
        }
    }
    return shapes;
}

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterJextoResources(); }
    void TearDown() override { ui::Resources::Clear(); }
};

TEST_F(PicturesTest, TheToolBarShowsTheListsWasteBinAndAlarmClock)
{
    const struct {
        int toolBar;
        int list;
    } same[] = {{IDB_DELETE, kPictureDelete},
                {IDB_NO_ALARM, kPictureNoAlarm},
                {IDB_NO_ALARM, kPictureAlarm}};
    for (const auto& pair : same) {
        SCOPED_TRACE(pair.toolBar);
        // What the tool bar's picture draws on the bar's colour, the list's draws on its white.
        const gdi::Dib* toolBar = ui::Resources::FindPicture(pair.toolBar);
        const gdi::Dib* list = ui::Resources::FindPicture(pair.list);
        ASSERT_TRUE(toolBar && list);
        ASSERT_EQ(toolBar->Width(), list->Width());
        ASSERT_EQ(toolBar->Height(), list->Height());
        const gdi::Colour bar = toolBar->GetColour(0, 0);
        for (int y = 0; y < toolBar->Height(); ++y)
            for (int x = 0; x < toolBar->Width(); ++x) {
                const gdi::Colour drawn = toolBar->GetColour(x, y);
                EXPECT_EQ(list->GetColour(x, y), drawn == bar ? gdi::White : drawn)
                    << x << "," << y;
            }
    }
}

TEST_F(PicturesTest, TheAlarmSetPictureIsTheSameClockWithARedMark)
{
    const Drawing set = DrawingOf(IDB_ALARM_SET);
    const Drawing plain = DrawingOf(IDB_NO_ALARM);
    ASSERT_EQ(set.pixels.size(), plain.pixels.size());
    int red = 0;
    for (size_t i = 0; i < set.pixels.size(); ++i) {
        EXPECT_EQ(set.pixels[i].has_value(), plain.pixels[i].has_value()) << "pixel " << i;
        red += IsRed(set.pixels[i]) && !IsRed(plain.pixels[i]);
    }
    EXPECT_GE(red, 8);
}

TEST_F(PicturesTest, ARecordingIsNotAnotherMicrophoneAndTheSwapViewFolderIsOneShape)
{
    const Drawing record = DrawingOf(IDB_NO_VOICE);
    const Drawing replay = DrawingOf(IDB_HAS_VOICE);
    ASSERT_EQ(record.pixels.size(), replay.pixels.size());
    int drawn = 0, differ = 0;
    for (size_t i = 0; i < record.pixels.size(); ++i) {
        drawn += replay.pixels[i].has_value();
        differ += record.pixels[i].has_value() != replay.pixels[i].has_value();
    }
    EXPECT_GT(differ, drawn / 2) << "the two pictures have other shapes";
    EXPECT_EQ(ShapeCount(DrawingOf(IDB_SWAP_VIEW)), 1);
}

} // namespace
