// Picture import in the real program on a device laid out by jexto-device, used through the
// display server as a person uses it: the note tool bar's import button, then a preview of the
// program's own picker.
#include "app/core/CanvasTesting.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/DialogIds.h"
#include "app/resources/Resources.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Painter.h"
#include "platform/imaging/PictureTesting.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The colour value stored in the note. The tests rely on the program drawing such a note in
// exactly kYellow.
constexpr uint16_t kYellowNote = 2;
constexpr gdi::Colour kRed{255, 0, 0};
constexpr gdi::Colour kYellow{255, 255, 0};
// The 240 x 320 screen at 96 dpi: the note tool bar's buttons are 23 pixels square in a bar of 25.
const device::ScreenProfile kScreen{240, 320, 96};

// A single colour lets one pixel prove the picture: wherever it is sampled, in a preview or in the
// note, it must read exactly kRed, which the yellow note does not contain.
std::vector<uint8_t> RedBmp(int width, int height)
{
    auto picture = gdi::Dib::Create(width, height, 24);
    gdi::Painter(*picture).FillRect({0, 0, width, height}, kRed);
    return imaging::testing::Bmp24(*picture);
}

// The program runs as a process of its own, so a test sees just its screen, its message log and
// the note file. The tests open the note file themselves while no program is running, after
// EndJexto and before the next StartJexto.
class PictureImportEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test process needs the same screen profile and dialog templates as the program,
        // because it works out from them where to tap and which pixel to read. The profile has to
        // agree with the "qvga" given to StartProgram.
        ui::SetScreenProfile(kScreen);
        RegisterJextoResources();
        const auto run = device.InstallPackage();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        device.WriteNotes({{kYellowNote}});
        // Preview 0 shows b.bmp (names descend), preview 1 the broken a.jpg.
        testsupport::WriteFileBytes(device.Host(u"\\b.bmp"), RedBmp(40, 30));
        testsupport::WriteFileBytes(device.Host(u"\\a.jpg"),
                                    {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'});
    }

    std::unique_ptr<testsupport::BackgroundProgram> StartJexto()
    {
        auto jexto = device.StartProgram("qvga");
        const gdi::Rect area = ui::LayOutScreen(kScreen).content;
        // The yellow pixel is the sign that the new process has its window up and can take taps.
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(ui::testing::RunUntil(
            [&] {
                return ui::testing::ScreenPixel({area.left + 60, area.top + 60}) == kYellow;
            },
            30000))
            << "the program shows its yellow note";
        return jexto;
    }

    static void TapImportButton()
    {
        const gdi::Rect area = ui::LayOutScreen(kScreen).content;
        // The import button is the third of the bar: two buttons of 23 pixels and 11 more give x =
        // 57, its middle. 13 pixels up from the bottom is about half of the bar's 25.
        ui::testing::Tap({area.left + 2 * 23 + 11, area.bottom - 13});
    }

    // Where preview i of the picker is on the screen, from its template in the dialog's font.
    static gdi::Rect PreviewOnScreen(int index)
    {
        const ui::DialogTemplate* picker = ui::Resources::FindDialog(IDD_PHOTO_SELECTOR);
        int fontHeight = 0;
        const ui::DialogBaseUnits base = ui::MeasureDialogFont(*picker, fontHeight);
        for (const ui::ControlTemplate& control : picker->controls)
            if (control.id == kPhotoPreviewIds[index]) {
                // Template units depend on the dialog font, so they are converted with the
                // measured base. The result is relative to the picker, whose top left corner is
                // taken to be that of the content area.
                const gdi::Rect pixels = ui::DialogUnitsToPixels(control.units, base);
                const gdi::Point at = ui::LayOutScreen(kScreen).content.TopLeft();
                return {at.x + pixels.left, at.y + pixels.top, at.x + pixels.right,
                        at.y + pixels.bottom};
            }
        // A template without that control gives an empty rectangle.
        return {};
    }

    // Opens the picker through the tool bar and taps a preview once the red picture shows.
    void PickPreview(int index)
    {
        // Preview 0 is waited for even when preview 1 is to be tapped, since the broken picture
        // has no colour of its own to wait for. A failed ASSERT leaves this helper but not the
        // test that called it.
        TapImportButton();
        const gdi::Point red = ui::testing::Centre(PreviewOnScreen(0));
        ASSERT_TRUE(
            ui::testing::RunUntil([&] { return ui::testing::ScreenPixel(red) == kRed; }, 20000))
            << "the picker shows the preview of b.bmp";
        ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-picker-e2e.png");
        ui::testing::Tap(ui::testing::Centre(PreviewOnScreen(index)));
    }

    void EndJexto(testsupport::BackgroundProgram& jexto)
    {
        // Exit code 0 shows that the program took the signal as a request to close and ended
        // normally. Waiting for the end matters too: the callers read the note file next.
        ASSERT_EQ(kill(jexto.Pid(), SIGTERM), 0);
        EXPECT_EQ(jexto.WaitForEnd(), 0);
    }

    std::optional<gdi::Dib> StoredDrawing()
    {
        // Read from the file and not from the program, so the result proves what was saved. It is
        // empty when the first note cannot be loaded or has no drawing.
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        return note ? ReadStoredDrawing(*note) : std::nullopt;
    }

    TestDevice device;
};

TEST_F(PictureImportEndToEndTest, APreviewTappedInThePickerIsTheNotesDrawingInTheNoteFile)
{
    auto jexto = StartJexto();
    PickPreview(0);
    const gdi::Rect area = ui::LayOutScreen(kScreen).content;
    // Halfway across and 10 rows down lies inside a 40 x 30 picture that is centred at the top.
    const gdi::Point top{area.left + (area.Width() > 0 ? static_cast<int>(area.Width()) / 2 : 0),
                         area.top + 10};
    EXPECT_TRUE(ui::testing::RunUntil([&] { return ui::testing::ScreenPixel(top) == kRed; }))
        << "the note shows the picture";
    EndJexto(*jexto);

    const auto drawing = StoredDrawing();
    ASSERT_TRUE(drawing.has_value());
    // The picture covers columns left to left + 39 and rows 0 to 29. Row 30 and column left - 1
    // are therefore the first places outside it, and one pixel of wrong scale or offset fails a
    // check.
    const int left = (drawing->Width() - 40) / 2;
    EXPECT_EQ(drawing->GetColour(left, 0), kRed);
    EXPECT_EQ(drawing->GetColour(left + 39, 29), kRed);
    EXPECT_NE(drawing->GetColour(left + 39, 30), kRed) << "at natural size, at the top";
    EXPECT_NE(drawing->GetColour(left - 1, 0), kRed) << "centred";
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(PictureImportEndToEndTest, ABrokenPictureIsSaidAndALockedNoteIsRefusedBothChangingNothing)
{
    // The note file as a run that changes nothing leaves it.
    EndJexto(*StartJexto());
    // A run may write to the file even when the user does nothing, so the comparison starts from
    // the file after such a run and not from the one WriteNotes made.
    const Bytes untouched = ReadFileBytes(device.NoteFile().string());

    auto jexto = StartJexto();
    PickPreview(1);
    // The message is written by another process, so its log is polled until it has content.
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return fs::exists(device.MessageLog()) && fs::file_size(device.MessageLog()) > 0; }));
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{"This picture is damaged or of a kind that cannot be read. "
                                       "Your note has not been changed."});
    EndJexto(*jexto);
    EXPECT_EQ(ReadFileBytes(device.NoteFile().string()), untouched);

    {
        // The note is locked through the store while no program runs, and the block closes the
        // list before the next start. The file differs now, so a new copy is taken for the last
        // comparison.
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        ASSERT_TRUE(note && note->SetUnlocked(0) && note->SaveRecord());
    }
    const Bytes locked = ReadFileBytes(device.NoteFile().string());
    jexto = StartJexto();
    TapImportButton();
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return fs::exists(device.MessageLog()) && fs::file_size(device.MessageLog()) > 0; }));
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{
                  "This note is locked and cannot be changed, tap the lock icon to unlock"});
    // b.bmp is still on the device, so an open picker would show red at this point.
    const gdi::Point red = ui::testing::Centre(PreviewOnScreen(0));
    ui::testing::Flush();
    EXPECT_NE(ui::testing::ScreenPixel(red), kRed) << "no picker";
    EndJexto(*jexto);
    EXPECT_EQ(ReadFileBytes(device.NoteFile().string()), locked);
}

} // namespace
