#include "platform/ui/PixelCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/Painter.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

std::unique_ptr<gdi::Dib> Buffer(int width, int height, gdi::Colour fill)
{
    auto buffer = std::make_unique<gdi::Dib>(*gdi::Dib::Create(width, height, 16));
    gdi::Painter(*buffer).FillRect({0, 0, width, height}, fill);
    return buffer;
}

void Fill(gdi::Dib& buffer, const gdi::Rect& box, gdi::Colour colour)
{
    gdi::Painter(buffer).FillRect(box, colour);
}

// A scrolled view that shows a buffer through a cache, as the note canvas does.
class BufferView : public ScrollView {
public:
    void OnDraw(Painter& painter) override
    {
        if (!buffer)
            return;
        const gdi::Rect part =
            painter.ClipBox().Intersect({0, 0, buffer->Width(), buffer->Height()});
        if (!part.IsEmpty())
            painter.DrawPixels(*buffer, part, part.TopLeft(), cache);
    }
    void Show(std::unique_ptr<gdi::Dib> shown, gdi::Size size)
    {
        buffer = std::move(shown);
        SetScrollSizes(size);
    }
    std::unique_ptr<gdi::Dib> buffer;
    PixelCache cache;
};

constexpr gdi::Colour kRed{255, 0, 0};
constexpr gdi::Colour kBlue{0, 0, 255};
constexpr gdi::Colour kGreen{0, 255, 0};
constexpr gdi::Colour kWhite{255, 255, 255};

class PixelCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenProfile({480, 640, 192});
        ASSERT_TRUE(frame.Create(nullptr, "Pixels"));
        frame.Show(true);
        view = static_cast<BufferView*>(frame.SwapToView(std::make_unique<BufferView>()));
        ASSERT_NE(view, nullptr);
        testing::Flush();
    }

    // What the screen shows at a point of the buffer, with the view's scroll position.
    gdi::Colour Shown(gdi::Point bufferPoint)
    {
        const gdi::Point scroll = view->GetScrollPosition();
        return testing::ScreenPixel(
            view->ClientToScreen({bufferPoint.x - scroll.x, bufferPoint.y - scroll.y}));
    }

    FrameWindow frame;
    BufferView* view = nullptr;
};

TEST_F(PixelCacheTest, EveryPaintShowsThePixelsAsTheyAreThen)
{
    const gdi::Size client = view->ClientSize();
    ASSERT_GT(client.height, 100);
    const int height = client.height * 2; // taller than the view: it scrolls
    view->Show(Buffer(client.width, height, kRed), {client.width, height});
    testing::Flush();
    EXPECT_EQ(Shown({20, 20}), kRed);

    // Pixels changed without a word: a repaint of a box round them shows them, and them only.
    Fill(*view->buffer, {10, 10, 30, 30}, kBlue);
    view->Invalidate({5, 5, 40, 40});
    testing::Flush();
    EXPECT_EQ(Shown({20, 20}), kBlue);
    EXPECT_EQ(Shown({35, 35}), kRed);

    // A change beyond the part on the screen shows once the view scrolls to it.
    Fill(*view->buffer, {50, height - 40, 70, height - 20}, kGreen);
    Fill(*view->buffer, {10, 10, 30, 30}, kWhite);
    view->ScrollToPosition({0, height - client.height});
    testing::Flush();
    EXPECT_EQ(Shown({60, height - 30}), kGreen);
    EXPECT_EQ(Shown({80, height - 30}), kRed);
    view->ScrollToPosition({0, 0});
    testing::Flush();
    EXPECT_EQ(Shown({20, 20}), kWhite) << "the change made while that part was off the screen";

    // Another buffer of another size.
    view->Show(Buffer(client.width / 2, client.height / 2, kGreen), {});
    testing::Flush();
    EXPECT_EQ(Shown({20, 20}), kGreen);
    EXPECT_EQ(Shown({client.width / 2 - 1, client.height / 2 - 1}), kGreen);
}

} // namespace
} // namespace ui
