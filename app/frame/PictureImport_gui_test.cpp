// Picture import in the program on a device of its own: the import button opens the program's own
// picker over the device's folders, and a tapped preview's picture becomes the current note's
// drawing, also in the note file; a locked note and a picture that cannot be read change nothing.
#include "app/core/CanvasTesting.h"
#include "app/dialogs/PhotoSelectorDialog.h"
#include "app/frame/JextoApp.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/views/ThumbnailListView.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "Shared/StoreTesting.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/gdi/Dib.h"
#include "platform/imaging/JpegEncoder.h"
#include "platform/imaging/PictureTesting.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The note starts in the first colour and the setting for new notes holds the second. Being
// different, they show whether an import has recoloured the note.
constexpr uint16_t kYellow = 2;
constexpr uint16_t kPaleBlue = 3;
constexpr gdi::Colour kRed{255, 0, 0};
// Larger than 2147483647, so it comes back unchanged only if it is kept as an unsigned 32-bit
// value on the whole way.
constexpr uint32_t kAlarm = 4000000000u;

// The second screen has twice the pixels and twice the dpi of the first. The name goes into the
// failure trace and the screenshot file names.
const std::pair<device::ScreenProfile, const char*> kProfiles[] = {{{240, 320, 96}, "qvga"},
                                                                   {{480, 640, 192}, "vga"}};

// The program runs inside the test process, which lets a test reach the frame, the document and
// the open picker directly. Members are destroyed in reverse order, so the program goes before the
// device folder it works on.
class PictureImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages go to this device's log, where TakeMessages finds them, so a test can check
        // their exact text.
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        // Each test starts where a new run of the program starts: the picker at the root.
        CPhotoSelectorDialog(noProgram).SetLastFolder({});
    }
    void TearDown() override
    {
        // The program ends first, while its messages still have the log to go to.
        Stop();
        unsetenv(device::kMessageLogVariable);
    }
    // Tests call this to have the note file finished before they read it, and TearDown calls it
    // again, so ending a program that has already ended has to work.
    void Stop() { EndInProcess(app); }
    CJextoFrameWnd& Start()
    {
        // The new program is constructed before the assignment drops an old one, so a test that
        // starts twice calls Stop in between. The returned frame belongs to the program and is
        // gone after Stop.
        app = std::make_unique<CJextoApp>(device.Root(), "");
        StartInProcess(*app);
        return *app->GetMainFrame();
    }
    void SetNewNoteColour(uint16_t colour)
    {
        // Written straight to the note file, so it has to happen after WriteNotes and before
        // Start. The program then finds the colour among its settings.
        NoteList list(device.NoteFile().string());
        list.LoadSettings().NewNoteColour = colour;
        ASSERT_TRUE(list.SaveSettings());
    }

    // The note file as a run of the program that changes nothing leaves it.
    Bytes FileAfterARunThatChangesNothing()
    {
        // Starting and stopping may write to the file by themselves. Comparing with the bytes
        // after such a run leaves the import as the one possible cause of a difference.
        Start();
        Stop();
        return ReadFileBytes(device.NoteFile().string());
    }

    // Enters the subfolder of the current folder as the user chooses it in the folder list.
    static void EnterFolder(CPhotoSelectorDialog& picker, const std::string& name)
    {
        auto* list = picker.GetControlAs<ui::ListBox>(IDC_PHOTO_FOLDER_LIST);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->Count(); ++i)
            if (list->ItemText(i) == name) {
                // The row is selected and the dialog then told of it by hand, which opens the
                // folder without a tap. The loop must end here, because entering the folder fills
                // the list anew.
                list->SetSelection(i);
                picker.OnNotify(IDC_PHOTO_FOLDER_LIST, ui::Notification::SelectionChanged);
                return;
            }
        ADD_FAILURE() << "no folder " << name;
    }

    static CPhotoSelectorDialog* Picker()
    {
        // Null when no dialog is running and also when the running one is of another kind, so it
        // serves both as a test for the picker and as the way to it.
        return dynamic_cast<CPhotoSelectorDialog*>(ui::Dialog::Running());
    }

    // Taps the import button of the bar; the picker's steps run once it is up and must close it.
    struct PickerStep {
        // Asked repeatedly until it holds, and then act runs once. It is asked only while the
        // picker is up, so it may use the reference freely.
        std::function<bool(CPhotoSelectorDialog&)> ready;
        std::function<void(CPhotoSelectorDialog&)> act;
    };
    void ImportThroughTheButton(ui::ToolBar& bar,
                                const std::function<void(CPhotoSelectorDialog&)>& steps)
    {
        // A single step that is ready as soon as the picker is up.
        ImportThroughTheButton(bar, {{[](CPhotoSelectorDialog&) { return true; }, steps}});
    }
    void ImportThroughTheButton(ui::ToolBar& bar, const std::vector<PickerStep>& steps)
    {
        ui::testing::Script script;
        // The lambdas refer to the elements of steps and do not copy them. That works because this
        // function does not return before its wait is over, and the caller's vector lives that
        // long.
        for (const PickerStep& step : steps)
            script.When([&] { return Picker() && step.ready(*Picker()); },
                        [&] { step.act(*Picker()); });
        script.Start();
        // A picker whose steps never come closes, so the test fails instead of waiting forever.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        ui::testing::Script guard;
        // A script of its own, because the other one is stuck at the step that does not come. Its
        // 20 seconds are shorter than the 30 of the wait below, so the picker is closed and its
        // folder reported before that wait runs out.
        guard.When([&] { return Picker() && std::chrono::steady_clock::now() > giveUp; },
                   [&] {
                       std::u16string at;
                       Picker()->CurrentFolder()->GetFullPath(at);
                       ADD_FAILURE()
                           << "the picker's steps did not come; it shows " << device::ToUtf8(at);
                       Picker()->OnCancel();
                   });
        guard.Start();
        // The import button has index 2 on the note's bar and on the list's bar alike, so the same
        // helper serves both.
        const gdi::Rect button = bar.ButtonRect(2);
        ui::testing::Tap(bar.ClientToScreen(ui::testing::Centre(button)));
        // Both parts are needed: the picker is also absent before it has opened, and the last step
        // has run before the picker has closed.
        EXPECT_TRUE(ui::testing::RunUntil([&] { return script.Done() && !Picker(); }, 30000));
        ui::testing::Flush();
    }

    static void TapPreview(CPhotoSelectorDialog& picker, int index)
    {
        CImagePreviewButton* preview = picker.GetPreviewButton(index);
        // A preview beyond the last picture is hidden, and a tap at its place would pick nothing.
        // Stopping here gives a clear failure instead of a wait for the guard.
        ASSERT_TRUE(preview && preview->IsVisible() && preview->GetNode());
        ui::testing::Tap(preview->ClientToScreen(ui::testing::Centre(preview->ClientRect())));
    }

    TestDevice device;
    // The picker's last folder is the program's, kept without a program running.
    NoProgramServices noProgram;
    std::unique_ptr<CJextoApp> app;
};

TEST_F(PictureImportTest, ATappedPreviewBecomesTheNotesDrawingColourAndTitleAndReachesTheFile)
{
    for (const auto& [profile, name] : kProfiles) {
        SCOPED_TRACE(name);
        // The note file is made anew for each screen, but the pictures and the picker's last
        // folder stay. So the first round walks down from the root and the second is expected to
        // open in Trip at once.
        const bool first = std::string(name) == kProfiles[0].second;
        ui::SetScreenProfile(profile);
        fs::remove(device.NoteFile());
        device.WriteNotes({{kYellow, 50, 50, kAlarm}});
        SetNewNoteColour(kPaleBlue);
        {
            NoteList list(device.NoteFile().string());
            auto note = list.LoadNote(0);
            ASSERT_TRUE(note && note->SetNoteString(NoteElementTag::BodyText, u"kept"));
            // The title is there to be replaced, while the body text and the alarm must survive
            // the import.
            ASSERT_TRUE(note->SetNoteString(NoteElementTag::NoteTitle, u"Old title"));
            ASSERT_TRUE(note->SaveRecord());
        }
        testsupport::WriteFileBytes(
            device.Host(u"\\My Pictures\\Trip\\trip.bmp"),
            imaging::testing::Bmp24(imaging::testing::QuadrantPattern(60, 40)));
        testsupport::WriteFileBytes(
            device.Host(u"\\My Pictures\\Trip\\other.bmp"),
            imaging::testing::Bmp24(imaging::testing::QuadrantPattern(8, 8)));
        CJextoFrameWnd& frame = Start();
        const NoteBaseSize& base = app->GetNoteBaseSize();
        // Taken while the program runs, since the check of the stored drawing comes after Stop,
        // when the program is gone.
        const int noteWidth = base.GetNoteWidth(NOTE_SMALL);

        // Gives a condition that holds once the picker shows the given folder. A step therefore
        // waits for the folder that the step before it opened, and does not act on the old list.
        const auto folderIs = [](const char16_t* path) {
            return [path](CPhotoSelectorDialog& picker) {
                std::u16string opened;
                picker.CurrentFolder()->GetFullPath(opened);
                return opened == path;
            };
        };
        std::vector<PickerStep> steps;
        if (first) {
            // The first folder of the root's list, tapped as the user taps it.
            steps.push_back({folderIs(u"\\"), [](CPhotoSelectorDialog& picker) {
                                 ui::Control* list = picker.GetControl(IDC_PHOTO_FOLDER_LIST);
                                 // A point inside the first row, so this also requires My Pictures
                                 // to be the first folder listed at the root.
                                 ui::testing::Tap(list->ClientToScreen({20, 8}));
                             }});
            steps.push_back({folderIs(u"\\My Pictures"),
                             [](CPhotoSelectorDialog& picker) { EnterFolder(picker, "Trip"); }});
        }
        steps.push_back({folderIs(u"\\My Pictures\\Trip"), [&](CPhotoSelectorDialog& picker) {
                             ASSERT_EQ(picker.CurrentFolder()->GetImageCount(), 2);
                             ui::testing::Flush();
                             ui::testing::SaveScreenshot(
                                 std::string(SCREENSHOT_DIR "/jexto-picker-") + name + ".png");
                             TapPreview(picker, 0); // names descend: trip.bmp first
                         }});
        // The second run's picker opens where the first picture was picked.
        ImportThroughTheButton(*frame.NoteToolBar(), steps);

        Note* note = app->GetDocument()->GetCurrentNote();
        ASSERT_NE(note, nullptr);
        // The note takes the colour set for new notes and a new title, as if made for the picture,
        // and keeps its text and its alarm.
        EXPECT_EQ(note->GetColour(), kPaleBlue);
        EXPECT_NE(note->GetNoteString(NoteElementTag::NoteTitle), u"Old title");
        EXPECT_EQ(note->GetNoteString(NoteElementTag::BodyText), u"kept");
        EXPECT_EQ(note->GetAlarmTime(), kAlarm);
        EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
        // What is remembered is the path of the picture itself and not just its folder. The next
        // picker opens the folder that holds it.
        EXPECT_EQ(CPhotoSelectorDialog::LastFolder(), u"\\My Pictures\\Trip\\trip.bmp");
        Stop();

        // At natural size, centred at the top of the note's new colour.
        NoteList list(device.NoteFile().string());
        auto stored = list.LoadNote(0);
        ASSERT_TRUE(stored);
        const auto drawing = ReadStoredDrawing(*stored);
        ASSERT_TRUE(drawing.has_value()) << "the picture is in the note file";
        // The 60 x 40 picture covers columns left to left + 59 and rows 0 to 39; in a note 200
        // wide, left would be 70 and the last column 129. Three corners carry the colours of their
        // quadrants, and one step further left or down the note's own colour begins.
        const int left = (noteWidth - 60) / 2;
        EXPECT_EQ(drawing->GetColour(left, 0), kRed);
        EXPECT_EQ(drawing->GetColour(left + 59, 39), gdi::White);
        EXPECT_EQ(drawing->GetColour(left + 59, 0), (gdi::Colour{0, 255, 0}));
        EXPECT_EQ(drawing->GetColour(left - 1, 0), NoteColour(kPaleBlue, DisplayInfo{}));
        EXPECT_EQ(drawing->GetColour(left, 40), NoteColour(kPaleBlue, DisplayInfo{}));
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

// A camera's layout, entered folder by folder with taps on the first row of the folder list.
TEST_F(PictureImportTest, ACamerasFoldersOpenByTapsOnTheirRows)
{
    for (const auto& [profile, name] : kProfiles) {
        SCOPED_TRACE(name);
        ui::SetScreenProfile(profile);
        // The round before left the picker's last folder in 100MEDIA, and this walk has to begin
        // at the root again.
        CPhotoSelectorDialog(noProgram).SetLastFolder({});
        fs::remove(device.NoteFile());
        device.WriteNotes({{kYellow, 50, 50}});
        // The content is a BMP under a name ending in upper-case JPG. The count of 1 further down
        // shows that the picker lists it by its name, whatever the case of the ending.
        testsupport::WriteFileBytes(
            device.Host(u"\\DCIM\\100MEDIA\\IMG_0001.JPG"),
            imaging::testing::Bmp24(imaging::testing::QuadrantPattern(16, 16)));
        CJextoFrameWnd& frame = Start();
        const auto in = [](const char16_t* path) {
            return [path](CPhotoSelectorDialog& picker) {
                std::u16string opened;
                picker.CurrentFolder()->GetFullPath(opened);
                return opened == path;
            };
        };
        // Used at the root and again in DCIM, so it also checks that entering a folder leaves no
        // row of the new list chosen.
        const auto tapFirstRow = [](CPhotoSelectorDialog& picker) {
            auto* list = picker.GetControlAs<ui::ListBox>(IDC_PHOTO_FOLDER_LIST);
            ASSERT_GT(list->Count(), 0);
            EXPECT_EQ(list->Selection(), -1) << "no row chosen before the user chooses one";
            ui::testing::Tap(list->ClientToScreen({20, 6}));
        };
        ImportThroughTheButton(
            *frame.NoteToolBar(),
            {{in(u"\\"),
              [&](CPhotoSelectorDialog& picker) {
                  auto* list = picker.GetControlAs<ui::ListBox>(IDC_PHOTO_FOLDER_LIST);
                  ASSERT_EQ(list->ItemText(0), "DCIM");
                  // Its template has no soft keys: no bar, the picker reaches the screen's foot.
                  EXPECT_FALSE(picker.SoftKeys().IsVisible());
                  // Three pixels above the foot of the screen a soft key bar would show its own
                  // colour; white is the picker's background.
                  EXPECT_EQ(ui::testing::ScreenPixel({profile.width / 2, profile.height - 3}),
                            gdi::White);
                  tapFirstRow(picker);
              }},
             {in(u"\\DCIM"),
              [&](CPhotoSelectorDialog& picker) {
                  ui::testing::Flush();
                  ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR "/jexto-picker-dcim-") +
                                              name + ".png");
                  tapFirstRow(picker);
              }},
             {in(u"\\DCIM\\100MEDIA"), [&](CPhotoSelectorDialog& picker) {
                  ASSERT_EQ(picker.CurrentFolder()->GetImageCount(), 1);
                  ui::testing::Flush();
                  ui::testing::SaveScreenshot(
                      std::string(SCREENSHOT_DIR "/jexto-picker-100media-") + name + ".png");
                  TapPreview(picker, 0);
              }}});
        EXPECT_EQ(CPhotoSelectorDialog::LastFolder(), u"\\DCIM\\100MEDIA\\IMG_0001.JPG");
        Stop();
    }
}

TEST_F(PictureImportTest, APictureThatCannotBeReadIsSaidAndTheNoteKeepsEverything)
{
    ui::SetScreenProfile({240, 320, 96});
    device.WriteNotes({{kYellow, 50, 50}});
    SetNewNoteColour(kPaleBlue);
    // A JPEG that ends inside its header: the picker shows it as a white preview.
    testsupport::WriteFileBytes(device.Host(u"\\broken.jpg"),
                                {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'});
    // Taken after the broken picture and the colour setting are in place, so the run below differs
    // from this one only by the attempted import.
    const Bytes before = FileAfterARunThatChangesNothing();
    CJextoFrameWnd& frame = Start();
    ImportThroughTheButton(*frame.NoteToolBar(), [&](CPhotoSelectorDialog& picker) {
        // A failed ASSERT leaves just this step, with the picker still open. The guard in
        // ImportThroughTheButton then closes it, and the test goes on to fail.
        ASSERT_EQ(picker.CurrentFolder()->GetImageCount(), 1);
        const gdi::Dib* preview = picker.GetPreviewButton(0)->GetNode()->GetThumbnail();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetColour(preview->Width() / 2, preview->Height() / 2), gdi::White);
        TapPreview(picker, 0);
    });
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{"This picture is damaged or of a kind that cannot be read. "
                                       "Your note has not been changed."});
    Note* note = app->GetDocument()->GetCurrentNote();
    ASSERT_NE(note, nullptr);
    // The setting for new notes is pale blue, so a note recoloured before its picture had been
    // read would show up here.
    EXPECT_EQ(note->GetColour(), kYellow);
    Stop();
    EXPECT_EQ(ReadFileBytes(device.NoteFile().string()), before) << "not a byte changed";
}

// A phone's portrait photo, kept sideways with its Exif orientation, imports upright, and a BMP
// that a common tool wrote run-length coded imports at all; in the previews as in the note.
TEST_F(PictureImportTest, APortraitPhotoImportsUprightAndARunLengthCodedBmpImports)
{
    using imaging::testing::QuadrantPattern;
    constexpr gdi::Colour R{255, 0, 0}, G{0, 255, 0}, B{0, 0, 255}, W = gdi::White;
    ui::SetScreenProfile({240, 320, 96});
    // One palette index for each pixel, by quadrant: 0 top left, 1 top right, 2 bottom left, 3
    // bottom right. For example, x = 45, y = 10 gives 0 + 1 = 1, the green of the palette {R, G,
    // B, W}.
    std::vector<uint8_t> indexes(60 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            indexes[static_cast<size_t>(y * 60 + x)] =
                static_cast<uint8_t>((y >= 20 ? 2 : 0) + (x >= 30 ? 1 : 0));
    // The size and the four quadrant colours are those of the picture as the user sees it. For the
    // portrait they differ from what is stored: red, green over blue, white, turned clockwise,
    // becomes blue, red over white, green, and 60 x 40 becomes 40 x 60.
    struct Case {
        const char* what;
        int preview; // names descend: portrait.jpg, then coded.bmp
        gdi::Size seen;
        gdi::Colour topLeft, topRight, bottomLeft, bottomRight;
    } const cases[] = {
        {"portrait", 0, {40, 60}, B, R, W, G},
        {"coded", 1, {60, 40}, R, G, B, W},
    };
    // JPEG coding shifts colours a little, so exact comparison would fail. A tolerance of 40 still
    // tells the quadrants apart, as any two of their colours differ by 255 in at least one
    // channel.
    const auto near = [](gdi::Colour a, gdi::Colour b) {
        return std::abs(a.red - b.red) <= 40 && std::abs(a.green - b.green) <= 40 &&
               std::abs(a.blue - b.blue) <= 40;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases need the root, where the two pictures lie, and a fresh note, so that nothing
        // of the first import is left in the second.
        CPhotoSelectorDialog(noProgram).SetLastFolder({});
        fs::remove(device.NoteFile());
        device.WriteNotes({{kYellow, 50, 50}});
        SetNewNoteColour(kPaleBlue);
        // Taken turned a quarter: stored 60 x 40, to be shown turned clockwise.
        const auto photo = imaging::EncodeJpeg(QuadrantPattern(60, 40), 95);
        ASSERT_TRUE(photo);
        testsupport::WriteFileBytes(
            device.Host(u"\\portrait.jpg"),
            imaging::testing::WithApp1(*photo, imaging::testing::ExifBlock(6)));
        testsupport::WriteFileBytes(device.Host(u"\\coded.bmp"),
                                    imaging::testing::BmpRle(60, 40, 8, {R, G, B, W}, indexes));
        CJextoFrameWnd& frame = Start();
        const int noteWidth = app->GetNoteBaseSize().GetNoteWidth(NOTE_SMALL);
        ImportThroughTheButton(*frame.NoteToolBar(), [&](CPhotoSelectorDialog& picker) {
            ASSERT_EQ(picker.CurrentFolder()->GetImageCount(), 2);
            // The preview shows the picture as it is seen: the top left corner's colour.
            const gdi::Dib* preview = picker.GetPreviewButton(c.preview)->GetNode()->GetThumbnail();
            ASSERT_NE(preview, nullptr);
            // The point lies a quarter of the picture's size from the middle of the preview: 10 to
            // the left and 15 up for the 40 x 60 portrait. Without the turn it would show the
            // stored picture's red instead of blue.
            EXPECT_TRUE(near(preview->GetColour(preview->Width() / 2 - c.seen.width / 4,
                                                preview->Height() / 2 - c.seen.height / 4),
                             c.topLeft));
            ui::testing::Flush();
            ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR "/jexto-picker-oriented-") +
                                        c.what + ".png");
            TapPreview(picker, c.preview);
        });
        ui::testing::Flush();
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR "/jexto-imported-") + c.what +
                                    ".png");
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
        Stop();

        // At natural size as it is seen, centred at the top of the note.
        NoteList list(device.NoteFile().string());
        auto stored = list.LoadNote(0);
        ASSERT_TRUE(stored);
        const auto drawing = ReadStoredDrawing(*stored);
        ASSERT_TRUE(drawing.has_value());
        const int left = (noteWidth - c.seen.width) / 2;
        const int w = c.seen.width;
        const int h = c.seen.height;
        // The quarter points are the middles of the quadrants, away from the edges where JPEG
        // blurs colours together. For the portrait they are columns 10 and 30 and rows 15 and 45.
        EXPECT_TRUE(near(drawing->GetColour(left + w / 4, h / 4), c.topLeft));
        EXPECT_TRUE(near(drawing->GetColour(left + 3 * w / 4, h / 4), c.topRight));
        EXPECT_TRUE(near(drawing->GetColour(left + w / 4, 3 * h / 4), c.bottomLeft));
        EXPECT_TRUE(near(drawing->GetColour(left + 3 * w / 4, 3 * h / 4), c.bottomRight));
        // The note's colour right below the picture and beside it.
        EXPECT_EQ(drawing->GetColour(left + w / 2, h), NoteColour(kPaleBlue, DisplayInfo{}));
        // Exact comparison is right here, because the note's colour is filled in by the program
        // and has not been through JPEG. A portrait laid down unturned, 60 wide, would cover this
        // column.
        EXPECT_EQ(drawing->GetColour(left - 1, h / 2), NoteColour(kPaleBlue, DisplayInfo{}));
    }
}

TEST_F(PictureImportTest, ALockedNoteIsRefusedBeforeThePickerOpens)
{
    ui::SetScreenProfile({240, 320, 96});
    device.WriteNotes({{kYellow, 50, 50}});
    {
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        // An unlocked value of 0 is what makes the note locked.
        ASSERT_TRUE(note && note->SetUnlocked(0) && note->SaveRecord());
    }
    testsupport::WriteFileBytes(device.Host(u"\\a.bmp"),
                                imaging::testing::Bmp24(imaging::testing::QuadrantPattern(8, 8)));
    const Bytes before = FileAfterARunThatChangesNothing();
    CJextoFrameWnd& frame = Start();
    bool pickerShown = false;
    ui::testing::Script script;
    // The script is started before the commands, because an open picker would hold the command
    // until it is closed. Should one appear, it is noted and cancelled, and the test fails without
    // hanging.
    script.When([] { return Picker() != nullptr; },
                [&] {
                    pickerShown = true;
                    Picker()->OnCancel();
                });
    script.Start();
    // Both import commands go straight to the frame, so the refusal has to come from the command
    // and not from a disabled button. Each one gives the message once, hence the two equal entries
    // expected below.
    for (int command : {ID_NOTE_IMPORTPHOTO, ID_NOTE_IMPORTMIROSLIP})
        frame.OnCommand(command);
    ui::testing::Flush();
    EXPECT_FALSE(pickerShown);
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>(
                  2, "This note is locked and cannot be changed, tap the lock icon to unlock"));
    Stop();
    EXPECT_EQ(ReadFileBytes(device.NoteFile().string()), before);
}

TEST_F(PictureImportTest, FromTheListTheImportShowsTheNoteWithThePictureAndMakesNoOtherNote)
{
    ui::SetScreenProfile({240, 320, 96});
    device.WriteNotes({{kYellow, 50, 50}});
    testsupport::WriteFileBytes(device.Host(u"\\a.bmp"),
                                imaging::testing::Bmp24(imaging::testing::QuadrantPattern(16, 16)));
    CJextoFrameWnd& frame = Start();
    frame.ShowThumbnailList();
    ui::testing::Flush();
    ASSERT_NE(frame.ListToolBar(), nullptr);
    // The import starts from the list view here, so it has to find the note to change and switch
    // the view by itself.
    ImportThroughTheButton(*frame.ListToolBar(),
                           [&](CPhotoSelectorDialog& picker) { TapPreview(picker, 0); });
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    Note* note = app->GetDocument()->GetCurrentNote();
    ASSERT_NE(note, nullptr);
    // The picture went into the note that was there; a count of 2 would mean that the import had
    // made another.
    EXPECT_EQ(app->GetDocument()->GetNoteList().CountRecords(), 1);
    const auto drawing = ReadStoredDrawing(*note);
    ASSERT_TRUE(drawing.has_value());
    EXPECT_EQ(drawing->GetColour((drawing->Width() - 16) / 2, 0), kRed);
}

TEST_F(PictureImportTest, WithNoNoteLeftTheImportMakesOneToHoldThePicture)
{
    ui::SetScreenProfile({240, 320, 96});
    device.WriteNotes({{kYellow, 50, 50}});
    {
        NoteList list(device.NoteFile().string());
        NoteSettings& settings = list.LoadSettings();
        settings.NewNoteColour = kPaleBlue;
        // With the question before deleting switched off, DeleteNoteAt below removes the note
        // without a dialog that nobody in this test would answer.
        settings.ConfirmDelete = 0;
        ASSERT_TRUE(list.SaveSettings());
    }
    testsupport::WriteFileBytes(device.Host(u"\\a.bmp"),
                                imaging::testing::Bmp24(imaging::testing::QuadrantPattern(16, 16)));
    CJextoFrameWnd& frame = Start();
    frame.ShowThumbnailList();
    ui::testing::Flush();
    auto* listView = dynamic_cast<CThumbnailListView*>(frame.GetActiveView());
    ASSERT_NE(listView, nullptr);
    listView->DeleteNoteAt(0);
    ui::testing::Flush();
    CJextoDoc& doc = *app->GetDocument();
    // The starting point of the test: the list is empty and the document has no current note, so
    // the import has nothing to put the picture into.
    ASSERT_EQ(doc.GetNoteList().CountRecords(), 0);
    ASSERT_EQ(doc.GetCurrentNote(), nullptr);

    ImportThroughTheButton(*frame.ListToolBar(),
                           [&](CPhotoSelectorDialog& picker) { TapPreview(picker, 0); });
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_EQ(doc.GetNoteList().CountRecords(), 1);
    Note* note = doc.GetCurrentNote();
    ASSERT_NE(note, nullptr);
    // The note made for the picture takes its colour from the settings, and it has a title
    // although nobody typed one.
    EXPECT_EQ(note->GetColour(), kPaleBlue);
    EXPECT_TRUE(note->GetNoteString(NoteElementTag::NoteTitle));
    const auto drawing = ReadStoredDrawing(*note);
    ASSERT_TRUE(drawing.has_value());
    EXPECT_EQ(drawing->GetColour((drawing->Width() - 16) / 2, 0), kRed);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(PictureImportTest, ThePickerPagesByRowsKeepsPreviewsAndOpensWhereTheUserLastWas)
{
    ui::SetScreenProfile({240, 320, 96});
    device.WriteNotes({{kYellow}});
    // Names descend in the picker, so p9.gif is picture 0, p6.gif picture 3 and p0.gif picture 9.
    // The contents are BMPs; the names are what gets them listed.
    for (int i = 0; i < 10; ++i)
        testsupport::WriteFileBytes(
            device.Host(u"\\A\\B\\p" + std::u16string(1, char16_t(u'0' + i)) + u".gif"),
            imaging::testing::Bmp24(imaging::testing::QuadrantPattern(4, 4)));
    fs::create_directories(device.Host(u"\\A\\C"));
    // Neither is listed, and the FIFO is never opened (the picker would hang on it).
    ASSERT_EQ(mkfifo(device.Host(u"\\A\\B\\pipe.jpg").c_str(), 0600), 0);
    fs::create_directory_symlink(".", device.Host(u"\\A\\B\\loop"));
    Start();

    // Opens a picker without the tool bar, so no note is touched, and returns how it ended and
    // what it picked. DoModal returns only when the picker closes, so the script is started first
    // and its steps must close the picker.
    const auto run = [this](const std::function<void(CPhotoSelectorDialog&)>& steps) {
        CPhotoSelectorDialog picker(*app);
        ui::testing::Script script;
        script.When([] { return Picker() != nullptr; }, [&] { steps(*Picker()); });
        script.Start();
        const int result = picker.DoModal();
        EXPECT_TRUE(script.Done());
        return std::pair{result, picker.GetSelectedPath()};
    };
    const auto folderOf = [](const CPhotoSelectorDialog& picker) {
        std::u16string path;
        picker.CurrentFolder()->GetFullPath(path);
        return path;
    };

    // Entering a folder and cancelling: the next picker opens there.
    EXPECT_EQ(run([&](CPhotoSelectorDialog& picker) {
                  EnterFolder(picker, "A");
                  picker.OnCancel();
              }).first,
              ui::kDialogCancel);
    auto [result, picked] = run([&](CPhotoSelectorDialog& picker) {
        EXPECT_EQ(folderOf(picker), u"\\A");
        auto* combo = picker.GetControlAs<ui::DropDownList>(IDC_PHOTO_FOLDER_COMBO);
        // The combo holds the path from the root down to the current folder, one space of indent
        // for a level.
        ASSERT_EQ(combo->Count(), 2);
        EXPECT_EQ(combo->ItemText(0), "My Device");
        EXPECT_EQ(combo->ItemText(1), " A");
        EnterFolder(picker, "B");
        EXPECT_EQ(picker.CurrentFolder()->GetImageCount(), 10);
        EXPECT_EQ(picker.GetControlAs<ui::ListBox>(IDC_PHOTO_FOLDER_LIST)->Count(), 0);
        auto* bar = picker.GetControlAs<ui::ScrollBarControl>(IDC_PHOTO_SCROLLBAR);
        ASSERT_TRUE(bar->IsVisible());
        // The nine previews stand in rows of three. Ten pictures fill four rows, of which three
        // are seen at a time, so there is one row to scroll: 4 - 3 = 1.
        EXPECT_EQ(bar->Maximum(), 1);
        // Picture 3 before scrolling. After one row it moves to preview 0, and the same pointer
        // there proves that the thumbnail was not made again.
        const gdi::Dib* first = picker.GetPreviewButton(3)->GetNode()->GetThumbnail();
        picker.OnScroll(ui::ScrollCode::LineDown, 0, *bar);
        EXPECT_EQ(picker.FirstImageIndex(), 3);
        std::u16string path;
        picker.GetPreviewButton(0)->GetNode()->GetFullPath(path);
        EXPECT_EQ(path, u"\\A\\B\\p6.gif") << "pictures 3 to 9 in previews 0 to 6";
        EXPECT_EQ(picker.GetPreviewButton(0)->GetNode()->GetThumbnail(), first)
            << "made once, kept";
        // Pictures 3 to 9 are seven, so previews 0 to 6 are filled and the last two are hidden.
        EXPECT_TRUE(picker.GetPreviewButton(6)->IsVisible());
        EXPECT_FALSE(picker.GetPreviewButton(7)->IsVisible());
        EXPECT_FALSE(picker.GetPreviewButton(8)->IsVisible());
        picker.OnScroll(ui::ScrollCode::PageDown, 0, *bar);
        EXPECT_EQ(picker.FirstImageIndex(), 3) << "the last row stays";
        // Taps in the trough page towards them.
        const auto tapTrough = [bar](bool below) {
            // The thumb moves with every page, so its place is asked for anew at each tap. Two
            // pixels beyond its edge is in the trough.
            const gdi::Rect thumb = bar->Thumb();
            ui::testing::Tap(
                bar->ClientToScreen({thumb.right / 2, below ? thumb.bottom + 2 : thumb.top - 2}));
        };
        tapTrough(false);
        // A tap arrives through the display server, so its effect is waited for. The OnScroll
        // calls above act at once and are checked directly.
        EXPECT_TRUE(ui::testing::RunUntil([&] { return picker.FirstImageIndex() == 0; }));
        tapTrough(true);
        EXPECT_TRUE(ui::testing::RunUntil([&] { return picker.FirstImageIndex() == 3; }));
        ui::testing::Flush();
        ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-picker-paged-qvga.png");
        // Up through the combo shows the folder from its first row and remembers nothing.
        combo->SetSelection(0);
        // The first entry of the combo is the root. It holds no pictures, so the scroll bar goes
        // too.
        picker.OnNotify(IDC_PHOTO_FOLDER_COMBO, ui::Notification::SelectionChanged);
        EXPECT_EQ(folderOf(picker), u"\\");
        EXPECT_EQ(picker.FirstImageIndex(), 0);
        EXPECT_FALSE(bar->IsVisible());
        EnterFolder(picker, "A");
        EnterFolder(picker, "B");
        // Entering B again starts at its first row, so preview 8 holds picture 8. Counted down
        // from p9.gif, that is p1.gif, the path expected below.
        TapPreview(picker, 8);
    });
    EXPECT_EQ(result, ui::kDialogOk);
    EXPECT_EQ(picked, u"\\A\\B\\p1.gif");
    EXPECT_EQ(run([&](CPhotoSelectorDialog& picker) {
                  EXPECT_EQ(folderOf(picker), u"\\A\\B") << "the picked picture's folder";
                  picker.OnCancel();
              }).first,
              ui::kDialogCancel);
}

} // namespace
