// Send Note and the capture's failure in the program started stage by stage on a device of its own.
#include "app/CanvasTesting.h"
#include "app/CapturedScreen.h"
#include "app/JextoApp.h"
#include "app/JextoFrameWnd.h"
#include "app/JextoMessages.h"
#include "app/JextoTesting.h"
#include "app/NoteView.h"
#include "app/resources/ResourceIds.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/device/MessageBox.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/imaging/PictureDecoder.h"
#include "platform/testsupport/MailStandIn.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr uint16_t kYellow = 2;

// The program as it runs, but its capture of the screen gives nothing.
class BlindApp : public CJextoApp {
public:
    using CJextoApp::CJextoApp;
    // A null screen stands for a failed capture. Nothing else is overridden, so the start and the
    // message handling run as in CJextoApp.
    std::unique_ptr<CapturedScreen> CaptureScreen() override { return nullptr; }
};

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before a test starts the program, so that its messages go to the log TakeMessages
        // reads.
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        ui::SetScreenProfile({480, 640, 192});
    }
    void TearDown() override
    {
        // The app is still here when a test leaves it running or a failed ASSERT ends the test
        // early; tests that start several copies have already reset theirs.
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        ui::testing::Flush();
        unsetenv(device::kMessageLogVariable);
    }

    // App lets a test start a subclass such as BlindApp. The stages must run in this order. They
    // are checked with EXPECT because ASSERT returns without a value, which a function returning a
    // reference does not allow.
    template <class App = CJextoApp>
    CJextoFrameWnd& Start(const std::string& word = "")
    {
        app = std::make_unique<App>(device.Root(), word);
        EXPECT_TRUE(app->InitApplication());
        EXPECT_TRUE(app->CheckSingleInstance());
        EXPECT_TRUE(app->InitInstance());
        ui::testing::Flush();
        return *app->GetMainFrame();
    }

    CJextoDoc& Doc() { return *app->GetDocument(); }
    // Call this only while the note view is the active one: for another view the cast gives null.
    // The reference is to the view's own bitmap, so it must not be kept past the app.
    const gdi::Dib& Drawing()
    {
        return dynamic_cast<CNoteView*>(app->GetMainFrame()->GetActiveView())
            ->Canvas()
            ->NoteBitmap();
    }

    // The files left in the device's temporary folder.
    std::vector<std::string> TempFiles()
    {
        std::vector<std::string> names;
        std::error_code ignored;
        // With the error code given, a missing folder yields an empty list instead of an
        // exception.
        for (const auto& entry :
             std::filesystem::directory_iterator(device.Host(u"\\Windows\\Temp"), ignored))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets a test compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TestDevice device;
    // Declared after the device, so it is destroyed first, while the device's folder still exists.
    std::unique_ptr<CJextoApp> app;
};

TEST_F(PicturesTest, SendWritesTheDrawingAsAJpegAndOpensAMessageWithIt)
{
    device.WriteNotes({{kYellow, 200, 160}});
    CJextoFrameWnd& frame = Start();
    Note* note = Doc().GetCurrentNote();
    ASSERT_NE(note, nullptr);
    // The umlaut and sharp s show whether the encoding survives; the semicolon and $HOME would be
    // changed if the title passed through a shell unquoted.
    note->SetNoteString(NoteElementTag::NoteTitle, u"Größe; $HOME");
    note->SetNoteString(NoteElementTag::BodyText, u"two\nlines");
    testsupport::MailStandIn mail;

    frame.OnCommand(ID_NOTE_SEND);

    const auto arguments = mail.Arguments();
    ASSERT_TRUE(arguments) << "the compose form was asked for";
    ASSERT_EQ(arguments->size(), 7u);
    // The first six arguments are fixed; the seventh is the picture's path, whose name differs
    // from run to run and is checked separately below.
    EXPECT_EQ((std::vector<std::string>(arguments->begin(), arguments->end() - 1)),
              (std::vector<std::string>{"--utf8", "--subject", "Größe; $HOME", "--body",
                                        "two\nlines", "--attach"}));
    const std::filesystem::path jpeg = arguments->back();
    const auto devicePath = device.Root().ToDevicePath(jpeg);
    ASSERT_TRUE(devicePath) << jpeg;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(devicePath->rfind(u"\\Windows\\Temp\\jexto", 0), 0u);
    EXPECT_EQ(jpeg.extension(), ".JPG");

    const gdi::Dib& drawing = Drawing();
    const auto decoded = imaging::DecodePictureFile(jpeg, {drawing.Width(), drawing.Height()}, 24);
    ASSERT_TRUE(decoded.Ok());
    // Both sizes must match before the loop, which reads the two pictures at the same coordinates.
    ASSERT_EQ(decoded.picture.Width(), drawing.Width());
    ASSERT_EQ(decoded.picture.Height(), drawing.Height());
    long total = 0;
    for (int y = 0; y < drawing.Height(); ++y)
        for (int x = 0; x < drawing.Width(); ++x) {
            const gdi::Colour a = drawing.GetColour(x, y);
            const gdi::Colour b = decoded.picture.GetColour(x, y);
            // Sums the differences of the three channels: a pixel off by 3, 0 and 6 adds 9, which
            // is 3 per channel once the total is divided by width * height * 3.
            total +=
                std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
        }
    // Within JPEG's error on average; a flipped, mirrored or mis-ordered copy is far off.
    EXPECT_LT(double(total) / (drawing.Width() * drawing.Height() * 3), 4.0);

    // Both files stay: the name the system made and the picture beside it.
    const std::string stem = jpeg.stem().string();
    // Upper case sorts before lower case here, so .JPG comes ahead of .tmp.
    EXPECT_EQ(TempFiles(), (std::vector<std::string>{stem + ".JPG", stem + ".tmp"}));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

TEST_F(PicturesTest, WithoutAMailProgramTheUserIsToldAndThePictureIsKept)
{
    device.WriteNotes({{kYellow, 200, 160}});
    CJextoFrameWnd& frame = Start();
    for (const bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "xdg-email finds no mail program" : "no xdg-email");
        // Copied into a string, since the pointer getenv returns may no longer hold once setenv
        // changes the variable.
        const std::string path = std::getenv("PATH");
        std::optional<testsupport::MailStandIn> mail;
        if (refusing)
            mail.emplace(3);
        else
            setenv("PATH", testsupport::PathWithoutMailProgram().c_str(), 1);
        frame.OnCommand(ID_NOTE_SEND);
        // Put back before the checks, so that a failed ASSERT cannot leave later tests with the
        // shortened path.
        if (!refusing)
            setenv("PATH", path.c_str(), 1);

        const std::vector<std::string> told = device.TakeMessages();
        ASSERT_EQ(told.size(), 1u);
        // Only the start is compared, because the reason in the brackets differs between the two
        // passes.
        EXPECT_EQ(told[0].rfind("The note was saved as a picture, but no e-mail program could be "
                                "opened to send it (",
                                0),
                  0u)
            << told[0];
        const auto kept = told[0].find("The picture is kept as \\Windows\\Temp\\jexto");
        ASSERT_NE(kept, std::string::npos) << told[0];
        // The words before the path are 23 characters long, and the length leaves out the closing
        // full stop. With kept at 100 in a text of 160, the path is the 36 characters from 123 to
        // 158.
        const std::string picture = told[0].substr(kept + 23, told[0].size() - kept - 24);
        EXPECT_GT(std::filesystem::file_size(device.Host(device::ToUtf16(picture))), 0u);
    }
}

TEST_F(PicturesTest, AJpegThatCannotBeMadeSaysEachStepAndComposesNothing)
{
    struct Case {
        const char* what;
        std::function<void(CJextoFrameWnd&)> arrange;
        // The messages in the order they appear, from the innermost step that failed out to the
        // command itself.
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
             // A plain file takes the folder's name, so no temporary file can be made inside it.
             testsupport::WriteFileText(device.Host(u"\\Windows\\Temp"), "not a folder");
         },
         {"SaveNoteViewToTempFile() - CreateImageEncoderToFIle failed",
          "OnNoteSend() - failed to save temp jpeg file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a new file holding one note, whatever the case before left.
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes({{kYellow, 200, 160}});
        CJextoFrameWnd& frame = Start();
        testsupport::MailStandIn mail;
        // Arranged after the start, so the program comes up normally and only the send meets the
        // obstacle.
        c.arrange(frame);
        frame.OnCommand(ID_NOTE_SEND);
        EXPECT_EQ(device.TakeMessages(), c.told);
        EXPECT_FALSE(mail.Arguments()) << "no message is composed";
        app->ExitInstance();
        app.reset();
        ui::testing::Flush();
        // Removes a plain file as well as a folder and accepts a missing path, so it clears up
        // after either case.
        std::filesystem::remove_all(device.Host(u"\\Windows\\Temp"));
    }
}

TEST_F(PicturesTest, ACaptureThatGivesNoPictureIsSaidAndMakesNoNote)
{
    struct Case {
        const char* what;
        const char* word;
        bool viaMessage; // the running copy is told to capture
    } const cases[] = {
        {"a Capture start", "Capture", false},
        {"a running copy told to capture", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes({{kYellow, 200, 160}});
        Start<BlindApp>(c.word);
        // With the Capture word the failure has already happened inside Start; the running copy
        // needs the message posted, and the flush delivers it before the log is read.
        if (c.viaMessage) {
            app->GetMainFrame()->Post({JextoMessages().capture, 0, 0, nullptr});
            ui::testing::Flush();
        }
        EXPECT_EQ(device.TakeMessages(),
                  std::vector<std::string>{"The screen could not be captured."});
        // One note, still at record 0, shows that no empty note was added for the failed capture.
        EXPECT_EQ(Doc().CountNotes(), 1);
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 0);
        app->ExitInstance();
        app.reset();
        ui::testing::Flush();
    }
}

} // namespace
