// The thumbnail list and matrix in the real program on a device laid out by jexto-device, used
// through the display server: twenty notes, each with a drawing of its own two colours, found on
// the screen by those colours, stepped with the device's keys, opened and deleted with the pen.
#include "app/core/CanvasTesting.h"
#include "app/core/CommandBars.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/Resources.h"
#include "app/resources/SummaryIds.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/device/TextEncoding.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Painter.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kNotes = 20;
// Each drawing: its top third in one colour, the rest in another, never the same two twice.
constexpr int kDrawingWidth = 120;
constexpr int kDrawingHeight = 90;
constexpr gdi::Colour kPalette[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                    {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
constexpr int kColours = 6;

std::pair<int, int> ColoursOf(int note)
{
    int k = 0;
    for (int top = 0; top < kColours; ++top)
        for (int bottom = 0; bottom < kColours; ++bottom)
            if (top != bottom && k++ == note)
                return {top, bottom};
    return {-1, -1};
}

int NoteOfColours(int top, int bottom)
{
    for (int n = 0; n < kNotes; ++n)
        if (ColoursOf(n) == std::pair{top, bottom})
            return n;
    return -1;
}

// The palette colour a screen pixel shows, allowing for rounding; -1 for any other colour.
int PaletteIndex(gdi::Colour c)
{
    const auto level = [](uint8_t v) { return v <= 8 ? 0 : v >= 247 ? 255 : -1; };
    for (int i = 0; i < kColours; ++i)
        if (level(c.red) == kPalette[i].red && level(c.green) == kPalette[i].green &&
            level(c.blue) == kPalette[i].blue)
            return i;
    return -1;
}

struct Band {
    int colour = -1;
    gdi::Rect rect; // in the picture
};

constexpr std::pair<int, int> kNeighbours[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// The solid one-coloured rectangles of palette colours in a picture, at least 6 x 3 pixels.
std::vector<Band> SolidBands(const gdi::Dib& picture)
{
    const int width = picture.Width();
    const int height = picture.Height();
    std::vector<int> label(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            label[static_cast<size_t>(y) * width + x] = PaletteIndex(picture.GetColour(x, y));
    std::vector<char> seen(label.size());
    std::vector<Band> bands;
    std::vector<std::pair<int, int>> stack;
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0) {
            const size_t start = static_cast<size_t>(y0) * width + x0;
            if (label[start] < 0 || seen[start])
                continue;
            const int colour = label[start];
            gdi::Rect box{x0, y0, x0 + 1, y0 + 1};
            int64_t pixels = 0;
            stack.assign(1, {x0, y0});
            seen[start] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                ++pixels;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
                for (const auto& [dx, dy] : kNeighbours) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const size_t at = static_cast<size_t>(ny) * width + nx;
                    if (!seen[at] && label[at] == colour) {
                        seen[at] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            if (box.Width() >= 6 && box.Height() >= 3 &&
                pixels * 10 >= box.Width() * box.Height() * 9)
                bands.push_back({colour, box});
        }
    return bands;
}

struct ShownNote {
    int note = -1;
    gdi::Rect rect; // the drawing's picture on the screen
};

// The notes whose drawings show as thumbnails in an area of the screen, in reading order: a band of
// a note's top colour right above a band of its bottom colour of the same width, the top one half
// as high.
std::vector<ShownNote> ThumbnailsOnScreen(const gdi::Rect& area)
{
    const auto picture = ui::testing::ScreenImage(area);
    if (!picture)
        return {};
    const std::vector<Band> bands = SolidBands(*picture);
    std::vector<ShownNote> shown;
    for (const Band& top : bands)
        for (const Band& bottom : bands) {
            const int gap = bottom.rect.top - top.rect.bottom;
            if (std::abs(top.rect.left - bottom.rect.left) > 1 ||
                std::abs(top.rect.right - bottom.rect.right) > 1 || gap < 0 || gap > 2 ||
                std::abs(2 * top.rect.Height() - bottom.rect.Height()) > 4)
                continue;
            const int note = NoteOfColours(top.colour, bottom.colour);
            if (note >= 0)
                shown.push_back({note,
                                 {area.left + top.rect.left, area.top + top.rect.top,
                                  area.left + top.rect.right, area.top + bottom.rect.bottom}});
        }
    std::sort(shown.begin(), shown.end(), [](const ShownNote& a, const ShownNote& b) {
        return std::pair{a.rect.top, a.rect.left} < std::pair{b.rect.top, b.rect.left};
    });
    return shown;
}

std::vector<int> Notes(const std::vector<ShownNote>& shown)
{
    std::vector<int> notes;
    for (const ShownNote& s : shown)
        notes.push_back(s.note);
    return notes;
}

std::vector<int> Range(int first, int count)
{
    std::vector<int> notes;
    for (int n = first; n < first + count; ++n)
        notes.push_back(n);
    return notes;
}

struct Screen {
    const char* name;
    device::ScreenProfile profile;
    // The tool bar's height, and at the bottom the strip the frame leaves below it.
    int barHeight;
    int stripBelowBar;
};
const Screen kScreens[] = {{"vga", {480, 640, 192}, 46, 23}, {"qvga", {240, 320, 96}, 25, 0}};

class ThumbnailViewsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterJextoResources();
        const auto run = device.InstallPackage();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    // Twenty titled notes with their drawings; the list is the summary view shown first and a
    // delete is not asked about.
    void WriteNotes()
    {
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(std::vector<TestNote>(kNotes));
        NoteList list(device.NoteFile().string());
        for (int n = 0; n < kNotes; ++n) {
            auto note = list.LoadNote(static_cast<uint16_t>(n));
            ASSERT_TRUE(note);
            auto drawing = gdi::Dib::Create(kDrawingWidth, kDrawingHeight, 16);
            gdi::Painter painter(*drawing);
            const auto [top, bottom] = ColoursOf(n);
            painter.FillRect({0, 0, kDrawingWidth, kDrawingHeight / 3}, kPalette[top]);
            painter.FillRect({0, kDrawingHeight / 3, kDrawingWidth, kDrawingHeight},
                             kPalette[bottom]);
            StoreDrawing(*note, *drawing);
            const std::u16string title = u"Note " + ::device::ToUtf16(std::to_string(n));
            note->SetNoteString(NoteElementTag::NoteTitle, std::u16string_view(title));
            ASSERT_TRUE(note->SaveRecord());
        }
        NoteSettings& settings = list.LoadSettings();
        settings.LastSummaryView = 1;
        settings.ConfirmDelete = 0;
        list.SaveSettingsAndClose();
    }

    std::unique_ptr<testsupport::BackgroundProgram> StartJexto(const Screen& screen)
    {
        m_bars = &screen;
        m_screen = screen.profile;
        ui::SetScreenProfile(m_screen);
        auto jexto = device.StartProgram(screen.name);
        EXPECT_TRUE(NoteViewShows(0, 30000)) << "the program starts on note 0";
        return jexto;
    }

    void EndJexto(testsupport::BackgroundProgram& jexto)
    {
        ASSERT_EQ(kill(jexto.Pid(), SIGTERM), 0);
        EXPECT_EQ(jexto.WaitForEnd(), 0);
    }

    gdi::Rect Area() const { return ui::LayOutScreen(m_screen).content; }

    // The note view shows note n's drawing from its top: the note's top colour, then its bottom
    // colour, down a line through the drawing.
    bool NoteViewShows(int n, int timeoutMs = 10000)
    {
        const gdi::Rect area = Area();
        const auto [top, bottom] = ColoursOf(n);
        return ui::testing::RunUntil(
            [&] {
                const auto line = ui::testing::ScreenImage(
                    {area.left + 60, area.top, area.left + 61, area.bottom});
                std::vector<int> colours;
                for (int y = 0; line && y < line->Height(); ++y) {
                    const int colour = PaletteIndex(line->GetColour(0, y));
                    if (colours.empty() || colours.back() != colour)
                        colours.push_back(colour);
                }
                return colours.size() >= 2 && colours[0] == top && colours[1] == bottom;
            },
            timeoutMs);
    }

    // The first button of a view's tool bar: the swap between the views. The matrix has its bar at
    // the top, the others at the bottom.
    void TapSwap(ToolBarKind bar)
    {
        const ToolBarMetrics m = ToolBarMetricsFor(bar, m_screen.dpi, m_screen.dpi);
        const gdi::Rect area = Area();
        const int y = bar == ToolBarKind::Matrix
                          ? area.top + m_bars->barHeight / 2
                          : area.bottom - m_bars->stripBelowBar - m_bars->barHeight / 2;
        ui::testing::Tap({area.left + m.buttonWidth / 2, y});
    }

    // Waits until the thumbnails on the screen are those of these notes, and gives them.
    std::vector<ShownNote> WaitForThumbnails(const std::vector<int>& notes)
    {
        std::vector<ShownNote> shown;
        ui::testing::RunUntil([&] {
            shown = ThumbnailsOnScreen(Area());
            return Notes(shown) == notes;
        });
        EXPECT_EQ(Notes(shown), notes);
        if (Notes(shown) != notes)
            ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-thumbnails-unexpected.png");
        return shown;
    }

    // Where a row's delete button is on the screen, from the row's thumbnail as shown and the
    // list's form in its font.
    static gdi::Point DeleteButtonOf(const ShownNote& thumbnail)
    {
        const ui::DialogTemplate* form = ui::Resources::FindDialog(IDD_THUMBNAIL_LIST);
        int fontHeight = 0;
        const ui::DialogBaseUnits base = ui::MeasureDialogFont(*form, fontHeight);
        gdi::Rect picture;
        gdi::Rect bin;
        for (const ui::ControlTemplate& control : form->controls) {
            if (control.id == IDC_LIST_THUMBNAIL[0])
                picture = ui::DialogUnitsToPixels(control.units, base);
            if (control.id == IDC_LIST_DELETE[0])
                bin = ui::DialogUnitsToPixels(control.units, base);
        }
        // The drawing fills the button inside its one-pixel frame.
        const gdi::Point centre = ui::testing::Centre(bin);
        return {thumbnail.rect.left - 1 + centre.x - picture.left,
                thumbnail.rect.top - 1 + centre.y - picture.top};
    }

    TestDevice device;
    ::device::ScreenProfile m_screen;
    const Screen* m_bars = nullptr;
};

// At both screens: the list shows three notes from the current one, the matrix a grid of nine, each
// thumbnail the note's own drawing; the device's keys scroll them and a tapped thumbnail opens its
// note in the note view.
TEST_F(ThumbnailViewsEndToEndTest, BothViewsShowTheNotesDrawingsScrollAndOpenATappedNote)
{
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        WriteNotes();
        auto jexto = StartJexto(screen);

        TapSwap(ToolBarKind::Note);
        std::vector<ShownNote> rows = WaitForThumbnails({0, 1, 2});
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].rect.left, rows[0].rect.left) << "one row under the other";
        EXPECT_EQ(rows[2].rect.top - rows[1].rect.top, rows[1].rect.top - rows[0].rect.top)
            << "evenly spaced";
        for (int i = 0; i < 2; ++i)
            ui::testing::PressKey(ui::Key::Down);
        WaitForThumbnails({2, 3, 4});
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-list-e2e-" + screen.name +
                                    ".png");

        TapSwap(ToolBarKind::List);
        // As many columns as fit beside the scroll bar, the rows below holding the rest of nine.
        std::vector<ShownNote> cells = WaitForThumbnails(Range(0, 9));
        ASSERT_EQ(cells.size(), 9u);
        int columns = 1;
        while (columns < 9 && cells[columns].rect.top == cells[0].rect.top)
            ++columns;
        EXPECT_GE(columns, 3);
        EXPECT_GT(cells[columns].rect.top, cells[0].rect.top);
        EXPECT_EQ(cells[columns].rect.left, cells[0].rect.left);
        // One step moves the grid by a row of notes.
        ui::testing::PressKey(ui::Key::Down);
        cells = WaitForThumbnails(Range(columns, 9));
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-matrix-e2e-" +
                                    screen.name + ".png");
        ASSERT_EQ(cells.size(), 9u);
        ui::testing::Tap(ui::testing::Centre(cells[4].rect));
        EXPECT_TRUE(NoteViewShows(columns + 4)) << "the tapped note opens";

        // Back to the summary view shown last, which starts at the note now current.
        TapSwap(ToolBarKind::Note);
        WaitForThumbnails(Range(columns + 4, 9));
        EndJexto(*jexto);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

// The thumbnails the list makes for the rows it shows are in the note file once it has painted
// them, the current note's among them: nothing written after the store takes one away again.
TEST_F(ThumbnailViewsEndToEndTest, TheListsThumbnailsStayInTheFileTheCurrentNotesToo)
{
    const Screen& screen = kScreens[0];
    WriteNotes();
    auto jexto = StartJexto(screen);
    TapSwap(ToolBarKind::Note);
    WaitForThumbnails({0, 1, 2});
    ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-list-thumbnails-stored.png");
    // The program opens the file only for its own operations, so a read may meet it held.
    std::vector<bool> stored;
    ui::testing::RunUntil([&] {
        NoteList notes(device.NoteFile().string());
        stored.clear();
        for (uint16_t n = 0; n < 3; ++n) {
            auto note = notes.LoadNote(n);
            if (!note)
                return false;
            stored.push_back(note->HasThumbnail());
            note->DiscardChanges(); // only read: nothing goes back into the program's file
        }
        return stored == std::vector<bool>{true, true, true};
    });
    EXPECT_EQ(stored, (std::vector<bool>{true, true, true})) << "notes 0 (current), 1 and 2";
    EndJexto(*jexto);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Deleting from the list the current note, a note before it and the last note: every other record
// stays byte for byte as it was but for the thumbnails the views cached, and the document's current
// note is still a note of its own, shown first by the matrix.
TEST_F(ThumbnailViewsEndToEndTest, DeletingFromTheListLeavesEveryOtherNoteAsItWas)
{
    constexpr int kCurrent = 5;
    struct Case {
        const char* what;
        int deleted;
        int keysDown; // from the list showing notes 5, 6, 7 (negative: up)
        int row;
        int current; // the current note afterwards, by its number before the delete
    } const cases[] = {
        {"the current note", kCurrent, 0, 0, kCurrent + 1},
        {"a note before it", 2, -3, 0, kCurrent},
        {"the last note", kNotes - 1, kNotes - 3 - kCurrent, 2, kCurrent},
    };
    const Screen& screen = kScreens[0];
    // From the start on note 0: note 5 opened from the list, then the list again, from it. The note
    // view stores the drawings of the notes it showed at its own size as it goes.
    const auto showListFromNoteFive = [&] {
        TapSwap(ToolBarKind::Note);
        WaitForThumbnails({0, 1, 2});
        for (int i = 0; i < 3; ++i)
            ui::testing::PressKey(ui::Key::Down);
        const std::vector<ShownNote> rows = WaitForThumbnails({3, 4, 5});
        ASSERT_EQ(rows.size(), 3u);
        ui::testing::Tap(ui::testing::Centre(rows[2].rect));
        ASSERT_TRUE(NoteViewShows(kCurrent));
        TapSwap(ToolBarKind::Note);
        WaitForThumbnails({5, 6, 7});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteNotes();
        // The records as the same steps leave them without a delete.
        auto jexto = StartJexto(screen);
        showListFromNoteFive();
        EndJexto(*jexto);
        std::vector<std::vector<uint8_t>> expected = RecordsWithoutThumbnails(device.NoteFile());
        expected.erase(expected.begin() + c.deleted);
        // The notes as numbered before the delete, in the order the file holds them afterwards.
        std::vector<int> left = Range(0, kNotes);
        left.erase(left.begin() + c.deleted);

        jexto = StartJexto(screen);
        showListFromNoteFive();
        for (int i = 0; i < std::abs(c.keysDown); ++i)
            ui::testing::PressKey(c.keysDown > 0 ? ui::Key::Down : ui::Key::Up);
        const int first = kCurrent + c.keysDown;
        const std::vector<ShownNote> shown = WaitForThumbnails(Range(first, 3));
        ASSERT_EQ(shown.size(), 3u);
        ui::testing::Tap(DeleteButtonOf(shown[c.row]));
        // The list moves up by one note, whichever row went.
        WaitForThumbnails(std::vector<int>(left.begin() + first - 1, left.begin() + first + 2));

        TapSwap(ToolBarKind::List);
        const auto at = std::find(left.begin(), left.end(), c.current);
        ASSERT_NE(at, left.end());
        WaitForThumbnails(std::vector<int>(at, at + 9));
        EndJexto(*jexto);
        const std::vector<std::vector<uint8_t>> records =
            RecordsWithoutThumbnails(device.NoteFile());
        ASSERT_EQ(records.size(), expected.size());
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_TRUE(records[i] == expected[i]) << "record " << i << " changed";
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

} // namespace
