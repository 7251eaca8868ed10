// The real program on a device laid out by jexto-device, driven through the display server as a
// user's stylus and keys would drive it.
#include "Note.h"
#include "NoteList.h"
#include "gdi/Dib.h"
#include "gdi/Geometry.h"
#include "TestFolder.h"
#include "TestProgram.h"
#include "testing/GuiTest.h"
#include "ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

constexpr uint16_t kYellowNote = 2;
constexpr ui::Colour kYellow{255, 255, 0};
constexpr ui::Colour kBlack{0, 0, 0};

class NoteViewEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = testsupport::RunProgram(
            JEXTO_DEVICE_TOOL, {"--root", m_root.Path().string(), "install", "--from", JEXTO_PROGRAM_FOLDER});
        // A failed ASSERT in SetUp keeps the test body from running on a device without the
        // program.
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    std::string NoteFile() const { return (m_root.Path() / "Program Files" / "Jexto" / "Notes.jxn").string(); }

    // Writes the note file from the test's own process, so it must run before StartJexto.
    void MakeYellowNotes(int count)
    {
        NoteList list(NoteFile());
        for (int i = 0; i < count; ++i) {
            uint16_t index = StoreRecord::kNoRecord;
            auto note = list.CreateNote(index);
            ASSERT_TRUE(note);
            note->SetColour(kYellowNote);
            ASSERT_TRUE(note->SaveRecord());
        }
        NoteSettings& settings = list.LoadSettings();
        // Pen and ink are stored beforehand, so the first stroke is thick and black without a menu
        // being opened.
        settings.PenTool = 1; // thick
        settings.InkColour = 1; // black
        ASSERT_TRUE(list.SaveSettings());
        list.SaveSettingsAndClose();
    }

    std::unique_ptr<testsupport::BackgroundProgram> StartJexto()
    {
        // getenv gives null when the variable is unset, and a string cannot be built from null.
        const char* display = std::getenv("DISPLAY");
        return std::make_unique<testsupport::BackgroundProgram>(
            m_root.Path() / "Program Files" / "Jexto" / "Jexto.exe", std::vector<std::string>{},
            testsupport::Environment{{"JEXTO_DEVICE_ROOT", m_root.Path().string()},
                                     {"JEXTO_MESSAGE_LOG", (m_root.Path() / "messages.log").string()},
                                     {"JEXTO_SCREEN", "vga"},
                                     {"DISPLAY", display ? display : ""}});
    }

    // The colour of note 0's stored drawing at a point, once the program has written it.
    std::optional<gdi::Colour> StoredColour(gdi::Point at)
    {
        // The list is opened anew on each call, so a repeated call sees what the program has
        // written since.
        NoteList list(NoteFile());
        auto note = list.LoadNote(0);
        BitmapHeader stored;
        // A note without a stored drawing gives no colour, which the test uses to tell that
        // nothing has been written yet.
        if (!note || !note->GetBitmapHeader(stored))
            return std::nullopt;
        auto drawing = gdi::Dib::Create(stored.width, stored.height, 16);
        BitmapHeader header;
        uint32_t mode = 0;
        if (!drawing || !note->ReadBitmap(header, drawing->Bytes(), stored.height, stored.width,
                                          static_cast<uint32_t>(drawing->Stride()), 16, mode))
            return std::nullopt;
        return drawing->GetColour(at.x, at.y);
    }

    testsupport::TestFolder m_root;
};

TEST_F(NoteViewEndToEndTest, ADragDrawsInkThatIsInTheNoteFileAfterSwitchingNotes)
{
    MakeYellowNotes(2);
    auto jexto = StartJexto();
    // The note area starts below the caption strip, at the frame's top-left corner.
    const ui::Rect content = ui::LayOutScreen(ui::ScreenProfile{}).content;
    const ui::Point start{content.left + 60, content.top + 120};
    // The yellow pixel also shows that the program is up before the pen touches the screen.
    ASSERT_TRUE(ui::testing::RunUntil([&] { return ui::testing::ScreenPixel(start) == kYellow; }, 30000))
        << "the program shows its yellow note";

    std::vector<ui::Point> drag;
    // Makes 41 points 5 pixels apart, 200 across in all, with y alternating between 0 and 3 pixels
    // below the start.
    for (int i = 0; i <= 40; ++i)
        drag.push_back({start.x + 5 * i, start.y + (i % 2) * 3});
    ui::testing::PenStroke(drag);
    // Point 20 of the drag lies at start.x + 100, so this is one pixel below it, within the thick
    // line.
    const ui::Point middle{start.x + 100, start.y + 1};
    EXPECT_TRUE(ui::testing::RunUntil([&] { return ui::testing::ScreenPixel(middle) == kBlack; }))
        << "the ink shows at once";
    ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-ink-drag.png");
    // Must be read before the key press, since leaving the note is what stores the drawing.
    EXPECT_EQ(StoredColour({middle.x - content.left, middle.y - content.top}), std::nullopt)
        << "no drawing is written per stroke";

    ui::testing::PressKey(ui::Key::Up);
    // Stored drawings count from the note area's corner, not the screen's: the middle becomes (60
    // + 100, 120 + 1), that is (160, 121).
    const gdi::Point inNote{middle.x - content.left, middle.y - content.top};
    // Another process does the writing, so the file is polled until the ink appears.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StoredColour(inNote) == gdi::Black; }))
        << "the note left holds the ink";
    // A point 60 pixels below the stroke is still the note's yellow, so the black above comes from
    // the ink and not from a blank or wholly black drawing.
    EXPECT_EQ(StoredColour({inNote.x, inNote.y + 60}), (gdi::Colour{255, 255, 0}));
}

} // namespace
