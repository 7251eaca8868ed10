// Notes made from the screen and notes sent as pictures, on a device laid out by jexto-device with
// the real programs: Tovik on a running Jexto, Jexto started with "Capture" before any window of it
// is on the screen, and Send Note chosen from the soft-key menu with a stand-in mail program.
#include "app/core/CanvasTesting.h"
#include "app/core/InkPen.h"
#include "app/frame/JextoTesting.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/TextEncoding.h"
#include "platform/gdi/Dib.h"
#include "platform/imaging/PictureDecoder.h"
#include "platform/testsupport/MailStandIn.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <gdk/gdk.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Last: the X headers define macros (None, True) that clash with ordinary names.
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr uint16_t kYellowNote = 2;
constexpr uint16_t kPurpleNote = 4; // the colour of new notes in these tests
constexpr gdi::Colour kYellowOnScreen{255, 255, 0};

// What the display server shows now, at 24 bits per pixel.
gdi::Dib ScreenNow()
{
    ui::testing::Flush();
    Display* display = gdk_x11_get_default_xdisplay();
    XSync(display, False);
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* shot =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    gdi::Dib screen = *gdi::Dib::Create(attributes.width, attributes.height, 24);
    for (int y = 0; shot && y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            screen.SetPixelValue(x, y, static_cast<uint32_t>(pixel & 0xFFFFFF));
        }
    if (shot)
        XDestroyImage(shot);
    return screen;
}

// A grid of plain colours as the screen's background, under every window, while this lives.
class BlockBackground {
public:
    BlockBackground()
    {
        static constexpr gdi::Colour kColours[] = {{255, 0, 0},     {0, 255, 0},   {0, 0, 255},
                                                   {255, 255, 255}, {255, 255, 0}, {0, 255, 255},
                                                   {255, 0, 255},   {0, 0, 0}};
        Display* display = gdk_x11_get_default_xdisplay();
        const int screen = DefaultScreen(display);
        const ::Window root = RootWindow(display, screen);
        const int width = DisplayWidth(display, screen);
        const int height = DisplayHeight(display, screen);
        const Pixmap blocks = XCreatePixmap(display, root, unsigned(width), unsigned(height),
                                            unsigned(DefaultDepth(display, screen)));
        GC gc = XCreateGC(display, blocks, 0, nullptr);
        constexpr int kBlocks = 8;
        for (int row = 0; row < kBlocks; ++row)
            for (int column = 0; column < kBlocks; ++column) {
                const gdi::Colour c = kColours[(column + 3 * row) % 8];
                XSetForeground(display, gc,
                               (unsigned long)(c.red) << 16 | (unsigned long)(c.green) << 8 |
                                   c.blue);
                XFillRectangle(display, blocks, gc, column * width / kBlocks,
                               row * height / kBlocks, unsigned(width / kBlocks + 1),
                               unsigned(height / kBlocks + 1));
            }
        XFreeGC(display, gc);
        XSetWindowBackgroundPixmap(display, root, blocks);
        XFreePixmap(display, blocks);
        XClearWindow(display, root);
        XSync(display, False);
    }
    ~BlockBackground()
    {
        Display* display = gdk_x11_get_default_xdisplay();
        const ::Window root = DefaultRootWindow(display);
        XSetWindowBackgroundPixmap(display, root, 0); // the server's own background again
        XClearWindow(display, root);
        XSync(display, False);
    }
};

class PicturesEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = device.InstallPackage();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        WriteNoteFile();
    }
    // One yellow note; new notes purple; a thick black pen.
    void WriteNoteFile()
    {
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes({{kYellowNote}});
        NoteList list(device.NoteFile().string());
        NoteSettings& settings = list.LoadSettings();
        settings.NewNoteColour = kPurpleNote;
        settings.PenTool = kPenThick;
        settings.InkColour = 1; // black
        ASSERT_TRUE(list.SaveSettings());
    }

    std::unique_ptr<testsupport::BackgroundProgram> StartJexto(std::vector<std::string> word,
                                                               testsupport::Environment more = {})
    {
        return device.StartProgram("vga", std::move(word), more);
    }
    // Waits for the yellow note on the screen.
    bool NoteShown()
    {
        const gdi::Rect area = ui::LayOutScreen(device::ScreenProfile{}).content;
        return ui::testing::RunUntil(
            [&] {
                return ui::testing::ScreenPixel({area.left + 60, area.top + 120}) ==
                       kYellowOnScreen;
            },
            30000);
    }
    // "Send Note", the first item of the right soft key's menu, until done() holds; a busy machine
    // may still be opening the menu when the keys come (with one note, Down alone does nothing).
    bool ChooseSendNote(const std::function<bool()>& done)
    {
        const gdi::Rect keys = ui::LayOutScreen(ui::ScreenProfile{}).softKeys;
        for (int tries = 0; tries < 5; ++tries) {
            ui::testing::Tap(
                {keys.right - (keys.right - keys.left) / 4, (keys.top + keys.bottom) / 2});
            testsupport::WaitUntil([] { return false; }, std::chrono::milliseconds(500));
            ui::testing::PressKey(ui::Key::Down);
            ui::testing::PressKey(ui::Key::Enter);
            if (testsupport::WaitUntil(done, std::chrono::seconds(3)))
                return true;
            ui::testing::PressKey(ui::Key::Escape);
        }
        return false;
    }
    // Note 0 with a title and a body text and a drawing of blocks, so the picture is easy to
    // compare after JPEG's loss.
    void WriteNoteToSend()
    {
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        ASSERT_TRUE(note);
        note->SetNoteString(NoteElementTag::NoteTitle, u"Größe; $HOME");
        note->SetNoteString(NoteElementTag::BodyText, u"two\nlines");
        gdi::Dib blocks = *gdi::Dib::Create(480, 480, 16);
        gdi::Painter painter(blocks);
        painter.FillRect({0, 0, 480, 480}, {255, 255, 0});
        painter.FillRect({320, 0, 480, 160}, {255, 0, 0});
        painter.FillRect({0, 320, 160, 480}, {0, 0, 255});
        BitmapHeader header;
        ASSERT_TRUE(note->WriteBitmap(header, blocks.Bytes(), 480, 480,
                                      static_cast<uint32_t>(blocks.Stride()), 16, 1));
        ASSERT_TRUE(note->SaveRecord());
    }

    // The drawing stored in note 1, read once the program has ended: a read while it runs could
    // hold the note file just as the program stores the note.
    std::optional<gdi::Dib> CaptureNoteDrawing()
    {
        NoteList list(device.NoteFile().string());
        EXPECT_EQ(list.CountRecords(), 2);
        auto note = list.LoadNote(1);
        if (!note)
            return std::nullopt;
        EXPECT_EQ(note->GetColour(), kPurpleNote);
        EXPECT_TRUE(note->GetNoteString(NoteElementTag::NoteTitle));
        EXPECT_FALSE(note->HasVoice());
        EXPECT_EQ(note->GetDueTime(), 0u);
        return ReadStoredDrawing(*note);
    }

    // A screen colour as a note's 16 bits keep it and show it again.
    static gdi::Colour InNote(gdi::Colour c)
    {
        return gdi::ColourFromPixel(gdi::PixelFromColour(c, 16), 16);
    }

    // Pixels of the drawing that differ from the screen's top-left area as the note's 16 bits
    // keep it.
    static int Differences(const gdi::Dib& drawing, const gdi::Dib& screen, std::string& first)
    {
        int differences = 0;
        for (int y = 0; y < drawing.Height(); ++y)
            for (int x = 0; x < drawing.Width(); ++x) {
                const gdi::Colour want = InNote(screen.GetColour(x, y));
                if (drawing.GetColour(x, y) != want && differences++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
            }
        return differences;
    }

    TestDevice device;
};

TEST_F(PicturesEndToEndTest, TovikOnARunningJextoMakesANoteOfTheScreen)
{
    auto jexto = StartJexto({});
    const gdi::Rect area = ui::LayOutScreen(device::ScreenProfile{}).content;
    const gdi::Point inNote{area.left + 60, area.top + 120};
    ASSERT_TRUE(ui::testing::RunUntil(
        [&] { return ui::testing::ScreenPixel(inNote) == kYellowOnScreen; }, 30000))
        << "the program shows its yellow note";
    // Ink not stored yet: it goes into the note being left before the capture's note is made.
    std::vector<gdi::Point> drag;
    for (int i = 0; i <= 40; ++i)
        drag.push_back({inNote.x + 5 * i, inNote.y + (i % 2) * 3});
    ui::testing::PenStroke(drag);
    const gdi::Point inked{inNote.x + 100, inNote.y + 1};
    ASSERT_TRUE(ui::testing::RunUntil([&] {
        return ui::testing::ScreenPixel(inked) == gdi::Colour{0, 0, 0};
    }));
    const gdi::Dib screen = ScreenNow();

    const auto tovik = testsupport::RunProgram(device.Host(u"\\Program Files\\Jexto\\Tovik.exe"),
                                               {}, device.ProgramEnvironment("vga"));
    EXPECT_EQ(tovik.exitCode, 0) << tovik.errors;
    // The note view shows the new drawing from its top-left corner: the caption strip, where the
    // yellow note was.
    const gdi::Colour caption = InNote(screen.GetColour(4, 4));
    ASSERT_NE(caption, kYellowOnScreen);
    EXPECT_TRUE(ui::testing::RunUntil(
        [&] {
            return ui::testing::ScreenPixel({area.left + 4, area.top + 4}) == caption;
        },
        30000));
    EXPECT_EQ(jexto->Stop(SIGTERM), 0);

    const std::optional<gdi::Dib> drawing = CaptureNoteDrawing();
    ASSERT_TRUE(drawing) << "a second note holds a drawing";
    ASSERT_EQ(drawing->Width(), 480);
    ASSERT_EQ(drawing->Height(), 640);
    std::string first;
    EXPECT_EQ(Differences(*drawing, screen, first), 0) << "first at " << first;

    NoteList list(device.NoteFile().string());
    auto left = list.LoadNote(0);
    ASSERT_TRUE(left);
    const std::optional<gdi::Dib> ink = ReadStoredDrawing(*left);
    ASSERT_TRUE(ink) << "the note left was written with its drawing";
    EXPECT_EQ(ink->GetColour(inked.x - area.left, inked.y - area.top), (gdi::Colour{0, 0, 0}));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(PicturesEndToEndTest, ACaptureStartMakesANoteOfTheScreenBeforeJextoAppeared)
{
    // The device's screen is the display's top-left area of the profile's size.
    for (const auto& [profile, name] : {std::pair{device::ScreenProfile{480, 640, 192}, "vga"},
                                        std::pair{device::ScreenProfile{240, 320, 96}, "qvga"}}) {
        SCOPED_TRACE(name);
        WriteNoteFile();
        BlockBackground blocks;
        const gdi::Dib screen = ScreenNow();
        auto jexto = StartJexto({"Capture"}, {{"JEXTO_SCREEN", name}});
        // The note view shows the new drawing from its top-left corner, unlike the screen's own
        // background there and the yellow note.
        const gdi::Point probe{ui::LayOutScreen(profile).content.left + 4,
                               ui::LayOutScreen(profile).content.top + 60};
        const gdi::Colour drawn = InNote(screen.GetColour(4, 60));
        ASSERT_NE(drawn, InNote(screen.GetColour(probe.x, probe.y)));
        ASSERT_NE(drawn, kYellowOnScreen);
        EXPECT_TRUE(
            ui::testing::RunUntil([&] { return ui::testing::ScreenPixel(probe) == drawn; }, 30000));
        EXPECT_EQ(jexto->Stop(SIGTERM), 0);

        const std::optional<gdi::Dib> drawing = CaptureNoteDrawing();
        ASSERT_TRUE(drawing) << "a second note holds a drawing";
        ASSERT_EQ(drawing->Width(), profile.width);
        ASSERT_EQ(drawing->Height(), profile.height);
        std::string first;
        EXPECT_EQ(Differences(*drawing, screen, first), 0) << "first at " << first;
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

TEST_F(PicturesEndToEndTest, SendWritesTheNoteAsAJpegAndOpensTheComposeFormWithIt)
{
    WriteNoteToSend();
    testsupport::MailStandIn mail;
    auto jexto = StartJexto({});
    ASSERT_TRUE(NoteShown());
    ASSERT_TRUE(ChooseSendNote([&] { return mail.Arguments().has_value(); }))
        << "the compose form was asked for";
    ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-send-e2e.png");
    const std::vector<std::string> arguments = *mail.Arguments();
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ((std::vector<std::string>(arguments.begin(), arguments.end() - 1)),
              (std::vector<std::string>{"--utf8", "--subject", "Größe; $HOME", "--body",
                                        "two\nlines", "--attach"}));
    const std::filesystem::path jpeg = arguments.back();
    const auto devicePath = device.Root().ToDevicePath(jpeg);
    ASSERT_TRUE(devicePath) << jpeg;
    EXPECT_EQ(devicePath->rfind(u"\\Windows\\Temp\\jexto", 0), 0u);
    EXPECT_EQ(jpeg.extension(), ".JPG");
    // The picture stays, alone: the empty file that held its name while it was made goes.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(jpeg.parent_path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{jpeg.filename().string()});

    // The note's drawing as the view holds it is stored when the program ends.
    EXPECT_EQ(jexto->Stop(SIGTERM), 0);
    NoteList list(device.NoteFile().string());
    auto note = list.LoadNote(0);
    ASSERT_TRUE(note);
    const std::optional<gdi::Dib> drawing = ReadStoredDrawing(*note);
    ASSERT_TRUE(drawing);
    const auto decoded =
        imaging::DecodePictureFile(jpeg, {drawing->Width(), drawing->Height()}, 24);
    ASSERT_TRUE(decoded.Ok());
    ASSERT_EQ(decoded.picture.Width(), drawing->Width());
    ASSERT_EQ(decoded.picture.Height(), drawing->Height());
    long total = 0;
    for (int y = 0; y < drawing->Height(); ++y)
        for (int x = 0; x < drawing->Width(); ++x) {
            const gdi::Colour a = drawing->GetColour(x, y);
            const gdi::Colour b = decoded.picture.GetColour(x, y);
            total +=
                std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
        }
    // Within JPEG's error on average; a flipped, mirrored or mis-ordered copy is far off.
    EXPECT_LT(double(total) / (drawing->Width() * drawing->Height() * 3), 3.0);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(PicturesEndToEndTest, WithoutAMailProgramTheUserIsToldAndThePictureIsKept)
{
    auto jexto = StartJexto({}, {{"PATH", testsupport::PathWithoutMailProgram()}});
    ASSERT_TRUE(NoteShown());
    std::vector<std::string> told;
    ASSERT_TRUE(ChooseSendNote([&] {
        told = device.TakeMessages();
        return !told.empty();
    }));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("The note was saved as a picture, but no e-mail program could be "
                            "opened to send it (",
                            0),
              0u)
        << told[0];
    const auto kept = told[0].find("The picture is kept as \\Windows\\Temp\\jexto");
    ASSERT_NE(kept, std::string::npos) << told[0];
    const std::string picture = told[0].substr(kept + 23, told[0].size() - kept - 24);
    EXPECT_GT(std::filesystem::file_size(device.Host(device::ToUtf16(picture))), 0u);
}

} // namespace
