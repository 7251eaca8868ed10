#include "platform/ui/Stylus.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace ui {
namespace {

// Collects a stroke the way the ink code does: each move's recorded points, then the move itself.
class InkView : public ScrollView {
public:
    void OnPenDown(gdi::Point p) override
    {
        CapturePen();
        stroke = {p};
    }
    void OnPenMove(gdi::Point p) override
    {
        ++moves;
        gdi::Point points[kStylusBatch];
        int n = ReadStylusPoints(points, kStylusBatch);
        for (int i = 0; i < n; ++i)
            stroke.push_back(ScreenToClient({points[i].x / 4, points[i].y / 4}));
        stroke.push_back(p);
    }
    void OnPenUp(gdi::Point) override
    {
        ReleasePen();
        ended = true;
    }
    std::vector<gdi::Point> stroke;
    int moves = 0;
    bool ended = false;
};

TEST(StylusTest, AFastStrokeLosesNoPoint)
{
    SetScreenProfile({480, 640, 192});
    FrameWindow frame;
    ASSERT_TRUE(frame.Create(nullptr, "Ink"));
    frame.Show(true);
    auto* view = static_cast<InkView*>(frame.SwapToView(std::make_unique<InkView>()));
    ASSERT_NE(view, nullptr);
    testing::Flush();
    gdi::Point origin = view->ClientToScreen({0, 0});

    Display* display = gdk_x11_get_default_xdisplay();
    XTestFakeMotionEvent(display, -1, origin.x + 10, origin.y + 10, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    testing::Flush();
    // A burst of positions that arrive before the program looks at any of them.
    std::vector<gdi::Point> expected = {{10, 10}};
    for (int i = 1; i <= 300; ++i) {
        gdi::Point p{10 + i, 10 + (i * 7) % 200};
        expected.push_back(p);
        XTestFakeMotionEvent(display, -1, origin.x + p.x, origin.y + p.y, CurrentTime);
    }
    XFlush(display);
    testing::Flush();
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(testing::RunUntil([&] { return view->ended; }));
    EXPECT_EQ(view->stroke, expected);
    EXPECT_LT(view->moves, 300) << "positions arrive in batches, not one move each";
}

} // namespace
} // namespace ui
