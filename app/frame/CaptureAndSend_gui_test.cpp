// Send Note's failing steps and a capture that gives no picture, in the program started stage by
// stage on a device of its own.
#include "app/document/CapturedScreen.h"
#include "app/frame/JextoApp.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/JextoMessages.h"
#include "app/frame/JextoTesting.h"
#include "app/resources/ResourceIds.h"
#include "app/views/NoteView.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/device/MessageBox.h"
#include "platform/imaging/PictureDecoder.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/gdi/Painter.h"
#include "platform/testsupport/MailStandIn.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint16_t kWhite = 0;
constexpr uint16_t kYellow = 2;

// The program as it runs, but its capture of the screen gives nothing.
class BlindApp : public CJextoApp {
public:
    using CJextoApp::CJextoApp;
    std::unique_ptr<CapturedScreen> CaptureScreen() override { return nullptr; }
};

// The program as it runs on a screen wider than 1023 pixels: its capture gives a picture of that
// width, blue at the right end only.
class WideScreenApp : public CJextoApp {
public:
    using CJextoApp::CJextoApp;
    static constexpr gdi::Size kScreen{1280, 200};
    std::unique_ptr<CapturedScreen> CaptureScreen() override
    {
        gdi::Dib pixels = *gdi::Dib::Create(kScreen.width, kScreen.height, 24);
        gdi::Painter painter(pixels);
        painter.FillRect(painter.Bounds(), gdi::White);
        painter.FillRect({1200, 0, kScreen.width, kScreen.height}, gdi::Colour{0, 0, 255});
        return std::make_unique<CapturedScreen>(std::move(pixels));
    }
};

// The two ways a capture comes: the program started to make one, or a running copy told to.
struct CaptureStart {
    const char* what;
    const char* word;
    bool viaMessage;
};
constexpr CaptureStart kCaptureStarts[] = {
    {"a Capture start", "Capture", false},
    {"a running copy told to capture", "", true},
};

class CaptureAndSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        ui::SetScreenProfile({480, 640, 192});
    }
    void TearDown() override
    {
        EndInProcess(app);
        unsetenv(device::kMessageLogVariable);
    }

    template <class App = CJextoApp>
    CJextoFrameWnd& Start(const std::string& word = "")
    {
        app = std::make_unique<App>(device.Root(), word);
        StartInProcess(*app);
        return *app->GetMainFrame();
    }

    // The program on a fresh note file of one yellow note, capturing as `start` says.
    template <class App>
    void Capture(const CaptureStart& start)
    {
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes({{kYellow, 200, 160}});
        Start<App>(start.word);
        if (start.viaMessage) {
            app->GetMainFrame()->Post({JextoMessages().capture, 0, 0, nullptr});
            ui::testing::Flush();
        }
    }

    CJextoDoc& Doc() { return *app->GetDocument(); }
    TestDevice device;
    std::unique_ptr<CJextoApp> app;
};

TEST_F(CaptureAndSendTest, AJpegThatCannotBeMadeSaysEachStepAndComposesNothing)
{
    struct Case {
        const char* what;
        std::function<void(CJextoFrameWnd&)> arrange;
        std::vector<std::string> told;
    } const cases[] = {
        {"a view without a drawing",
         [](CJextoFrameWnd& frame) { frame.OnCommand(ID_SWAP_VIEW); },
         {"GetBitmapFromNoteView() - failed to get note bitmap data",
          "SaveNoteViewToTempFile() - GetBitmapFromNoteView failed",
          "OnNoteSend() - failed to save temp jpeg file"}},
        {"no temporary folder",
         [this](CJextoFrameWnd&) {
             std::filesystem::create_directories(device.Host(u"\\Windows"));
             testsupport::WriteFileText(device.Host(u"\\Windows\\Temp"), "not a folder");
         },
         {"SaveNoteViewToTempFile() - CreateImageEncoderToFIle failed",
          "OnNoteSend() - failed to save temp jpeg file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes({{kYellow, 200, 160}});
        CJextoFrameWnd& frame = Start();
        testsupport::MailStandIn mail;
        c.arrange(frame);
        frame.OnCommand(ID_NOTE_SEND);
        EXPECT_EQ(device.TakeMessages(), c.told);
        EXPECT_FALSE(mail.Arguments()) << "no message is composed";
        // Nor is the empty file that held the picture's name left behind.
        const auto temp = device.Host(u"\\Windows\\Temp");
        if (std::filesystem::is_directory(temp)) {
            EXPECT_TRUE(std::filesystem::is_empty(temp));
        }
        EndInProcess(app);
        std::filesystem::remove_all(device.Host(u"\\Windows\\Temp"));
    }
}

TEST_F(CaptureAndSendTest, TextStillBeingTypedIsInThePictureSent)
{
    device.WriteNotes({{kWhite}});
    CJextoFrameWnd& frame = Start();
    auto& view = dynamic_cast<CNoteView&>(*frame.GetActiveView());
    view.BeginTextEdit(20, 20, true);
    ASSERT_TRUE(view.IsTextEditOpen());
    view.InsertTextAtCaret(u"WWWW");
    testsupport::MailStandIn mail;

    frame.OnCommand(ID_NOTE_SEND);

    EXPECT_FALSE(view.IsTextEditOpen());
    EXPECT_EQ(Doc().GetCurrentNote()->TextLabels().size(), 1u);
    // The mail program runs on its own; the program does not wait for it.
    ASSERT_TRUE(ui::testing::RunUntil([&] { return mail.Arguments().has_value(); }));
    const auto arguments = mail.Arguments();
    // A note without title or body text still sends: neither is handed over, the picture is.
    EXPECT_EQ(std::vector<std::string>(arguments->begin(), arguments->end() - 1),
              (std::vector<std::string>{"--utf8", "--attach"}));
    // The event loop may have shown the note afresh in a view of its own.
    auto& shown = dynamic_cast<CNoteView&>(*frame.GetActiveView());
    const gdi::Dib& drawing = shown.Canvas()->NoteBitmap();
    const auto decoded =
        imaging::DecodePictureFile(arguments->back(), {drawing.Width(), drawing.Height()}, 24);
    ASSERT_TRUE(decoded.Ok());
    int dark = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 120; ++x) {
            const gdi::Colour c = decoded.picture.GetColour(x, y);
            dark += c.red + c.green + c.blue < 300;
        }
    EXPECT_GT(dark, 50) << "the typed letters are in the picture";
}

// Send Note chosen from the soft-key menu gives the program back while the mail program runs: the
// user draws on, and the mail program's refusal, which comes only once that stroke is drawn, is
// still collected and said.
TEST_F(CaptureAndSendTest, TheProgramGoesOnWhileTheMailProgramAnswers)
{
    device.WriteNotes({{kWhite}});
    CJextoFrameWnd& frame = Start();
    // Taken afresh each time: the event loop may show the note in a new view.
    const auto view = [&] { return dynamic_cast<CNoteView*>(frame.GetActiveView()); };
    const auto inked = [&] {
        const gdi::Dib& drawing = view()->Canvas()->NoteBitmap();
        for (int y = 0; y < drawing.Height(); ++y)
            for (int x = 0; x < drawing.Width(); ++x)
                if (drawing.GetColour(x, y) != gdi::White)
                    return true;
        return false;
    };
    ASSERT_FALSE(inked());
    testsupport::MailStandIn mail(3, true);

    ui::testing::Script steps;
    steps.When([] { return !ui::OpenPopupItemRects().empty(); },
               [] { ui::testing::Tap(ui::testing::Centre(ui::OpenPopupItemRects()[0])); });
    steps.When([&] { return mail.Arguments().has_value(); },
               [&] {
                   ui::testing::PenStroke({view()->ClientToScreen({40, 200}),
                                           view()->ClientToScreen({200, 220}),
                                           view()->ClientToScreen({300, 300})});
               });
    // Released as soon as the stroke is in: the program looks for the answer only so long.
    steps.When(inked, [&] { mail.Release(); });
    steps.Start();
    // "Send Note", the first item of the right soft key's menu.
    const gdi::Rect keys = ui::LayOutScreen(ui::CurrentScreenProfile()).softKeys;
    ui::testing::Tap({keys.right - (keys.right - keys.left) / 4, (keys.top + keys.bottom) / 2});
    std::vector<std::string> told;
    EXPECT_TRUE(ui::testing::RunUntil([&] {
        told = device.TakeMessages();
        return !told.empty();
    }));
    EXPECT_TRUE(steps.Done());
    ui::testing::Flush();
    ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-send-drawing-on.png");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("The note was saved as a picture, but no e-mail program could be "
                            "opened to send it (xdg-email ended with code 3).",
                            0),
              0u)
        << told[0];
}

TEST_F(CaptureAndSendTest, ACaptureThatGivesNoPictureIsSaidAndMakesNoNote)
{
    for (const CaptureStart& start : kCaptureStarts) {
        SCOPED_TRACE(start.what);
        Capture<BlindApp>(start);
        EXPECT_EQ(device.TakeMessages(),
                  std::vector<std::string>{"The screen could not be captured."});
        EXPECT_EQ(Doc().CountNotes(), 1);
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 0);
        EndInProcess(app);
    }
}

TEST_F(CaptureAndSendTest, AScreenWiderThan1023PixelsBecomesANoteOfItsWholeWidth)
{
    for (const CaptureStart& start : kCaptureStarts) {
        SCOPED_TRACE(start.what);
        Capture<WideScreenApp>(start);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
        ASSERT_EQ(Doc().CountNotes(), 2);
        Note& note = *Doc().GetCurrentNote();
        EXPECT_EQ(note.GetRecordIndex(), 1);
        BitmapHeader stored;
        ASSERT_TRUE(note.GetBitmapHeader(stored));
        EXPECT_EQ(stored.width, WideScreenApp::kScreen.width);
        EXPECT_EQ(stored.height, WideScreenApp::kScreen.height);
        auto& view = dynamic_cast<CNoteView&>(*app->GetMainFrame()->GetActiveView());
        const gdi::Dib& drawing = view.Canvas()->NoteBitmap();
        EXPECT_EQ(drawing.GetColour(1100, 100), gdi::White);
        EXPECT_EQ(drawing.GetColour(1250, 100), (gdi::Colour{0, 0, 255}))
            << "the screen's right end is in the note, 1:1";
        EndInProcess(app);
    }
}

} // namespace
