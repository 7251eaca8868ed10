#include "app/core/InkStroke.h"

#include "app/core/CanvasTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr gdi::Point kScreenOrigin{10, 20};

// Hands out the points the stylus passed, as the screen's quarter pixels.
class ScriptedStylus : public StylusPointSource {
public:
    void Pass(std::vector<gdi::Point> windowPoints) { m_next = std::move(windowPoints); }

    int ReadStylusPoints(std::span<gdi::Point> out) override
    {
        offered = out.size();
        const size_t n = std::min(out.size(), m_next.size());
        for (size_t i = 0; i < n; ++i)
            out[i] = {4 * (kScreenOrigin.x + m_next[i].x) + 3,
                      4 * (kScreenOrigin.y + m_next[i].y) + 3};
        m_next.clear();
        return reported ? *reported : int(n);
    }

    std::optional<int> reported; // what the reader claims instead of the real count
    size_t offered = 0;

private:
    std::vector<gdi::Point> m_next;
};

struct Ink {
    explicit Ink(uint16_t tool, int width = 64, int height = 48, uint16_t noteColour = 0)
        : window(width, height)
    {
        preferences.InkColour = 1;
        preferences.PenTool = tool;
        canvas.SetWindow(&window);
        canvas.SelectBackground(noteColour);
        canvas.ApplyInkPens(preferences, noteColour);
        canvas.ResizeNoteBitmap(width, height);
        view = {{0, 0}, width, height, kScreenOrigin};
    }
    std::optional<WindowCopy> Move(gdi::Point to, std::vector<gdi::Point> passed = {})
    {
        stylus.Pass(std::move(passed));
        return stroke.PenMove(canvas, to, stylus, view);
    }
    bool Inked(int x, int y) const
    {
        return canvas.NoteBitmap().GetColour(x, y) == canvas.Pen().colour;
    }
    int InkedInRows(int top, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < canvas.GetNoteBitmapWidth(); ++x)
                n += Inked(x, y);
        return n;
    }

    NoteBaseSize base;
    RecordingWindow window;
    NoteCanvas canvas{{16, 96}, base};
    NoteSettings preferences;
    InkViewport view;
    ScriptedStylus stylus;
    InkStroke stroke;
};

TEST(InkStrokeTest, BatchesJoinThroughTheCarriedTail)
{
    struct Case {
        const char* what;
        std::vector<gdi::Point> firstPassed;
        gdi::Point firstTo;
        WindowCopy secondCopy; // the second batch, with no stylus points, to (40, 5)
    };
    // The carried points leave the straight line, so a tail cut short shows in the box.
    const Case cases[] = {
        {"three points carried", {{8, 5}, {12, 5}, {16, 15}}, {20, 5}, {{12, 5, 41, 16}, {12, 5}}},
        {"a batch without stylus points carries two", {}, {10, 15}, {{5, 5, 41, 16}, {5, 5}}},
    };
    for (const Case& k : cases) {
        Ink ink(kPenThin);
        ink.stroke.PenDown({5, 5}, ink.view);
        ink.Move(k.firstTo, k.firstPassed);
        EXPECT_EQ(ink.Move({40, 5}), k.secondCopy) << k.what;
        EXPECT_TRUE(ink.Inked(39, 5)) << k.what;
        EXPECT_EQ(ink.window.pixels.GetColour(39, 5), ink.canvas.Pen().colour) << k.what;
    }
}

TEST(InkStrokeTest, StylusPointsAreTakenFromTheScreensQuarterPixels)
{
    Ink ink(kPenThin);
    ink.view.scroll = {4, 6};
    ink.view.clientWidth = 40;
    ink.view.clientHeight = 30;
    ink.stroke.PenDown({1, 1}, ink.view);
    ink.Move({1, 1}, {{20, 15}});
    EXPECT_TRUE(ink.Inked(24, 21));
    EXPECT_FALSE(ink.Inked(25, 22));
    EXPECT_EQ(ink.stroke.LastPoint(), (gdi::Point{5, 7}));
}

TEST(InkStrokeTest, PointsStayInsideTheVisibleArea)
{
    struct Case {
        const char* what;
        gdi::Point scroll;
        int clientWidth, clientHeight;
        gdi::Point down, to; // window coordinates
        std::optional<WindowCopy> copy;
        gdi::Point edge;    // inked
        gdi::Point outside; // not inked
    };
    // A 64 x 48 note, the thick pen (5 pixels).
    const Case cases[] = {
        {"past the right edge",
         {0, 0},
         64,
         48,
         {60, 10},
         {200, 10},
         WindowCopy{{58, 8, 64, 13}, {58, 8}},
         {63, 10},
         {0, 0}},
        {"scrolled, past the window's edge",
         {10, 0},
         30,
         48,
         {25, 10},
         {100, 10},
         WindowCopy{{33, 8, 40, 13}, {23, 8}},
         {39, 10},
         {50, 10}},
        {"a window larger than the note",
         {0, 0},
         100,
         100,
         {60, 10},
         {90, 90},
         WindowCopy{{58, 8, 64, 48}, {58, 8}},
         {63, 47},
         {0, 0}},
        {"above and left",
         {0, 0},
         64,
         48,
         {3, 3},
         {-50, -9},
         WindowCopy{{0, 0, 6, 6}, {0, 0}},
         {0, 0},
         {6, 6}},
        {"a window without area", {0, 0}, 0, 0, {3, 3}, {9, 9}, std::nullopt, {-1, -1}, {3, 3}},
    };
    for (const Case& k : cases) {
        Ink ink(kPenThick);
        ink.view.scroll = k.scroll;
        ink.view.clientWidth = k.clientWidth;
        ink.view.clientHeight = k.clientHeight;
        ink.stroke.PenDown(k.down, ink.view);
        EXPECT_EQ(ink.Move(k.to, {k.to}), k.copy) << k.what;
        if (k.edge.x >= 0) {
            EXPECT_TRUE(ink.Inked(k.edge.x, k.edge.y)) << k.what;
        }
        EXPECT_FALSE(ink.Inked(k.outside.x, k.outside.y)) << k.what;
    }
}

TEST(InkStrokeTest, BatchNeverHoldsMoreThanItsBuffer)
{
    struct Case {
        const char* what;
        std::optional<int> reported;
        bool stylusInk; // the stylus points are drawn
    };
    const Case cases[] = {
        {"a full batch", std::nullopt, true},
        {"a reader claiming more than it was offered", 1000, true},
        {"a failed read counts as none", -1, false},
    };
    for (const Case& k : cases) {
        Ink ink(kPenThin, 200, 48);
        ink.stylus.reported = k.reported;
        ink.stroke.PenDown({0, 0}, ink.view);
        for (int batch = 0; batch < 3; ++batch) {
            std::vector<gdi::Point> passed;
            for (int i = 0; i < 200; ++i)
                passed.push_back({i % 2 ? 150 : 50, 10 + batch * 10});
            ink.Move({0, 40}, passed);
            EXPECT_EQ(ink.stylus.offered, size_t(InkStroke::kMaxFetched)) << k.what;
        }
        EXPECT_EQ(ink.Inked(100, 30), k.stylusInk) << k.what;
    }
}

TEST(InkStrokeTest, NewStrokeNeverJoinsTheLastOne)
{
    enum class End { PenUp, CaptureLost, None };
    for (End end : {End::PenUp, End::CaptureLost, End::None}) {
        Ink ink(kPenThin);
        ink.stroke.PenDown({5, 5}, ink.view);
        ink.Move({20, 5}, {{10, 5}, {15, 5}});
        if (end == End::PenUp)
            ink.stroke.PenUp(ink.canvas, {20, 5}, ink.view);
        if (end == End::CaptureLost) {
            ink.stroke.CaptureLost();
            EXPECT_FALSE(ink.Move({40, 40})) << "a lost stroke draws on";
        }
        ink.stroke.PenDown({20, 30}, ink.view);
        ink.Move({30, 30});
        EXPECT_EQ(ink.InkedInRows(7, 29), 0) << int(end);
        EXPECT_TRUE(ink.Inked(25, 30)) << int(end);
    }
}

TEST(InkStrokeTest, WidePensFinishStrokesWithADot)
{
    struct Case {
        const char* what;
        uint16_t tool;
        gdi::Point at; // the pen-up point
        std::optional<WindowCopy> copy;
        int inked;
    };
    // A disc of 5 pixels is 21 pixels; a quarter of it with its centre row and column, 8.
    const Case cases[] = {
        {"thin pen: no dot", kPenThin, {20, 20}, std::nullopt, 0},
        {"thick pen", kPenThick, {20, 20}, WindowCopy{{18, 18, 23, 23}, {18, 18}}, 21},
        {"at the corner", kPenThick, {63, 47}, WindowCopy{{61, 45, 64, 48}, {61, 45}}, 8},
        {"released outside the window",
         kPenThick,
         {90, 47},
         WindowCopy{{61, 45, 64, 48}, {61, 45}},
         8},
    };
    for (const Case& k : cases) {
        Ink ink(k.tool);
        ink.stroke.PenDown(k.at, ink.view);
        EXPECT_EQ(ink.stroke.PenUp(ink.canvas, k.at, ink.view), k.copy) << k.what;
        EXPECT_EQ(ink.InkedInRows(0, 48), k.inked) << k.what;
        EXPECT_EQ(ink.window.copies.size(), k.copy ? 1u : 0u) << k.what;
    }
}

TEST(InkStrokeTest, EraserPaintsTheNotesColourOverInk)
{
    constexpr uint16_t kYellow = 2;
    Ink ink(kPenEraser, 64, 48, kYellow);
    gdi::Painter painter = ink.canvas.Paint();
    painter.FillRect(painter.Bounds(), gdi::Black);
    ink.stroke.PenDown({30, 20}, ink.view);
    ink.Move({31, 20});
    ink.stroke.PenUp(ink.canvas, {31, 20}, ink.view);
    EXPECT_EQ(ink.canvas.NoteBitmap().GetColour(30, 28), ink.canvas.GetBackgroundColour());
    EXPECT_EQ(ink.canvas.NoteBitmap().GetColour(30, 31), gdi::Black);
    EXPECT_EQ(ink.canvas.GetInkColour(), gdi::Black);
}

TEST(InkStrokeTest, BatchOnOnePixelDrawsNoLineButDotsTheStart)
{
    struct Case {
        uint16_t tool;
        int inked;
    };
    // Every point clamps to (63, 20); the thick pen's dot keeps the columns up to its centre.
    for (const Case& k : {Case{kPenThin, 0}, Case{kPenThick, 3 + 5 + 5}}) {
        Ink ink(k.tool);
        ink.stroke.PenDown({70, 20}, ink.view);
        const int h = ink.canvas.Pen().width / 2;
        EXPECT_EQ(ink.Move({80, 20}, {{99, 20}, {75, 20}}),
                  (WindowCopy{{63 - h, 20 - h, 64, 21 + h}, {63 - h, 20 - h}}));
        EXPECT_EQ(ink.InkedInRows(0, 48), k.inked) << k.tool;
    }
}

TEST(InkStrokeTest, DrawingAfterAnUnreadableDrawingIsStored)
{
    auto note = BlankNote();
    gdi::Dib other = *gdi::Dib::Create(64, 48, 24);
    BitmapHeader header;
    note->WriteBitmap(header, other.Bytes(), 48, 64, uint32_t(gdi::Dib::StrideFor(64, 16)), 24, 1);
    Ink ink(kPenThin);
    uint32_t mode = 0;
    ASSERT_EQ(ink.canvas.LoadNoteBitmap({*note, ink.preferences, mode}), LoadOutcome::Unreadable);

    ink.stroke.PenDown({5, 5}, ink.view);
    ink.stroke.PenUp(ink.canvas, {5, 5}, ink.view); // a tap of the thin pen draws nothing
    EXPECT_FALSE(ink.canvas.SaveNoteBitmap(*note, mode));
    ink.stroke.PenDown({5, 5}, ink.view);
    ink.Move({9, 9});
    EXPECT_TRUE(ink.canvas.SaveNoteBitmap(*note, mode));
}

} // namespace
