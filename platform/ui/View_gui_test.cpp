#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"

namespace ui {
namespace {

class CountingView : public ScrollView {
public:
    void OnDraw(Painter&) override { ++paints; }
    int paints = 0;
};

TEST(ScrollViewTest, AScrolledViewIsNotRepaintedAtEveryFrameWhileThePenMovesOverIt)
{
    SetScreenProfile({480, 640, 192});
    FrameWindow frame;
    ASSERT_TRUE(frame.Create(nullptr, "Scroll"));
    frame.Show(true);
    auto* view = static_cast<CountingView*>(frame.SwapToView(std::make_unique<CountingView>()));
    ASSERT_NE(view, nullptr);
    const gdi::Size client = view->ClientSize();
    view->SetScrollSizes({client.width * 2, client.height * 2});
    testing::Flush();

    // The view draws nothing in answer to the pen: every paint is one the toolkit asked for, each
    // one a repaint of the view (a large note's whole drawing) that the ink would wait behind.
    const gdi::Point origin = view->ClientToScreen({0, 0});
    testing::PenDown({origin.x + 40, origin.y + 40});
    view->paints = 0;
    for (int i = 1; i <= 10; ++i)
        testing::PenMove({origin.x + 40 + 10 * i, origin.y + 40});
    testing::PenUp();
    // The scroll bars may show at once; fading them in and out would repaint at every frame.
    EXPECT_LE(view->paints, 2);
}

} // namespace
} // namespace ui
