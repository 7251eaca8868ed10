/*
 * Drives a note view in this process, in a real frame with simulated pen strokes, and checks the
 * canvas bitmap, the note or its file, and the pixels on the screen. ViewTestHost plays the
 * program around the view: it supplies the files in a test folder and collects message boxes as
 * text. A test first fills the note file, then calls ShowNoteView, which opens the document on it,
 * and only then draws. Ink reaches the file in two steps, the store hint into the note and
 * SaveCurrentNote into the file.
 */
#include "app/views/NoteView.h"

#include "app/core/VoiceScratchFile.h"
#include "app/document/JextoDoc.h"
#include "app/services/JextoMessages.h"
#include "app/document/UpdateHints.h"

#include "app/core/CanvasTesting.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"
#include "platform/device/TextEncoding.h"
#include "app/resources/ResourceIds.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr gdi::Colour kYellow{255, 255, 0}; // note colour 2
constexpr uint16_t kYellowNote = 2;

// The program around the views: the note file and scratch file in a test folder, the base size,
// the input panel, and what the views show in message boxes.
class ViewTestHost : public DocumentHost, public CanvasHost, public device::MessagePresenter {
public:
    explicit ViewTestHost(const TempFolder& folder)
        : notePath(folder.Path("Notes.jxn")), voice(folder.Path("TempNote.wav"))
    {
    }

    std::string GetNoteFilePath() override { return notePath; }
    std::u16string GetNoteFileDevicePath() override { return u"\\My Documents\\Notes.jxn"; }
    VoiceScratchFile& GetVoiceScratchFile() override { return voice; }
    bool IsOpenedWithIndex() const override { return false; }
    uint32_t ReadNextAlarmId() override { return 0; }
    int GetLogPixelsX() override { return 96; }
    void BroadcastShowNoteView(uint32_t) override {}

    // Handed out by reference and kept in the host, so a test can read the size the first view
    // learned, and a view made later finds it there.
    NoteBaseSize& GetNoteBaseSize() override { return baseSize; }
    // 16 bits per pixel is the depth the storing test calls ours; a 24-bit drawing is one of
    // another depth.
    DisplayInfo GetDisplayInfo() const override { return {16, 96}; }
    // A view first shown while this is true gets no canvas.
    bool IsInputPanelUp() override { return panelUp; }

    // Answers at once, so a message cannot hold up the test, and keeps the text for comparison.
    device::MessageAnswer Show(const device::MessageRequest& request) override
    {
        messages.push_back(device::ToUtf8(request.text));
        return device::MessageAnswer::Ok;
    }

    std::string notePath;
    VoiceScratchFile voice;
    NoteBaseSize baseSize;
    bool panelUp = false;
    std::vector<std::string> messages;
};

// The frame the view is shown in, with the note switches that reached it.
class SwitchRecordingFrame : public ui::FrameWindow {
public:
    // The message number is read here, so RegisterJextoMessages must have run before a frame is
    // made; SetUp sees to that. The handler only records the request, and the document stays on
    // its current note.
    SwitchRecordingFrame()
    {
        MapMessage(JextoMessages().switchNote, [this](ui::Message& message) {
            switched.push_back({message.id, message.wParam});
            return std::int64_t{0};
        });
    }

    std::vector<std::pair<ui::MessageId, int64_t>> switched;
};

// Note i of the file gets whatever make(i, note) gives it.
void MakeNotes(const std::string& path, int count, const std::function<void(int, Note&)>& make = {})
{
    // The notes are written through a list of their own, which is closed before the document opens
    // the same file.
    NoteList list(path);
    for (int i = 0; i < count; ++i) {
        uint16_t index = StoreRecord::kNoRecord;
        auto note = list.CreateNote(index);
        ASSERT_TRUE(note);
        note->SetColour(kYellowNote);
        // Runs before SaveRecord, so whatever make changes goes into the file with the note.
        if (make)
            make(i, *note);
        ASSERT_TRUE(note->SaveRecord());
    }
    list.SaveSettingsAndClose();
}

// To be called after MakeNotes and before ShowNoteView, so that the document finds the tool in the
// file when it opens it.
void SetPreferences(const std::string& path, uint16_t penTool)
{
    NoteList list(path);
    NoteSettings& settings = list.LoadSettings();
    settings.PenTool = penTool;
    settings.InkColour = 1; // black
    ASSERT_TRUE(list.SaveSettings());
}

// The drawing a note holds, at 16 bits per pixel; empty when it holds none.
gdi::Dib StoredDrawing(Note& note)
{
    // The first header is read for the size alone, as the bitmap that receives the pixels must be
    // made to measure before ReadBitmap fills it.
    BitmapHeader stored;
    if (!note.GetBitmapHeader(stored))
        return {};
    gdi::Dib drawing = *gdi::Dib::Create(stored.width, stored.height, 16);
    BitmapHeader header;
    uint32_t mode = 0;
    EXPECT_TRUE(note.ReadBitmap(header, drawing.Bytes(), stored.height, stored.width,
                                static_cast<uint32_t>(drawing.Stride()), 16, mode));
    return drawing;
}

// A note that cannot be loaded and one without a drawing both give an empty bitmap, so a width of
// 0 is how a test sees that nothing was stored.
gdi::Dib StoredDrawingInFile(const std::string& path, uint16_t n)
{
    NoteList list(path);
    auto note = list.LoadNote(n);
    return note ? StoredDrawing(*note) : gdi::Dib();
}

int CountColour(const gdi::Dib& dib, gdi::Colour colour)
{
    int count = 0;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            count += dib.GetColour(x, y) == colour;
    return count;
}

// Holds one document, one frame and the view in it. The frame owns the view, so the view pointer
// is good only until frame.reset().
class NoteViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The profile and the message numbers must be in place before a frame is created.
        ui::SetScreenProfile({480, 640, 96});
        RegisterJextoMessages();
        ui::UseMessagePresenter(&host);
    }

    void TearDown() override
    {
        // The frame goes first because its view refers to the document. Flush then works off what
        // is still queued while the presenter is set, and the presenter is taken away before the
        // host behind it is destroyed.
        frame.reset();
        doc.reset();
        ui::testing::Flush();
        ui::UseMessagePresenter(nullptr);
    }

    // The document on the note file and a frame showing a note view of its current note; without
    // the show hint, as at start-up, the view has only its initial update.
    void ShowNoteView(bool showHint = true)
    {
        doc = std::make_unique<CJextoDoc>(host);
        frame = std::make_unique<SwitchRecordingFrame>();
        ASSERT_TRUE(frame->Create(doc.get(), "Jexto"));
        frame->Show(true);
        view = static_cast<CNoteView*>(frame->SwapToView(std::make_unique<CNoteView>(*doc, host)));
        ASSERT_NE(view, nullptr);
        if (showHint)
            doc->UpdateViewsShowNote();
        ui::testing::Flush();
    }

    // A note point as the screen point the pen must touch, with the view's scroll position.
    gdi::Point OnScreen(gdi::Point notePoint) const
    {
        // With the view scrolled by (120, 160), note point (160, 200) is touched at window point
        // (40, 40).
        const gdi::Point scroll = view->GetScrollPosition();
        return view->ClientToScreen({notePoint.x - scroll.x, notePoint.y - scroll.y});
    }

    void Stroke(const std::vector<gdi::Point>& notePoints)
    {
        std::vector<gdi::Point> path;
        for (const gdi::Point& p : notePoints)
            path.push_back(OnScreen(p));
        ui::testing::PenStroke(path);
    }

    // This is the live bitmap, which changes with the next stroke; a test that compares before and
    // after has to copy it.
    const gdi::Dib& Drawing() { return view->Canvas()->NoteBitmap(); }

    // Stands before host, whose constructor takes its paths from it: members are built in the
    // order written.
    TempFolder folder;
    ViewTestHost host{folder};
    std::unique_ptr<CJextoDoc> doc;
    std::unique_ptr<SwitchRecordingFrame> frame;
    CNoteView* view = nullptr;
};

TEST_F(NoteViewTest, AFastStrokeIsDrawnThroughEveryPointAndReachesTheNoteFileWhenStored)
{
    MakeNotes(host.notePath, 2);
    SetPreferences(host.notePath, kPenThin);
    ShowNoteView();
    ASSERT_TRUE(view->HasCanvas());
    // A note without a drawing starts as a canvas filled with its colour, so later black pixels
    // can only be ink.
    EXPECT_EQ(CountColour(Drawing(), kYellow), Drawing().Width() * Drawing().Height());

    // A zigzag whose corners only the recorded stylus points know of: the moves come in batches.
    std::vector<gdi::Point> zigzag;
    // There are 60 corners with x from 20 to 315 and y jumping between 20 and 60. Lines joining
    // just the move events would cut across corners, so ink at each of them shows that the
    // recorded points were used.
    for (int i = 0; i < 60; ++i)
        zigzag.push_back({20 + 5 * i, i % 2 ? 60 : 20});
    Stroke(zigzag);
    EXPECT_FALSE(view->IsPenDown());
    for (const gdi::Point& p : zigzag)
        EXPECT_EQ(Drawing().GetColour(p.x, p.y), gdi::Black) << p.x << "," << p.y;

    // The hint puts the drawing into the note in memory and marks it changed; SaveCurrentNote then
    // writes the file, so the file is read only after both.
    doc->UpdateViewsSaveNote();
    EXPECT_TRUE(doc->IsNoteChanged());
    doc->SaveCurrentNote();
    const gdi::Dib stored = StoredDrawingInFile(host.notePath, 0);
    ASSERT_EQ(stored.Width(), Drawing().Width());
    for (const gdi::Point& p : zigzag)
        EXPECT_EQ(stored.GetColour(p.x, p.y), gdi::Black) << p.x << "," << p.y;
    EXPECT_TRUE(StoredDrawingInFile(host.notePath, 1).Width() == 0)
        << "the other note is untouched";
}

TEST_F(NoteViewTest, ALargeNoteScrollsAndInkLandsUnderThePen)
{
    // The first view learns the base size; the note's drawing is twice that on each axis.
    MakeNotes(host.notePath, 1);
    // Shown only for the view to learn the base size; the document is then closed, and the file
    // made anew with a note measured by it.
    ShowNoteView();
    const int baseWidth = host.baseSize.Width();
    const int baseHeight = host.baseSize.Height();
    frame.reset();
    doc.reset();
    std::filesystem::remove(host.notePath);
    MakeNotes(host.notePath, 1, [&](int, Note& note) {
        gdi::Dib large = *gdi::Dib::Create(2 * baseWidth, 2 * baseHeight, 16);
        gdi::Painter(large).FillRect({0, 0, large.Width(), large.Height()}, kYellow);
        StoreDrawing(note, large);
    });
    SetPreferences(host.notePath, kPenThick);
    ShowNoteView();
    ASSERT_EQ(view->GetNoteBitmapWidth(), 2 * baseWidth);
    ASSERT_EQ(view->GetNoteBitmapHeight(), 2 * baseHeight);
    EXPECT_EQ(view->TotalSize(), (gdi::Size{2 * baseWidth, 2 * baseHeight}));

    view->ScrollToPosition({baseWidth / 2, baseHeight / 2});
    ui::testing::Flush();
    const gdi::Point scroll = view->GetScrollPosition();
    ASSERT_EQ(scroll, (gdi::Point{baseWidth / 2, baseHeight / 2}));
    // Window point (40, 40), written as a note point under the current scroll position.
    const gdi::Point from{scroll.x + 40, scroll.y + 40};
    Stroke({from, {scroll.x + 80, scroll.y + 40}, {scroll.x + 120, scroll.y + 40}});
    EXPECT_EQ(Drawing().GetColour(from.x, from.y), gdi::Black);
    EXPECT_EQ(Drawing().GetColour(scroll.x + 100, scroll.y + 40), gdi::Black);
    // Ink would lie here if the stroke ignored the scroll position.
    EXPECT_EQ(Drawing().GetColour(40, 40), kYellow) << "nothing at the window point itself";
    // The window shows the part of the note at the scroll position.
    EXPECT_EQ(ui::testing::ScreenPixel(OnScreen(from)), (gdi::Colour{0, 0, 0}));
    EXPECT_EQ(ui::testing::ScreenPixel(OnScreen({scroll.x + 40, scroll.y + 80})),
              (gdi::Colour{255, 255, 0}));
}

TEST_F(NoteViewTest, ALostCaptureEndsTheStrokeAndTheNextOneStartsAfresh)
{
    MakeNotes(host.notePath, 1);
    SetPreferences(host.notePath, kPenThick);
    ShowNoteView();
    ui::testing::PenDown(OnScreen({40, 40}));
    ui::testing::PenMove(OnScreen({80, 40}));
    EXPECT_TRUE(view->IsPenDown());
    EXPECT_EQ(Drawing().GetColour(60, 40), gdi::Black);

    // Called directly, in place of the window system taking the pen away in mid-stroke.
    view->OnPenCaptureLost();
    EXPECT_FALSE(view->IsPenDown());
    // A copy, since Drawing() refers to the bitmap that the next events might change.
    const gdi::Dib before = Drawing();
    ui::testing::PenMove(OnScreen({80, 120}));
    ui::testing::PenUp();
    EXPECT_EQ(CountColour(Drawing(), gdi::Black), CountColour(before, gdi::Black))
        << "no line and no end dot after the capture went";

    Stroke({{200, 120}, {240, 120}});
    EXPECT_EQ(Drawing().GetColour(220, 120), gdi::Black);
    // The point (140, 80) is the middle of a line from the old end (80, 40) to the new start (200,
    // 120), so it would be black if the strokes were joined.
    EXPECT_EQ(Drawing().GetColour(140, 80), kYellow)
        << "the new stroke is not joined to the old one";
}

TEST_F(NoteViewTest, TheSecondPressOfADoubleTapDrawsAsAnyOther)
{
    MakeNotes(host.notePath, 1);
    SetPreferences(host.notePath, kPenThick);
    ShowNoteView();
    // The tap and the stroke begin at the same point in quick succession, which makes the second
    // press a double tap.
    ui::testing::Tap(OnScreen({40, 40}));
    Stroke({{40, 40}, {80, 40}, {120, 40}, {120, 80}});
    EXPECT_FALSE(view->IsPenDown());
    EXPECT_EQ(Drawing().GetColour(100, 40), gdi::Black);
    EXPECT_EQ(Drawing().GetColour(120, 60), gdi::Black);
}

TEST_F(NoteViewTest, TheEraserAndClearingFollowTheDocument)
{
    MakeNotes(host.notePath, 1);
    SetPreferences(host.notePath, kPenThick);
    ShowNoteView();
    Stroke({{40, 40}, {200, 40}});
    ASSERT_EQ(Drawing().GetColour(100, 40), gdi::Black);

    // The tool is changed while the view is open and must hold for the next stroke.
    doc->SetPenTool(kPenEraser);
    Stroke({{80, 40}, {120, 40}});
    EXPECT_EQ(Drawing().GetColour(100, 40), kYellow) << "the eraser paints the note's colour";
    // The eraser went from x = 80 to 120, so the line at 180 has to be left.
    EXPECT_EQ(Drawing().GetColour(180, 40), gdi::Black);

    doc->ClearCurrentNote();
    EXPECT_EQ(CountColour(Drawing(), kYellow), Drawing().Width() * Drawing().Height());
    // No store hint is sent and nothing is saved here: clearing alone must have written the blank.
    const gdi::Dib stored = StoredDrawingInFile(host.notePath, 0);
    EXPECT_EQ(CountColour(stored, kYellow), Drawing().Width() * Drawing().Height())
        << "the blank is in the file";
}

TEST_F(NoteViewTest, ALockedNoteTakesNoInk)
{
    MakeNotes(host.notePath, 1, [](int, Note& note) { note.SetUnlocked(0); });
    ShowNoteView();
    Stroke({{40, 40}, {120, 40}});
    // One message for the whole stroke: the refused press starts no stroke, so the move and the
    // lift that follow do nothing.
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{
                  "This note is locked and cannot be changed, tap the lock icon to unlock"}));
    EXPECT_EQ(CountColour(Drawing(), kYellow), Drawing().Width() * Drawing().Height());
}

TEST_F(NoteViewTest, StoringKeepsWhatTheViewCannotShowUnlessTheUserDraws)
{
    struct Case {
        const char* what;
        bool panelUp;    // the first view is made with the input panel up: no canvas
        int storedDepth; // the note's drawing at this depth (0: none)
        bool draw;
        bool drawingStored; // the store hint writes the drawing
    };
    const Case cases[] = {
        {"a drawing of our depth is stored", false, 16, true, true},
        {"a drawing of another depth is kept", false, 24, false, false},
        {"drawn over, it is replaced", false, 24, true, true},
        {"a view without a canvas stores nothing", true, 16, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove(host.notePath);
        // Each case learns the base size anew, as a first view would.
        host.baseSize = NoteBaseSize();
        host.panelUp = k.panelUp;
        MakeNotes(host.notePath, 1, [&](int, Note& note) {
            if (k.storedDepth)
                StoreDrawing(note, *PatternDrawing(100, 100).ConvertedTo(k.storedDepth));
        });
        ShowNoteView();
        EXPECT_EQ(view->HasCanvas(), !k.panelUp);
        // The note's bytes before the hint, so that any write of the drawing shows as a
        // difference.
        const Bytes before = BytesOf(*doc->GetCurrentNote());
        if (k.draw)
            Stroke({{10, 10}, {50, 50}});
        doc->UpdateViewsSaveNote();
        EXPECT_EQ(BytesOf(*doc->GetCurrentNote()) != before, k.drawingStored);
        // The changed mark depends on the canvas alone: in the second case the note is marked
        // though its drawing stayed as it was.
        EXPECT_EQ(doc->IsNoteChanged(), !k.panelUp);
        // Closes the note file before the next case removes it.
        frame.reset();
        doc.reset();
    }
}

TEST_F(NoteViewTest, TheScratchFileHoldsTheShownNotesRecordingAndIsReadBackWhenStored)
{
    const std::string recording = folder.Path("recording.wav");
    WriteFileBytes(recording, Bytes{'R', 'I', 'F', 'F', 1, 2, 3});
    MakeNotes(host.notePath, 1, [&](int, Note& note) { ASSERT_TRUE(note.ImportVoice(recording)); });
    ShowNoteView();
    // Showing the note has written its recording to the scratch file.
    EXPECT_EQ(ReadFileBytes(host.voice.Path()), (Bytes{'R', 'I', 'F', 'F', 1, 2, 3}));

    // The recorder writes the scratch file; the store hint takes it into the note.
    WriteFileBytes(host.voice.Path(), Bytes{'R', 'I', 'F', 'F', 9});
    // The bytes were written past the VoiceScratchFile object, so it is told that the file is a
    // new one.
    host.voice.FileReplaced();
    doc->UpdateViewsSaveNote();
    doc->SaveCurrentNote();
    NoteList list(host.notePath);
    auto note = list.LoadNote(0);
    // The export overwrites the file the first recording came from, so the five bytes read back
    // can only be the new ones.
    ASSERT_TRUE(note && note->ExportVoice(recording));
    EXPECT_EQ(ReadFileBytes(recording), (Bytes{'R', 'I', 'F', 'F', 9}));
}

TEST_F(NoteViewTest, UpAndDownAskTheFrameForTheNextAndPreviousNote)
{
    MakeNotes(host.notePath, 3);
    ShowNoteView();
    // The frame only records, so each key starts from note 0 of 3: Up asks for 1, Down wraps round
    // to 2, and PageUp repeats Down and asks for 2 again. Left is no browse key and asks for
    // nothing.
    EXPECT_TRUE(view->OnKeyDown(ui::Key::Up, 0));
    EXPECT_TRUE(view->OnKeyUp(ui::Key::Up, 0));
    EXPECT_TRUE(view->OnKeyDown(ui::Key::Down, 0));
    EXPECT_TRUE(view->OnKeyDown(ui::Key::PageUp, 0));
    EXPECT_FALSE(view->OnKeyDown(ui::Key::Left, 0));
    // The requests are posted, so they reach the frame only when the queue is worked off.
    ui::testing::Flush();
    const ui::MessageId switchNote = JextoMessages().switchNote;
    EXPECT_EQ(frame->switched, (std::vector<std::pair<ui::MessageId, int64_t>>{
                                   {switchNote, 1}, {switchNote, 2}, {switchNote, 2}}));
}

TEST_F(NoteViewTest, AnEmptyNoteFileGetsItsFirstNoteFromTheFirstView)
{
    {
        // Writes settings and no note, leaving a file with nothing to show; the block closes it
        // before the document opens it.
        NoteList list(host.notePath);
        list.LoadSettings().NewNoteColour = kYellowNote;
        ASSERT_TRUE(list.SaveSettings());
    }
    WriteFileBytes(host.voice.Path(), Bytes{'R', 'I', 'F', 'F', 7}); // left by an earlier note file
    // Without the show hint, so the initial update alone has to make the note.
    ShowNoteView(false);
    Note* note = doc->GetCurrentNote();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetRecordIndex(), 0);
    EXPECT_EQ(note->GetColour(), kYellowNote);
    const gdi::Dib drawing = StoredDrawing(*note);
    EXPECT_EQ(drawing.Width(), host.baseSize.Width());
    EXPECT_EQ(drawing.Height(), host.baseSize.Height());
    EXPECT_EQ(CountColour(drawing, kYellow), drawing.Width() * drawing.Height());
    doc->UpdateViewsSaveNote();
    // Sending the store hint reads the scratch file back, so the old recording would turn up in
    // the new note if it were still there.
    EXPECT_FALSE(note->HasVoice());
}

TEST_F(NoteViewTest, ANewNoteGetsABlankDrawingOfItsSize)
{
    MakeNotes(host.notePath, 1,
              [](int, Note& note) { StoreDrawing(note, PatternDrawing(50, 50)); });
    ShowNoteView();
    const int baseWidth = host.baseSize.Width();
    const int baseHeight = host.baseSize.Height();

    struct Case {
        int kind;
        int width, height;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {NOTE_LARGE, 2 * baseWidth, 2 * baseHeight, {}},
        {NOTE_SMALL, baseWidth, baseHeight, {}},
        {99, baseWidth, baseHeight, {"CJextoBaseView::NewNote() - unexpected note size"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        host.messages.clear();
        // Puts a fresh note without a drawing in place as the current one, as the document would
        // have it when it sends the new-note hint.
        doc->FreeCurrentNote();
        uint16_t index = StoreRecord::kNoRecord;
        doc->SetCurrentNote(doc->GetNoteList().CreateNote(index));
        doc->GetCurrentNote()->SetColour(kYellowNote);
        // OnUpdate passes on only the two known kinds, so 99 is given to NewNote directly; it
        // reports the kind and falls back to the small size.
        if (k.kind == NOTE_SMALL || k.kind == NOTE_LARGE)
            doc->UpdateViewsNewNote(k.kind);
        else
            view->NewNote(k.kind);
        EXPECT_EQ(host.messages, k.messages);
        // Read from the note in memory with no store hint in between: making the note already
        // stores its blank.
        const gdi::Dib drawing = StoredDrawing(*doc->GetCurrentNote());
        EXPECT_EQ(drawing.Width(), k.width);
        EXPECT_EQ(drawing.Height(), k.height);
        EXPECT_EQ(CountColour(drawing, kYellow), k.width * k.height);
    }
}

TEST_F(NoteViewTest, TheNoteMenuFollowsTheLockAndTheRecording)
{
    const std::string recording = folder.Path("recording.wav");
    WriteFileBytes(recording, Bytes{'R', 'I', 'F', 'F'});
    MakeNotes(host.notePath, 1, [&](int, Note& note) {
        note.SetUnlocked(0);
        note.ImportVoice(recording);
    });
    ShowNoteView();
    ui::Menu menu;
    // The separator takes position 1, so the voice entry is item 2 and Clear is item 3.
    menu.AddCommand(ID_NOTE_LOCKUNLOCK, "&Lock")
        .AddSeparator()
        .AddCommand(ID_NOTE_ADDVOICENOTE, "&Add Voice Note")
        .AddCommand(ID_NOTE_CLEAR, "&Clear");
    view->UpdateNoteMenu(menu, 0);
    EXPECT_EQ(menu.Item(0).text, "&Unlock");
    EXPECT_EQ(menu.Item(2).text, "E&rase Voice Note");
    // The command has to change with the text, or the entry would offer to erase and still add.
    EXPECT_EQ(menu.Item(2).command, ID_EDIT_ERASEVOICENOTE);
    EXPECT_EQ(menu.Item(3).text, "&Clear");
}

} // namespace
