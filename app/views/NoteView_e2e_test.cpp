// Ink and typed text in the real program on a device laid out by jexto-device, drawn and typed
// through the display server as a user does it.
#include "app/core/CanvasTesting.h"
#include "app/core/InkPen.h"
#include "app/frame/JextoTesting.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Screen.h"

#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The colour number in the note file and, below, the colour it shows as. Seeing the latter on the
// screen tells a test that the program is up and has painted its note.
constexpr uint16_t kYellowNote = 2;
constexpr gdi::Colour kYellowOnScreen{255, 255, 0};
constexpr gdi::Colour kBlackOnScreen{0, 0, 0};

// Runs the installed program as a separate process, so a test learns of its progress only from
// screen pixels, the note file and the messages it left. Notes and settings are written before
// StartJexto, for the program to find them as it starts.
class NoteViewEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = device.InstallPackage();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    // Loads the settings and changes two fields, so the others keep their values. A failed ASSERT
    // in a helper like this ends the helper alone, not the test that called it.
    void UsePen(uint16_t penTool)
    {
        NoteList list(device.NoteFile().string());
        NoteSettings& settings = list.LoadSettings();
        settings.PenTool = penTool;
        settings.InkColour = 1; // black
        ASSERT_TRUE(list.SaveSettings());
    }

    std::unique_ptr<testsupport::BackgroundProgram> StartJexto()
    {
        return device.StartProgram("vga");
    }

    // Note 0's stored drawing; none while it holds none.
    std::optional<gdi::Dib> StoredDrawing()
    {
        // A list opened for each call reads the file as it stands at that moment, which lets
        // WaitUntil poll for what the program writes, and it is gone again when the call returns.
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        return note ? ReadStoredDrawing(*note) : std::nullopt;
    }
    // The colour of note 0's stored drawing at a point; none while it holds no drawing.
    std::optional<gdi::Colour> StoredColour(gdi::Point at)
    {
        auto drawing = StoredDrawing();
        if (!drawing)
            return std::nullopt;
        return drawing->GetColour(at.x, at.y);
    }
    // A note that cannot be read gives the same empty list as a note without labels, so a caller
    // polls until the list is no longer empty.
    std::vector<TextLabel> StoredLabels()
    {
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        return note ? note->TextLabels() : std::vector<TextLabel>{};
    }

    // Waits for the yellow note and draws a zigzag across it: where the ink shows on the screen,
    // and where it lies in the note.
    void DrawZigzag(gdi::Point& middle, gdi::Point& inNote)
    {
        // The unscrolled note view begins at the corner of this area, so taking area.left and
        // area.top from a screen point gives the point in the note.
        const gdi::Rect area = ui::LayOutScreen(device::ScreenProfile{}).content;
        const gdi::Point start{area.left + 60, area.top + 120};
        // The long limit covers the start of the program as well as its first paint.
        ASSERT_TRUE(ui::testing::RunUntil(
            [&] { return ui::testing::ScreenPixel(start) == kYellowOnScreen; }, 30000));
        std::vector<gdi::Point> drag;
        // There are 41 points, 5 pixels apart, running from start.x to start.x + 200 with y
        // swinging between 0 and 3. Point 20 lies at start.x + 100 with y offset 0, and the thick
        // pen also covers the pixel below it, which is the one looked at as middle.
        for (int i = 0; i <= 40; ++i)
            drag.push_back({start.x + 5 * i, start.y + (i % 2) * 3});
        ui::testing::PenStroke(drag);
        middle = {start.x + 100, start.y + 1};
        inNote = {middle.x - area.left, middle.y - area.top};
        // Waiting for the ink proves that the program has taken in the stroke, so what the test
        // does next cannot overtake it.
        ASSERT_TRUE(ui::testing::RunUntil(
            [&] { return ui::testing::ScreenPixel(middle) == kBlackOnScreen; }));
    }

    TestDevice device;
};

TEST_F(NoteViewEndToEndTest, ADragDrawsInkThatIsInTheNoteFileAfterSwitchingNotes)
{
    // Two notes, so that Up has another one to go to: leaving note 0 is what stores its ink.
    device.WriteNotes({{kYellowNote}, {kYellowNote}});
    UsePen(kPenThick);
    auto jexto = StartJexto();
    // The note view starts at the top-left corner of the program's area, below the caption.
    const gdi::Rect area = ui::LayOutScreen(device::ScreenProfile{}).content;
    const gdi::Point start{area.left + 60, area.top + 120};
    ASSERT_TRUE(ui::testing::RunUntil(
        [&] { return ui::testing::ScreenPixel(start) == kYellowOnScreen; }, 30000))
        << "the program shows its yellow note";

    // A fast zigzag: the program sees it as a few moves carrying the points in between.
    std::vector<gdi::Point> drag;
    for (int i = 0; i <= 40; ++i)
        drag.push_back({start.x + 5 * i, start.y + (i % 2) * 3});
    ui::testing::PenStroke(drag);
    const gdi::Point middle{start.x + 100, start.y + 1};
    // In note coordinates this is (60 + 100, 120 + 1) = (160, 121), whatever the height of the
    // caption above the area.
    const gdi::Point inNote{middle.x - area.left, middle.y - area.top};
    EXPECT_TRUE(ui::testing::RunUntil([&] {
        return ui::testing::ScreenPixel(middle) == kBlackOnScreen;
    })) << "the ink shows at once";
    ui::testing::SaveScreenshot(SCREENSHOT_DIR "/jexto-ink-drag.png");
    // WriteNotes gave the note a colour and no drawing, so nullopt means that no bitmap has been
    // written yet; a blank one would answer yellow.
    EXPECT_EQ(StoredColour(inNote), std::nullopt) << "no drawing is written per stroke";

    ui::testing::PressKey(ui::Key::Up);
    // The program writes in its own time after the key press, so the file is polled.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StoredColour(inNote) == gdi::Black; }))
        << "the note left holds the ink";
    // The point (160, 181) is well clear of the zigzag: the stored bitmap is filled with the
    // note's colour around the ink.
    EXPECT_EQ(StoredColour({inNote.x, inNote.y + 60}), (gdi::Colour{255, 255, 0}));
    // An empty list shows that the program had nothing to complain of on the way.
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Follows typed text through its two stored forms, the label with its text and box and the pixels
// drawn for it, and checks that they agree.
TEST_F(NoteViewEndToEndTest, TextTypedOntoANoteIsALabelAndItsInkInTheNoteFile)
{
    device.WriteNotes({{kYellowNote}, {kYellowNote}});
    UsePen(kPenText);
    auto jexto = StartJexto();
    const gdi::Rect area = ui::LayOutScreen(device::ScreenProfile{}).content;
    const gdi::Point start{area.left + 60, area.top + 120};
    ASSERT_TRUE(ui::testing::RunUntil(
        [&] { return ui::testing::ScreenPixel(start) == kYellowOnScreen; }, 30000));

    // With the text tool the first tap opens an edit instead of starting a stroke.
    ui::testing::Tap(start);
    // The open edit shows its caret where the pen landed.
    ASSERT_TRUE(ui::testing::RunUntil([&] {
        return ui::testing::ScreenPixel({start.x, start.y + 5}) == kBlackOnScreen;
    })) << "an edit opens at the tap";
    ui::testing::TypeText("call back");
    // A tap beside the edit commits it; leaving the note stores it.
    ui::testing::Tap({area.left + 10, area.top + 20});
    ui::testing::PressKey(ui::Key::Up);
    // Labels, not pixels, are the sign that the note has been stored; the checks below then read
    // the file once more.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !StoredLabels().empty(); }));

    const std::vector<TextLabel> labels = StoredLabels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, u"call back");
    const TextLabelHeader& box = labels[0].header;
    // The box starts exactly where the pen landed, in note coordinates: (60, 120).
    EXPECT_EQ(box.x, start.x - area.left);
    EXPECT_EQ(box.y, start.y - area.top);
    ASSERT_GT(box.width, 0);
    ASSERT_GT(box.height, 0);
    // The ink of the text lies in the label's box, and only there.
    auto drawing = StoredDrawing();
    ASSERT_TRUE(drawing);
    // Every pixel that is not exactly the note's yellow counts as ink, so blended edge pixels of
    // the letters count too. The box is half open: with x = 60 and width 50 it covers columns 60
    // to 109.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < drawing->Height(); ++y)
        for (int x = 0; x < drawing->Width(); ++x) {
            if (drawing->GetColour(x, y) == kYellowOnScreen)
                continue;
            const bool in =
                x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            // The conditional yields one of the two counters itself, so the increment changes that
            // counter.
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Here no key press leaves the note, so the ink can reach the file only by what the program does
// as it ends.
TEST_F(NoteViewEndToEndTest, AProgramEndedFromOutsideKeepsTheInkInTheNoteFile)
{
    struct Case {
        const char* what;
        // Gives true when the signal was delivered or the connection was cut, so a case that
        // failed to hit the program stops the test instead of waiting for an end that does not
        // come.
        std::function<bool(pid_t)> end;
        int exitCode;
    } const cases[] = {
        {"SIGTERM", [](pid_t pid) { return kill(pid, SIGTERM) == 0; }, 0},
        {"SIGINT", [](pid_t pid) { return kill(pid, SIGINT) == 0; }, 0},
        {"SIGHUP", [](pid_t pid) { return kill(pid, SIGHUP) == 0; }, 0},
        // The session's display goes: nothing may be drawn any more, but the note is kept.
        {"lost display", [](pid_t pid) { return ui::testing::CutDisplayConnection(pid); }, 1},
    };
    const gdi::Rect area = ui::LayOutScreen(device::ScreenProfile{}).content;
    const gdi::Point start{area.left + 60, area.top + 120};
    const gdi::Point middle{start.x + 100, start.y + 1};
    const gdi::Point inNote{middle.x - area.left, middle.y - area.top};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh file for each case: ink left by the SIGTERM case could otherwise pass for that
        // of the SIGINT case.
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes({{kYellowNote}});
        UsePen(kPenThick);
        auto jexto = StartJexto();
        ASSERT_TRUE(ui::testing::RunUntil(
            [&] { return ui::testing::ScreenPixel(start) == kYellowOnScreen; }, 30000));
        std::vector<gdi::Point> drag;
        for (int i = 0; i <= 40; ++i)
            drag.push_back({start.x + 5 * i, start.y + (i % 2) * 3});
        ui::testing::PenStroke(drag);
        // The program must have drawn the stroke before it is ended, or there would be nothing to
        // keep.
        ASSERT_TRUE(ui::testing::RunUntil(
            [&] { return ui::testing::ScreenPixel(middle) == kBlackOnScreen; }));

        ASSERT_TRUE(c.end(jexto->Pid()));
        // Waiting for the process to end comes first, so a single read of the file is enough
        // below, without polling.
        EXPECT_EQ(jexto->WaitForEnd(), c.exitCode);
        EXPECT_EQ(StoredColour(inNote), gdi::Black) << "the stroke is in the note file";
        EXPECT_EQ(StoredColour({inNote.x, inNote.y + 60}), (gdi::Colour{255, 255, 0}));
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

// Goes through a failed store and its recovery: the ink has to survive two refused switches on the
// screen and reach the file without being drawn again.
TEST_F(NoteViewEndToEndTest, InkThatCannotBeStoredStaysOnTheScreenAndIsStoredOnceTheFileWorks)
{
    device.WriteNotes({{kYellowNote}, {kYellowNote}});
    UsePen(kPenThick);
    auto jexto = StartJexto();
    gdi::Point middle;
    gdi::Point inNote;
    DrawZigzag(middle, inNote);
    // An ASSERT that fails inside DrawZigzag returns from that helper only; this check stops the
    // test as well.
    if (HasFatalFailure())
        return;

    // Another program holds the note file: the note cannot be stored, twice over.
    auto holder = std::make_unique<NoteList>(device.NoteFile().string());
    // Start makes this list the holder of the file, and from here until holder.reset() the program
    // cannot write it.
    ASSERT_TRUE(holder->Start());
    std::vector<std::string> told;
    // The second press waits for the message of the first, so two messages show that each press
    // was refused and reported. TakeMessages hands over only what came since the last call, hence
    // the gathering in told.
    for (size_t press = 1; press <= 2; ++press) {
        ui::testing::PressKey(ui::Key::Up);
        // Running out of time is no failure by itself; the comparison below then shows which
        // messages did come.
        testsupport::WaitUntil(
            [&] {
                auto more = device.TakeMessages();
                told.insert(told.end(), more.begin(), more.end());
                return told.size() >= press;
            },
            std::chrono::seconds(10));
    }
    ui::testing::Flush();
    EXPECT_EQ(told, std::vector<std::string>(2, "Your note could not be stored. The note file "
                                                "\\Program Files\\Jexto\\Notes.jxn cannot be "
                                                "written: another program is using it. Nothing was "
                                                "lost: the note stays on the screen and is "
                                                "stored as soon as the file can be written again."))
        << "said at each press that failed";
    EXPECT_EQ(ui::testing::ScreenPixel(middle), kBlackOnScreen)
        << "the drawing stays on the screen";

    // With the file free again one more press stores the ink the view was still holding; no new
    // stroke is made.
    holder.reset();
    ui::testing::PressKey(ui::Key::Up);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StoredColour(inNote) == gdi::Black; }))
        << "stored by the next store that can write";
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Covers the way a note takes when it cannot be stored at the end: into a file of its own, then,
// at the next start, back to the end of the note file.
TEST_F(NoteViewEndToEndTest, InkThatCannotBeStoredAtTheEndIsKeptInAFileOfItsOwnAndOfferedBack)
{
    device.WriteNotes({{kYellowNote}, {kYellowNote}});
    UsePen(kPenThick);
    const std::filesystem::path keptFile = device.Host(u"\\Program Files\\Jexto\\Notes kept 1.jxn");
    // A file of that name is never written over: the next name is taken.
    std::filesystem::create_directories(device.Host(u"\\My Documents"));
    // Three bytes that are no note file occupy the first name, so the program has to take number
    // 2; they are compared again after it has ended.
    WriteFileBytes(keptFile.string(), {1, 2, 3});
    const std::filesystem::path kept = device.Host(u"\\Program Files\\Jexto\\Notes kept 2.jxn");
    auto jexto = StartJexto();
    gdi::Point middle;
    gdi::Point inNote;
    DrawZigzag(middle, inNote);
    if (HasFatalFailure())
        return;

    // Another program holds the note file as the system ends Jexto.
    auto holder = std::make_unique<NoteList>(device.NoteFile().string());
    ASSERT_TRUE(holder->Start());
    ASSERT_EQ(kill(jexto->Pid(), SIGTERM), 0);
    // The exit code stays 0 though the note file could not be written.
    EXPECT_EQ(jexto->WaitForEnd(), 0);
    const std::string keptText =
        "Your note could not be stored as Jexto ended. The note file \\Program "
        "Files\\Jexto\\Notes.jxn cannot be written: another program is using it. The note was "
        "kept whole in \\Program Files\\Jexto\\Notes kept 2.jxn, a note file of its own. To "
        "bring it back, start Jexto once the note file can be written and answer Yes when it "
        "offers to add the kept note to your notes.";
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{keptText});
    EXPECT_EQ(ReadFileBytes(keptFile.string()), (Bytes{1, 2, 3})) << "never written over";
    {
        // The block closes this list before the program starts again, which has to read the kept
        // file and then remove it.
        NoteList file(kept.string());
        // One record, though the note file has two: only the note that could not be stored was
        // kept.
        ASSERT_EQ(file.CountRecords(), 1);
        auto note = file.LoadNote(0);
        ASSERT_TRUE(note);
        const std::optional<gdi::Dib> ink = ReadStoredDrawing(*note);
        ASSERT_TRUE(ink);
        EXPECT_EQ(ink->GetColour(inNote.x, inNote.y), gdi::Black) << "the note kept whole";
    }
    holder.reset();
    // Read after the holder let go, so nullopt speaks for the file's content and not for the hold
    // on it.
    EXPECT_EQ(StoredColour(inNote), std::nullopt) << "the note file was not written";

    // The next start offers it back; the log answers Yes.
    auto again = StartJexto();
    // The kept file disappearing is the sign that the note has been taken over, so the messages
    // are read after that.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !std::filesystem::exists(kept); },
                                       std::chrono::seconds(30)));
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{
                  "When Jexto last ended, a note it could not store was kept in \\Program "
                  "Files\\Jexto\\Notes kept 2.jxn. Add it to the end of your notes now? If you "
                  "answer No, the file stays as it is and Jexto asks again at its next start."});
    device.EndDeviceStartedJexto();
    // The note file is opened only once the program is gone.
    again->WaitForEnd();
    NoteList list(device.NoteFile().string());
    // The two notes of the start and the one brought back, which as the last has index 2.
    ASSERT_EQ(list.CountRecords(), 3);
    auto back = list.LoadNote(2);
    ASSERT_TRUE(back);
    const std::optional<gdi::Dib> ink = ReadStoredDrawing(*back);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->GetColour(inNote.x, inNote.y), gdi::Black) << "the note is back as the last";
}

} // namespace
