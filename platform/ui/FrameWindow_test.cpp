/*
 * Runs a real frame on a test screen and checks views, commands, bars, soft keys and scrolling by
 * what they leave behind. The test views, document and frame write a line to a shared log whenever
 * the framework calls them, so comparing the log checks both which calls came and their order. The
 * fixture points the log at its own vector for the length of one test. Input goes in as taps at
 * screen positions, and RunUntil then waits for the effect.
 */
#include "platform/ui/FrameWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/Painter.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

using testing::RunUntil;

// The command numbers differ by who answers them: the frame maps kNew and kLock, the view only
// kViewOnly, the document only kDocumentOnly, and kNobody is mapped nowhere, so it must fall
// through the whole route.
constexpr int kNew = 32774;
constexpr int kLock = 40003;
constexpr int kSend = 32837;
constexpr int kSwap = 40005;
constexpr int kViewOnly = 500;
constexpr int kDocumentOnly = 501;
constexpr int kNobody = 502;

// Null outside a test, when Log drops its lines; this lets a view be destroyed late without
// writing to a vector that has gone.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& line)
{
    if (g_log)
        g_log->push_back(line);
}

// Reports its initial update with the client size at that moment, which shows whether layout had
// already run, and reports its own destruction, which shows when a swap let go of it.
class NamedView : public ScrollView {
public:
    NamedView(std::string name, gdi::Colour colour) : m_name(std::move(name)), m_colour(colour)
    {
        MapCommand(kViewOnly, [this] { Log(m_name + " command"); });
    }
    ~NamedView() override { Log(m_name + " destroyed"); }
    void OnInitialUpdate() override
    {
        Log(m_name + " initial update " + std::to_string(ClientSize().width) + "x" +
            std::to_string(ClientSize().height));
    }
    void OnUpdate(View* sender, int hint, UpdateObject*) override
    {
        Log(m_name + " hint " + std::to_string(hint) + (sender ? " from a view" : ""));
    }
    void OnDraw(Painter& painter) override
    {
        painter.FillRect({0, 0, 2000, 2000}, m_colour);
        painter.DrawText(m_name, {10, 10, 400, 60}, TextAlign::Left, gdi::Colour{0, 0, 0}, 28);
    }

private:
    std::string m_name;
    gdi::Colour m_colour;
};

// Stands for a view whose window cannot be made; its destructor line proves that the refused view
// is not kept.
class FailingView : public View {
public:
    ~FailingView() override { Log("failing destroyed"); }
    bool Create(FrameWindow&) override { return false; }
};

class TestDocument : public Document {
public:
    TestDocument()
    {
        MapCommand(kDocumentOnly, [] { Log("document command"); });
    }
};

class TestFrame : public FrameWindow {
public:
    TestFrame()
    {
        MapCommand(kNew, [] { Log("frame New"); });
        MapCommand(kLock, [] { Log("frame Lock"); });
    }
    bool OnCreate() override
    {
        Log("OnCreate " + std::to_string(ClientSize().width) + "x" +
            std::to_string(ClientSize().height));
        return createSucceeds;
    }
    // Changes the item in the menu it is handed, so a test can see that the new text arrives in
    // the bar's own menu.
    void OnMenuPopup(Menu& menu, int position) override
    {
        Log("popup " + std::to_string(position) + " with " + std::to_string(menu.Count()) +
            " items");
        if (MenuItem* lock = menu.FindCommand(kLock))
            lock->text = "&Unlock";
    }
    // Set to false before Create to make the frame's set-up fail.
    bool createSucceeds = true;
};

// A square of one colour with a white vertical line in it, so that a picture is recognisable in a
// screenshot. For size 16 the line is column 8, rows 2 to 13, leaving two coloured rows at the top
// and bottom.
gdi::Dib Swatch(gdi::Colour colour, int size = 16)
{
    std::string row(static_cast<std::size_t>(size), 'x');
    PictureArt art{{{'x', colour}, {'.', {255, 255, 255}}}, {}};
    std::vector<std::string> rows(static_cast<std::size_t>(size), row);
    for (int i = 2; i < size - 2; ++i)
        rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(size / 2)] = '.';
    for (auto& r : rows)
        art.rows.push_back(r);
    return *ParsePictureArt(art).picture;
}

// The tests count on this shape: key 0 issues a command, key 1 opens three items (the separator
// counts), and the item at position 2 opens a sub-menu of two.
Menu NoteBar()
{
    return Menu()
        .AddCommand(kNew, "New")
        .AddPopup(
            "Menu",
            Menu()
                .AddCommand(kSend, "&Send Note")
                .AddSeparator()
                .AddPopup("&Note", Menu().AddCommand(kLock, "&Lock").AddCommand(32775, "C&opy")));
}

// The frame is declared last and so would be destroyed first, before the document it points to and
// the log its views write to.
class FrameWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log = &log;
        // The screen's size is set before a frame exists; the rectangles expected below all follow
        // from 480x640.
        SetScreenProfile({480, 640, 192});
    }
    void TearDown() override
    {
        // The log stays connected until the frame has gone and pending work is flushed, so lines
        // written on the way out still have a vector to go to.
        frame.reset();
        testing::Flush();
        g_log = nullptr;
    }
    void MakeFrame()
    {
        frame = std::make_unique<TestFrame>();
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(frame->Create(&document, "Jexto"));
        frame->SetSoftKeys(NoteBar());
        frame->Show(true);
        testing::Flush();
    }

    std::vector<std::string> log;
    TestDocument document;
    std::unique_ptr<TestFrame> frame;
};

TEST_F(FrameWindowTest, TheFrameIsTheScreenBetweenItsBars)
{
    MakeFrame();
    // The two bars of 52 pixels leave 640 - 104 = 536 rows, and OnCreate already sees that size.
    EXPECT_EQ(log, (std::vector<std::string>{"OnCreate 480x536"}));
    EXPECT_EQ(frame->ScreenRect(), (gdi::Rect{0, 52, 480, 588}));
    EXPECT_EQ(frame->SoftKeys().ScreenRect(), (gdi::Rect{0, 588, 480, 640}));
    EXPECT_EQ(frame->SoftKeys().KeyLabel(0), "New");
    EXPECT_EQ(frame->SoftKeys().KeyLabel(1), "Menu");
}

TEST_F(FrameWindowTest, AFrameWhoseSetUpFailsIsNotMade)
{
    frame = std::make_unique<TestFrame>();
    frame->createSucceeds = false;
    EXPECT_FALSE(frame->Create(&document, "Jexto"));
    EXPECT_FALSE(frame->Exists());
}

TEST_F(FrameWindowTest, SwappingMakesTheNewViewAndDestroysTheOld)
{
    MakeFrame();
    log.clear();
    View* first =
        frame->SwapToView(std::make_unique<NamedView>("note", gdi::Colour{255, 255, 200}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frame->GetActiveView(), first);
    View* second =
        frame->SwapToView(std::make_unique<NamedView>("list", gdi::Colour{200, 255, 200}));
    ASSERT_NE(second, nullptr);
    // The old view is destroyed before the new one's initial update, so the two never work on the
    // document side by side.
    EXPECT_EQ(log, (std::vector<std::string>{"note initial update 480x536", "note destroyed",
                                             "list initial update 480x536"}));
    EXPECT_EQ(document.Views(), (std::vector<View*>{second}));
    EXPECT_EQ(second->GetDocument(), &document);

    log.clear();
    EXPECT_EQ(frame->SwapToView(std::make_unique<FailingView>()), nullptr);
    EXPECT_EQ(frame->GetActiveView(), second)
        << "the old view stays when the new one cannot be made";
    // SwapToView owns the view it was given, so a refused one is destroyed by the time the call
    // returns.
    EXPECT_EQ(log, (std::vector<std::string>{"failing destroyed"}));
    // The wait cursor is counted up and down, and the failing path has to balance it too.
    EXPECT_EQ(Application::Current() ? Application::Current()->WaitCursorCount() : 0, 0);
}

TEST_F(FrameWindowTest, HintsReachEveryViewButTheSender)
{
    // These views have no window and no frame; hints depend only on the document's list.
    NamedView a("a", {}), b("b", {});
    document.AddView(a);
    document.AddView(b);
    document.UpdateAllViews(nullptr, 4);
    document.UpdateAllViews(&a, 2);
    // The first call has no sender and reaches both views in the order they were added; the second
    // names a as sender and so reaches b alone.
    EXPECT_EQ(log, (std::vector<std::string>{"a hint 4", "b hint 4", "b hint 2 from a view"}));
    document.RemoveView(a);
    EXPECT_EQ(a.GetDocument(), nullptr);
    EXPECT_EQ(document.Views().size(), 1u);
}

TEST_F(FrameWindowTest, CommandsGoToTheFrameThenTheViewThenTheDocument)
{
    MakeFrame();
    frame->SwapToView(std::make_unique<NamedView>("note", gdi::Colour{255, 255, 255}));
    log.clear();
    EXPECT_TRUE(frame->OnCommand(kNew));
    EXPECT_TRUE(frame->OnCommand(kViewOnly));
    EXPECT_TRUE(frame->OnCommand(kDocumentOnly));
    EXPECT_FALSE(frame->OnCommand(kNobody));
    EXPECT_EQ(log, (std::vector<std::string>{"frame New", "note command", "document command"}));
}

// The bottom bar is 46 high and starts at 536 - 46 = 490. The top bar keeps its default height of
// 25, and the view gets rows 25 to 490 between them.
TEST_F(FrameWindowTest, ToolBarsTakeTheirEdgeAndTheViewTheRest)
{
    MakeFrame();
    View* view = frame->SwapToView(std::make_unique<NamedView>("note", gdi::Colour{255, 255, 255}));
    ToolBar bottom;
    ASSERT_TRUE(bottom.Create(*frame, Dock::Bottom));
    bottom.SetSizes({39, 39}, {32, 32});
    bottom.SetHeight(46);
    ToolBar top;
    ASSERT_TRUE(top.Create(*frame, Dock::Top));
    testing::Flush();
    EXPECT_EQ(bottom.RectInParent(), (gdi::Rect{0, 490, 480, 536}));
    EXPECT_EQ(top.RectInParent(), (gdi::Rect{0, 0, 480, 25}));
    EXPECT_EQ(view->RectInParent(), (gdi::Rect{0, 25, 480, 490}));

    gdi::Dib red = Swatch({206, 0, 0}), blue = Swatch({0, 0, 206});
    EXPECT_EQ(bottom.AddImage(red), 0);
    EXPECT_EQ(bottom.AddImage(blue), 1);
    // An empty picture is refused with -1 and takes no index.
    EXPECT_EQ(bottom.AddImage(gdi::Dib{}), -1);
    EXPECT_EQ(bottom.AddButton(kSwap, 0), 0);
    EXPECT_EQ(bottom.AddButton(kNew, 0), 1);
    // Button 1 keeps its command and changes from picture 0 to picture 1.
    EXPECT_TRUE(bottom.SetButton(1, kNew, 1));
    EXPECT_EQ(bottom.GetButton(1), (ToolButton{kNew, 1}));
    EXPECT_FALSE(bottom.GetButton(2));
    // Button 1 starts one button width in, at 39, and its 39 rows leave 3 above and 4 below in the
    // bar's 46.
    EXPECT_EQ(bottom.ButtonRect(1), (gdi::Rect{39, 3, 78, 42}));

    log.clear();
    // Button rectangles are relative to the bar while taps are in screen positions, so the bar's
    // origin is added first.
    gdi::Rect button = bottom.ButtonRect(1).Offset(bottom.ClientToScreen({0, 0}));
    testing::Tap({button.left + 10, button.top + 10});
    EXPECT_TRUE(RunUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"frame New"}));
}

TEST_F(FrameWindowTest, SoftKeysIssueCommandsAndOpenTheirMenus)
{
    MakeFrame();
    log.clear();
    gdi::Rect left = frame->SoftKeys().KeyRect(0).Offset(frame->SoftKeys().ClientToScreen({0, 0}));
    testing::Tap({left.left + 20, left.top + 20});
    EXPECT_TRUE(RunUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"frame New"}));

    // The right key's menu opens above the bar, right-aligned; its sub-menu opens beside its item,
    // and the frame hears of each before it opens.
    log.clear();
    // The script tells the menus apart by their item count: three while the first menu is open,
    // two once the sub-menu is. Each rectangle list is copied at that moment because the menus are
    // gone when the checks run.
    std::vector<gdi::Rect> root, sub;
    testing::Script script;
    script
        .When([] { return OpenPopupItemRects().size() == 3; },
              [&] {
                  root = OpenPopupItemRects();
                  testing::Tap(testing::Centre(root[2]));
              })
        .When([] { return OpenPopupItemRects().size() == 2; },
              [&] {
                  sub = OpenPopupItemRects();
                  testing::Tap(testing::Centre(sub[0]));
              });
    // The script has to be waiting before the tap that opens the menu.
    script.Start();
    gdi::Rect right = frame->SoftKeys().KeyRect(1).Offset(frame->SoftKeys().ClientToScreen({0, 0}));
    testing::Tap({right.left + 20, right.top + 20});
    ASSERT_TRUE(RunUntil([&] { return log.size() >= 3; }));
    // The number after "popup" is the position of what opens: key 1 on the bar, then item 2 inside
    // that key's menu.
    EXPECT_EQ(log, (std::vector<std::string>{"popup 1 with 3 items", "popup 2 with 2 items",
                                             "frame Lock"}));
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root.back().bottom, 588 - 1) << "the menu's lower edge rests on the bar";
    EXPECT_EQ(root.front().right, 480 - 1);
    EXPECT_LT(sub.front().right, root.front().left)
        << "no room on the right: the sub-menu opens on the left";
    EXPECT_EQ(frame->SoftKeys().GetMenu().FindCommand(kLock)->text, "&Unlock");
}

TEST_F(FrameWindowTest, AScrollViewPaintsInItsDocumentsCoordinates)
{
    MakeFrame();
    struct Large : ScrollView {
        void OnDraw(Painter& painter) override { clip = painter.ClipBox(); }
        gdi::Rect clip;
    };
    // SwapToView hands back the same object it was given, so the cast is sound, and a null result
    // stays null for the assertion.
    auto* view = static_cast<Large*>(frame->SwapToView(std::make_unique<Large>()));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetScrollPosition(), (gdi::Point{0, 0}));
    view->SetScrollSizes({960, 1072});
    // The horizontal 5000 is far too large and is cut to the document's width less the client's;
    // the vertical 300 is within range and stays.
    view->ScrollToPosition({5000, 300});
    gdi::Size client = view->ClientSize();
    // Never past the document's far edge.
    EXPECT_EQ(view->GetScrollPosition(), (gdi::Point{960 - client.width, 300}));
    view->Invalidate();
    // The clip box is in document coordinates, so once scrolled its left edge equals the scroll
    // position instead of 0.
    ASSERT_TRUE(RunUntil([&] { return view->clip.left == 960 - client.width; }));
    EXPECT_EQ(view->clip.top, 300);
    view->SetScrollSizes({});
    EXPECT_EQ(view->GetScrollPosition(), (gdi::Point{0, 0})) << "no document size, no scrolling";
}

TEST_F(FrameWindowTest, ScreenshotOfASampleFrame)
{
    MakeFrame();
    frame->SwapToView(std::make_unique<NamedView>("Note view", gdi::Colour{255, 255, 160}));
    ToolBar bar;
    ASSERT_TRUE(bar.Create(*frame, Dock::Bottom));
    bar.SetSizes({39, 39}, {32, 32});
    bar.SetHeight(46);
    std::vector<gdi::Dib> pictures = {Swatch({0, 0, 0}), Swatch({206, 0, 0}), Swatch({0, 206, 0}),
                                      Swatch({0, 0, 206}), Swatch({255, 255, 0})};
    // Ten buttons share five swatches, so the colours repeat from the sixth button on.
    for (int i = 0; i < 10; ++i)
        bar.AddButton(40000 + i, bar.AddImage(pictures[static_cast<std::size_t>(i % 5)]));
    frame->SetCaption("Jexto  12:30");
    std::string path = std::string(SCREENSHOT_DIR) + "/ui-sample-frame.png";
    EXPECT_TRUE(testing::SaveScreenshot(path)) << path;
    // And with the right key's menu and its sub-menu open.
    std::string menuPath = std::string(SCREENSHOT_DIR) + "/ui-sample-menu.png";
    bool saved = false;
    testing::Script script;
    script
        .When([] { return OpenPopupItemRects().size() == 3; },
              [] { testing::Tap(testing::Centre(OpenPopupItemRects()[2])); })
        .When([] { return OpenPopupItemRects().size() == 2; },
              [&] {
                  saved = testing::SaveScreenshot(menuPath);
                  DismissOpenPopups();
              });
    script.Start();
    // The result is checked straight after this call with no further waiting, so the script must
    // have saved the picture and closed the menus before Press returns.
    frame->SoftKeys().Press(1);
    EXPECT_TRUE(saved) << menuPath;
}

} // namespace
} // namespace ui
