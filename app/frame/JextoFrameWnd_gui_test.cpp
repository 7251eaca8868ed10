/*
 * Runs the whole program in process on a test device and drives its frame through commands, posted
 * messages, keys, taps and scripted menus. A case usually writes notes and settings while the
 * program is stopped, starts it, acts, and flushes the event loop, because changes of note travel
 * as posted messages. What is on show is read from the frame and the document. What was stored is
 * read by stopping the program and opening the note file with a NoteList of its own. Message texts
 * are compared whole, through a log that TakeMessages empties, so a case must account for every
 * box shown since the last call.
 */
#include "app/frame/JextoApp.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/JextoMessages.h"
#include "app/frame/JextoTesting.h"
#include "app/frame/MainFrame.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/SummaryIds.h"
#include "app/views/AlarmView.h"
#include "app/views/NoteButtons.h"
#include "app/views/NoteView.h"
#include "app/views/ThumbnailListView.h"
#include "app/views/ThumbnailMatrixView.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/device/DateTimeText.h"
#include "platform/device/DeviceState.h"
#include "platform/device/MessageBox.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/gui/ProgramMessagePresenter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using ui::testing::RunUntil;

// 21:05:59 on 7 March 2026 in a locale of day-first dates and 12-hour times.
class FixedClock : public device::Clock {
public:
    // This is the same moment as ToLocal read as UTC: midnight on 7 March 2026 is 1772841600, and
    // 21:05:59 adds 75959 seconds. A case that wants an alarm still ahead needs a due time above
    // this value, which is why 1800000000 is used.
    int64_t Now() const override { return 1772917559; }
    device::LocalTime ToLocal(int64_t) const override { return {2026, 3, 7, 21, 5, 59}; }
    // Only the one fixed reading converts back, and any other local time gives no value. A case
    // that sets an alarm at another time of day would need more than this clock offers.
    std::optional<int64_t> ToUtc(const device::LocalTime& time) const override
    {
        return time == ToLocal(0) ? std::optional<int64_t>(Now()) : std::nullopt;
    }
    std::string ShortDatePattern() const override { return "%d/%m/%Y"; }
    std::string TimePattern() const override { return "%I:%M:%S %p"; }
};
// The title a new, copied or cleared note is expected to get. It follows the day-first date
// pattern but keeps the hour as 21 and drops the seconds, although the clock's time pattern is a
// 12-hour one with seconds.
constexpr char16_t kTimestamp[] = u"07/03/2026 - 21:05";

// The program started stage by stage on a device of its own, as Run would start it.
class JextoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the program starts, so that the boxes it shows can be read back with
        // TakeMessages.
        setenv(device::kMessageLogVariable, device.MessageLog().c_str(), 1);
        // 192 dpi is twice the 96 dpi at which pictures are used unscaled, so by default the cases
        // go through the scaling of bars and pictures. A case for another screen must set its
        // profile before Start.
        ui::SetScreenProfile({480, 640, 192});
        device::UseClock(&clock);
    }
    void TearDown() override
    {
        // Comes first so that the program ends while the clock and the log variable it uses are
        // still in place. Many cases have already called Stop themselves, so this is often a
        // second call.
        Stop();
        // The clock is a member of the fixture and goes with it, so its address must not stay
        // installed after the case.
        device::UseClock(nullptr);
        unsetenv(device::kMessageLogVariable);
    }
    // Ends the program as its event loop would, so the next case starts afresh.
    void Stop() { EndInProcess(app); }

    CJextoFrameWnd& Start(const std::string& word = "")
    {
        // The program of an earlier start has to be ended with Stop before this replaces it. The
        // word stands for the command line, and an empty one is a plain start.
        app = std::make_unique<CJextoApp>(device.Root(), word);
        StartInProcess(*app);
        CJextoFrameWnd* frame = app->GetMainFrame();
        EXPECT_NE(frame, nullptr);
        return *frame;
    }

    CJextoDoc& Doc() { return *app->GetDocument(); }
    // These are the settings held by the running program's own note list. To learn what reached
    // the file, a case opens a separate NoteList instead.
    NoteSettings& Settings() { return Doc().GetNoteList().LoadSettings(); }
    void Post(ui::MessageId id, int64_t wParam = 0)
    {
        app->GetMainFrame()->Post({id, wParam, 0, nullptr});
        // The frame handles the message from the event loop, so without the flush the caller would
        // still see the view and note from before it.
        ui::testing::Flush();
    }

    void ShowMatrixAndTapACell(const std::string& name);

    // The size of a small note, learned from a first start.
    gdi::Size SmallNoteSize()
    {
        // A file the case has already written is left alone, so the probing start runs on that
        // file. A case that needs other notes removes the file afterwards and writes its own.
        if (!std::filesystem::exists(device.NoteFile()))
            device.WriteNotes(ColouredNotes(1));
        Start();
        // The base size belongs to the running program, so both numbers are copied into a Size
        // before Stop ends it.
        const NoteBaseSize& base = app->GetNoteBaseSize();
        const gdi::Size size{base.GetNoteWidth(NOTE_SMALL), base.GetNoteHeight(NOTE_SMALL)};
        Stop();
        return size;
    }

    FixedClock clock;
    TestDevice device;
    std::unique_ptr<CJextoApp> app;
};

// Pins the layout of a plain start on the default screen. The button order and the picture order
// are both compared with the program's tables, so a button added or moved must be reflected there.
TEST_F(JextoWindowsTest, StartsWithTheNoteViewItsSoftKeysAndTheNoteToolBar)
{
    device.WriteNotes(ColouredNotes(3));
    CJextoFrameWnd& frame = Start();
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_NE(dynamic_cast<CNoteView*>(frame.GetActiveView()), nullptr);
    EXPECT_EQ(frame.SoftKeys().KeyLabel(0), "New");
    EXPECT_EQ(frame.SoftKeys().KeyLabel(1), "Menu");
    EXPECT_EQ(frame.Caption(), "Jexto");

    ui::ToolBar* bar = frame.NoteToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDock(), ui::Dock::Bottom);
    ASSERT_EQ(bar->ButtonCount(), kNoteButtonCount);
    for (int i = 0; i < kNoteButtonCount; ++i)
        EXPECT_EQ(bar->GetButton(i)->command, kNoteToolBarCommands[static_cast<size_t>(i)]) << i;
    // At 192 dpi: 32 x 32 pictures made for the bar, 39 x 39 buttons, a bar 46 high.
    EXPECT_EQ(bar->Height(), 46);
    // Any button of the row would do; the second one is taken as the sample.
    EXPECT_EQ(bar->ButtonRect(1).Width(), 39);
    EXPECT_EQ(bar->ImageCount(), kNotePictureCount);
    EXPECT_EQ(frame.ScaledPictureCount(), kNotePictureCount);
    // Each picture's image index equals its place in the NotePicture enumeration, which holds only
    // as long as the pictures are added to the bar in that order.
    for (int slot = 0; slot < kNotePictureCount; ++slot)
        EXPECT_EQ(frame.ImageIndex(static_cast<NotePicture>(slot)), slot);
    EXPECT_EQ(bar->GetButton(0)->image, frame.ImageIndex(PIC_SWAP_VIEW));
    EXPECT_EQ(bar->GetButton(9)->image, frame.ImageIndex(PIC_NEXT));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// The pictures are chosen when the bars are built at start, so each combination is written to the
// file first and gets a start of its own. Stored pen 1 shows as thick, 0 as thin and 3 as text;
// stored ink 0xFFFF shows as black, 7 as red and 2 as yellow.
TEST_F(JextoWindowsTest, TheButtonsShowThePreferencesAndTheNotesState)
{
    struct Case {
        uint16_t penTool;
        uint16_t inkColour;
        std::vector<TestNote> notes;
        NotePicture pen, colour, alarm;
    } const cases[] = {
        // An alarm still ahead: one already due would show in the alarm view at start.
        {1, 0xFFFF, {{0, 0, 0, 1800000000}}, PIC_PEN_THICK, PIC_INK_BLACK, PIC_ALARM_SET},
        {0, 7, {{0}}, PIC_PEN_THIN, PIC_INK_RED, PIC_NO_ALARM},
        // No note at all: the no-alarm and no-recording pictures.
        {3, 2, {}, PIC_PEN_TEXT, PIC_INK_YELLOW, PIC_NO_ALARM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pen " << c.penTool << " ink " << c.inkColour);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(c.notes);
        {
            // The braces end this list before the program opens the same file.
            NoteList list(device.NoteFile().string());
            NoteSettings& settings = list.LoadSettings();
            settings.PenTool = c.penTool;
            settings.InkColour = c.inkColour;
            list.SaveSettings();
        }
        CJextoFrameWnd& frame = Start();
        ui::ToolBar* bar = frame.NoteToolBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetButton(kPenButton)->image, frame.ImageIndex(c.pen));
        EXPECT_EQ(bar->GetButton(kColourButton)->image, frame.ImageIndex(c.colour));
        EXPECT_EQ(bar->GetButton(kAlarmButton)->image, frame.ImageIndex(c.alarm));
        // None of the three cases has a recording, so the voice button must show the same picture
        // in each of them, also when there is no note at all.
        EXPECT_EQ(bar->GetButton(kVoiceButton)->image, frame.ImageIndex(PIC_NO_VOICE));
        Stop();
    }
}

// Goes from note to list, matrix, note and alarm in one run. The count of scaled pictures follows
// as kNotePictureCount, 3, 3, kNotePictureCount and 0, so pictures of a removed bar that stayed
// alive would show up as a higher number.
TEST_F(JextoWindowsTest, EachViewKindBringsItsOwnBarsAndTheRoundTripLeavesNoneBehind)
{
    device.WriteNotes(ColouredNotes(4));
    CJextoFrameWnd& frame = Start();

    frame.ShowThumbnailList();
    EXPECT_EQ(frame.GetViewKind(), VIEW_THUMBNAIL_LIST);
    EXPECT_NE(dynamic_cast<CJextoThumbnailListView*>(frame.GetActiveView()), nullptr);
    EXPECT_EQ(frame.NoteToolBar(), nullptr);
    ASSERT_NE(frame.ListToolBar(), nullptr);
    EXPECT_EQ(frame.ListToolBar()->GetDock(), ui::Dock::Bottom);
    EXPECT_EQ(frame.ListToolBar()->ButtonCount(), 3);
    EXPECT_EQ(frame.ListToolBar()->GetButton(2)->command, ID_NOTE_IMPORTMIROSLIP);
    EXPECT_EQ(frame.ScaledPictureCount(), 3);
    EXPECT_EQ(frame.SoftKeys().KeyLabel(0), "New");
    // Showing a summary view also records it as the last one used, 1 for the list and 2 for the
    // matrix. The swap button relies on this value.
    EXPECT_EQ(Settings().LastSummaryView, 1u);

    frame.ShowThumbnailMatrix();
    EXPECT_EQ(frame.GetViewKind(), VIEW_THUMBNAIL_MATRIX);
    EXPECT_EQ(frame.ListToolBar(), nullptr);
    ASSERT_NE(frame.MatrixToolBar(), nullptr);
    EXPECT_EQ(frame.MatrixToolBar()->GetDock(), ui::Dock::Top);
    EXPECT_EQ(frame.ScaledPictureCount(), 3);
    EXPECT_EQ(Settings().LastSummaryView, 2u);

    // A note chosen in a summary view: that note in a new note view with the note bars.
    Post(JextoMessages().switchNote, 2);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_NE(dynamic_cast<CNoteView*>(frame.GetActiveView()), nullptr);
    EXPECT_EQ(frame.MatrixToolBar(), nullptr);
    ASSERT_NE(frame.NoteToolBar(), nullptr);
    EXPECT_EQ(frame.ScaledPictureCount(), kNotePictureCount);
    // The posted message carries the note's position from zero, so 2 is the third of the four
    // notes.
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 2);

    frame.ShowAlarmView();
    EXPECT_EQ(frame.GetViewKind(), VIEW_ALARM);
    EXPECT_NE(dynamic_cast<CAlarmView*>(frame.GetActiveView()), nullptr);
    EXPECT_EQ(frame.NoteToolBar(), nullptr);
    EXPECT_EQ(frame.ScaledPictureCount(), 0);
    // The alarm view has no tool bar, so the label of the soft key is what tells that its own bars
    // are up.
    EXPECT_EQ(frame.SoftKeys().KeyLabel(0), "OK");
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// From the note view the command goes to the remembered summary view, and from a summary view it
// goes to the other one. With 1 stored the two taps give list and then matrix; with 2 they give
// matrix and then list.
TEST_F(JextoWindowsTest, TheSwapButtonGoesToTheRememberedSummaryViewAndBetweenThem)
{
    struct Case {
        uint32_t lastSummaryView;
        ViewKind first;
    } const cases[] = {{1, VIEW_THUMBNAIL_LIST}, {2, VIEW_THUMBNAIL_MATRIX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastSummaryView);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(ColouredNotes(2));
        {
            NoteList list(device.NoteFile().string());
            list.LoadSettings().LastSummaryView = c.lastSummaryView;
            list.SaveSettings();
        }
        CJextoFrameWnd& frame = Start();
        frame.OnCommand(ID_SWAP_VIEW);
        EXPECT_EQ(frame.GetViewKind(), c.first);
        frame.OnCommand(ID_SWAP_VIEW);
        EXPECT_EQ(frame.GetViewKind(),
                  c.first == VIEW_THUMBNAIL_LIST ? VIEW_THUMBNAIL_MATRIX : VIEW_THUMBNAIL_LIST);
        Stop();
    }
}

TEST_F(JextoWindowsTest, WithNoSummaryViewRememberedTheSwapButtonOnlySavesTheNote)
{
    // Only 1 and 2 name a summary view. The values tried are the two neighbours of that range and
    // the largest a 32-bit setting can hold.
    for (const uint32_t lastSummaryView : {0u, 3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(lastSummaryView);
        std::filesystem::remove(device.NoteFile());
        // A note without a drawing: the swap stores the view's drawing into it and saves it.
        device.WriteNotes(ColouredNotes(2));
        {
            NoteList list(device.NoteFile().string());
            list.LoadSettings().LastSummaryView = lastSummaryView;
            list.SaveSettings();
        }
        CJextoFrameWnd& frame = Start();
        // Kept to compare by address: the view must be the very same object afterwards, not a new
        // view of the same kind.
        ui::View* view = frame.GetActiveView();
        frame.OnCommand(ID_SWAP_VIEW);
        ui::testing::Flush();
        EXPECT_EQ(frame.GetActiveView(), view);
        EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
        EXPECT_NE(frame.NoteToolBar(), nullptr);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
        {
            // Read while the program is still running, so the drawing found here was saved by the
            // command and not by the program's end. The unknown setting must also come through
            // unchanged.
            NoteList list(device.NoteFile().string());
            EXPECT_GT(list.LoadNote(0)->GetBitmapWidth(), 0);
            EXPECT_EQ(list.LoadSettings().LastSummaryView, lastSummaryView);
        }
        Stop();
    }
}

TEST_F(JextoWindowsTest, TheSwapCommandInTheAlarmViewOnlyReportsIt)
{
    device.WriteNotes(ColouredNotes(1));
    CJextoFrameWnd& frame = Start();
    frame.ShowAlarmView();
    ui::View* view = frame.GetActiveView();
    frame.OnCommand(ID_SWAP_VIEW);
    EXPECT_EQ(frame.GetActiveView(), view);
    // The text is compared letter for letter with the string the program writes, so the two can
    // only be changed together.
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{"CJextoFrameWnd::OnSwapView() - unexpectec current view"});
}

// Fails at the step where a view gets its window, which lets a case follow a swap that breaks off
// after the view object exists.
class UnmakeableView : public ui::View {
public:
    bool Create(ui::FrameWindow&) override { return false; }
};

TEST_F(JextoWindowsTest, AViewThatCannotBeMadeLeavesTheOldOneInPlace)
{
    device.WriteNotes(ColouredNotes(1));
    CJextoFrameWnd& frame = Start();
    ui::View* before = frame.GetActiveView();
    // SwapToView is called directly here, without a kind, so this covers the swap itself. The case
    // after it covers the swap that also changes the bars.
    EXPECT_EQ(frame.SwapToView(std::make_unique<UnmakeableView>()), nullptr);
    EXPECT_EQ(frame.GetActiveView(), before);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_NE(frame.NoteToolBar(), nullptr);
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{"CBaseFrameWnd::SwapToView() - added view is not a window"});
}

// New bars are built before the views are exchanged, so a failed swap has to take them down again
// and leave the old ones. All pairs run in one program, which also shows that a failure leaves
// nothing behind that disturbs the next swap.
TEST_F(JextoWindowsTest, AViewOfAnotherKindThatCannotBeMadeLeavesTheOldViewItsBars)
{
    device.WriteNotes(ColouredNotes(2));
    CJextoFrameWnd& frame = Start();
    struct Case {
        ViewKind shown;
        ViewKind wanted;
    } const cases[] = {
        {VIEW_NOTE, VIEW_THUMBNAIL_LIST},
        {VIEW_NOTE, VIEW_ALARM},
        {VIEW_THUMBNAIL_MATRIX, VIEW_NOTE},
        {VIEW_ALARM, VIEW_THUMBNAIL_MATRIX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " to " << c.wanted);
        // ShowCurrentNote is used for the two views that show a single note, the note view and the
        // alarm view. The matrix has its own function.
        if (c.shown == VIEW_THUMBNAIL_MATRIX)
            frame.ShowThumbnailMatrix();
        else
            frame.ShowCurrentNote(c.shown);
        ASSERT_EQ(frame.GetViewKind(), c.shown);
        // For the alarm view both tool bar checks below expect null, so the unchanged key label is
        // the sign that its bars are still the ones on show.
        const std::string leftKey = frame.SoftKeys().KeyLabel(0);
        ui::View* before = frame.GetActiveView();
        EXPECT_EQ(frame.SwapToViewOfKind(std::make_unique<UnmakeableView>(), c.wanted), nullptr);
        EXPECT_EQ(frame.GetActiveView(), before);
        EXPECT_EQ(frame.GetViewKind(), c.shown);
        EXPECT_EQ(frame.NoteToolBar() != nullptr, c.shown == VIEW_NOTE);
        EXPECT_EQ(frame.ListToolBar(), nullptr);
        EXPECT_EQ(frame.MatrixToolBar() != nullptr, c.shown == VIEW_THUMBNAIL_MATRIX);
        EXPECT_EQ(frame.SoftKeys().KeyLabel(0), leftKey);
        EXPECT_EQ(
            device.TakeMessages(),
            std::vector<std::string>{"CBaseFrameWnd::SwapToView() - added view is not a window"});
    }
}

// The running program only lends its document. The second frame is a local, so it is gone before
// TearDown ends the program that owns that document.
TEST_F(JextoWindowsTest, ABarThatCannotBeMadeIsNotKept)
{
    RegisterJextoMessages();
    NoProgramServices services;
    Start();
    // OnCreate is never called for this frame, so each attempt to make a bar must report -1 and
    // leave its pointer null rather than keep a half-made bar.
    CMainFrame frame(services, Doc()); // no window: no bar can be made on it
    EXPECT_EQ(frame.CreateNoteControlBars(), -1);
    EXPECT_EQ(frame.NoteToolBar(), nullptr);
    EXPECT_EQ(frame.CreateThumbnailListControlBars(), -1);
    EXPECT_EQ(frame.ListToolBar(), nullptr);
}

// Shows a view of the kind the way the program's commands do.
void ShowKind(CJextoFrameWnd& frame, ViewKind kind)
{
    switch (kind) {
    case VIEW_NOTE:
    case VIEW_ALARM:
        frame.ShowCurrentNote(kind);
        break;
    case VIEW_THUMBNAIL_LIST:
        frame.ShowThumbnailList();
        break;
    case VIEW_THUMBNAIL_MATRIX:
        frame.ShowThumbnailMatrix();
        break;
    }
    // Lets work that the change of view has posted finish before the caller measures sizes.
    ui::testing::Flush();
}

// Tries all 12 ordered pairs of different kinds, each from a fresh start, and always comes back to
// the note view. Bars differ in height and place from kind to kind, so a base size taken while the
// wrong bars were up would give the new note a wrong height.
TEST_F(JextoWindowsTest, AfterEveryChangeOfViewANewSmallNoteIsTheHeightOfTheNoteView)
{
    const ViewKind kinds[] = {VIEW_NOTE, VIEW_ALARM, VIEW_THUMBNAIL_LIST, VIEW_THUMBNAIL_MATRIX};
    for (const ViewKind from : kinds) {
        for (const ViewKind to : kinds) {
            if (from == to)
                continue;
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            std::filesystem::remove(device.NoteFile());
            device.WriteNotes(ColouredNotes(2));
            CJextoFrameWnd& frame = Start();
            for (const ViewKind kind : {from, to, VIEW_NOTE}) {
                ShowKind(frame, kind);
                EXPECT_EQ(frame.GetViewKind(), kind);
                // The bars are those of the kind shown.
                EXPECT_EQ(frame.NoteToolBar() != nullptr, kind == VIEW_NOTE);
                EXPECT_EQ(frame.ListToolBar() != nullptr, kind == VIEW_THUMBNAIL_LIST);
                EXPECT_EQ(frame.MatrixToolBar() != nullptr, kind == VIEW_THUMBNAIL_MATRIX);
                // Only views derived from CJextoBaseView are measured against the base size; for
                // any other view the cast gives null and the check is passed over.
                if (auto* canvas = dynamic_cast<CJextoBaseView*>(frame.GetActiveView())) {
                    EXPECT_EQ(app->GetNoteBaseSize().Height(), canvas->ClientSize().height) << kind;
                }
            }
            frame.OnCommand(ID_NOTE_NEWSMALL);
            ui::testing::Flush();
            auto* view = dynamic_cast<CNoteView*>(frame.GetActiveView());
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetNoteBitmapHeight(), view->ClientSize().height);
            EXPECT_EQ(view->GetNoteBitmapWidth(), view->ClientSize().width);
            // Copied now because the view is gone after Stop, while the stored height can only be
            // read from the file afterwards.
            const int viewHeight = view->ClientSize().height;
            Stop();
            NoteList list(device.NoteFile().string());
            ASSERT_EQ(list.CountRecords(), 3);
            // The two written notes hold positions 0 and 1, so the new one is at 2.
            EXPECT_EQ(list.LoadNote(2)->GetBitmapHeight(), viewHeight);
            EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
        }
    }
}

// The same view can take a larger note by growing its scrolled area, while a smaller note calls
// for a new view. The file is written so that the start shows the large note, the first switch
// goes down in size and the second goes up again.
TEST_F(JextoWindowsTest, ANoteViewStaysForALargerNoteAndIsRebuiltForASmallerOne)
{
    // Stored drawings of the small and the large size; the base size comes from the first view.
    device.WriteNotes(ColouredNotes(1));
    Start();
    const NoteBaseSize& base = app->GetNoteBaseSize();
    const int w = base.GetNoteWidth(NOTE_SMALL);
    const int h = base.GetNoteHeight(NOTE_SMALL);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    Stop();
    std::filesystem::remove(device.NoteFile());
    // Twice the small size in both directions is a large note, so position 0 is large and position
    // 1 is small.
    device.WriteNotes({{2, 2 * w, 2 * h}, {3, w, h}});

    CJextoFrameWnd& again = Start();
    auto* large = dynamic_cast<CNoteView*>(again.GetActiveView());
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetNoteBitmapWidth(), 2 * w);
    Post(JextoMessages().switchNote, 1);
    auto* small = dynamic_cast<CNoteView*>(again.GetActiveView());
    EXPECT_NE(small, large);
    EXPECT_EQ(small->GetNoteBitmapWidth(), w);
    Post(JextoMessages().switchNote, 0);
    EXPECT_EQ(again.GetActiveView(), small);
    // The view built for the small note is still the active one, and its total area has grown from
    // w by h to 2w by 2h.
    EXPECT_EQ(small->TotalSize(), (gdi::Size{2 * w, 2 * h}));
}

// A number in front of Index picks the note, counted from zero. With 14 notes 12 is valid; with 5
// notes it is past the end and note 0 is shown. The same happens when the number is absent or too
// large for 32 bits. Starts by Index skip the check for an elapsed alarm, the others ask for it.
TEST_F(JextoWindowsTest, TheIndexStartShowsTheNoteOfItsNumberAndOtherStartsCheckForAnElapsedAlarm)
{
    struct Case {
        const char* word;
        int notes;
        int current;
        bool elapsedAlarmCheck;
    } const cases[] = {
        {"12Index", 14, 12, false},
        {"12Index", 5, 0, false},
        {"Index", 3, 0, false},
        {"99999999999Index", 3, 0, false},
        {"-1", 3, 0, true},
        // The New start makes a note, appended as the last.
        {"New", 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(ColouredNotes(c.notes));
        // The stages are called one by one instead of through Start, because the request for the
        // alarm check has to be seen after InitApplication and before the event loop has had an
        // idle moment.
        app = std::make_unique<CJextoApp>(device.Root(), c.word);
        ASSERT_TRUE(app->InitApplication());
        EXPECT_EQ(app->IsElapsedAlarmCheckRequested(), c.elapsedAlarmCheck);
        ASSERT_TRUE(app->CheckSingleInstance());
        ASSERT_TRUE(app->InitInstance());
        // Gives the event loop the idle moment in which a requested check is carried out and its
        // flag cleared.
        ui::testing::Flush();
        // The check runs once, at the first idle moment.
        EXPECT_FALSE(app->IsElapsedAlarmCheckRequested());
        EXPECT_EQ(app->IsOpenedWithIndex(), c.elapsedAlarmCheck == false);
        EXPECT_EQ(app->GetMainFrame()->GetViewKind(), VIEW_NOTE);
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), c.current);
        Stop();
    }
}

TEST_F(JextoWindowsTest, AStartWithTheInputPanelUpRebuildsTheNoteViewOnceItIsDown)
{
    device.WriteNotes(ColouredNotes(2));
    // Written into the device's state before the start, since the program notes at launch whether
    // the panel was up.
    ASSERT_TRUE(device::DeviceState::Open(device.Root())->SetInputPanel(device::InputPanel::Up));
    CJextoFrameWnd& frame = Start();
    // Waits for both signs: the panel is down and the program has cleared its mark of having
    // started with it up. Checking the view earlier could catch the one that is about to be
    // replaced.
    ASSERT_TRUE(RunUntil([&] { return !app->WasLaunchedWithSip() && !app->IsInputPanelUp(); }));
    ui::testing::Flush();
    auto* view = dynamic_cast<CNoteView*>(frame.GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->GetNoteBitmapWidth(), 0);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_NE(frame.NoteToolBar(), nullptr);
}

// The counterpart of the case before: the rebuild must not throw away a view that has come up in
// the meantime, or the user would lose an alarm on show.
TEST_F(JextoWindowsTest, TheRebuildAfterAStartWithThePanelUpHappensOnlyInTheNoteView)
{
    device.WriteNotes(ColouredNotes(2));
    ASSERT_TRUE(device::DeviceState::Open(device.Root())->SetInputPanel(device::InputPanel::Up));
    // The stages are run by hand so that the alarm view can be put up before the case waits for
    // the panel to go down.
    app = std::make_unique<CJextoApp>(device.Root(), "");
    ASSERT_TRUE(app->InitApplication());
    ASSERT_TRUE(app->CheckSingleInstance());
    ASSERT_TRUE(app->InitInstance());
    // An alarm shows before the panel goes down: its view is kept.
    CJextoFrameWnd& frame = *app->GetMainFrame();
    ui::View* alarm = frame.ShowAlarmView();
    ASSERT_NE(alarm, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !app->WasLaunchedWithSip() && !app->IsInputPanelUp(); }));
    ui::testing::Flush();
    // Compared by address, so a second alarm view made in place of the first would fail too.
    EXPECT_EQ(frame.GetActiveView(), alarm);
    EXPECT_EQ(frame.GetViewKind(), VIEW_ALARM);
}

TEST_F(JextoWindowsTest, ThePenAndColourButtonsOpenPopUpsOfPictures)
{
    device.WriteNotes(ColouredNotes(1));
    CJextoFrameWnd& frame = Start();
    struct Case {
        int command;
        size_t items;
    } const cases[] = {{ID_PEN_MENU, 5}, {ID_COLOUR_MENU, 8}};
    for (const Case& c : cases) {
        size_t seen = 0;
        gdi::Rect first;
        ui::testing::Script script;
        // The script runs while the pop-up holds the command, and the rectangles exist only as
        // long as it is open. They are therefore copied out before the pop-up is dismissed.
        script.When([] { return !ui::OpenPopupItemRects().empty(); },
                    [&] {
                        seen = ui::OpenPopupItemRects().size();
                        first = ui::OpenPopupItemRects().front();
                        ui::DismissOpenPopups();
                    });
        // Must be started before the command, because OnCommand does not return until the pop-up
        // has closed. That is also why Done can be checked straight after it.
        script.Start();
        frame.OnCommand(c.command);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(seen, c.items) << c.command;
        // Items are measured at the screen's resolution, opened above the button.
        EXPECT_EQ(first.Height(), 36);
        const gdi::Rect button =
            frame.NoteToolBar()->ButtonRect(c.command == ID_PEN_MENU ? kPenButton : kColourButton);
        EXPECT_LE(first.top, frame.NoteToolBar()->ClientToScreen(button.TopLeft()).y);
    }
}

TEST_F(JextoWindowsTest, AtTheUnscaledResolutionThePicturesComeStraightFromTheResources)
{
    // Replaces the 192 dpi profile of SetUp and has to come before Start.
    ui::SetScreenProfile({240, 320, 96});
    device.WriteNotes(ColouredNotes(1));
    CJextoFrameWnd& frame = Start();
    ASSERT_NE(frame.NoteToolBar(), nullptr);
    // Half of the 46 the bar measures at 192 dpi.
    EXPECT_EQ(frame.NoteToolBar()->Height(), 23);
    EXPECT_EQ(frame.ScaledPictureCount(), 0);
    EXPECT_EQ(frame.NoteToolBar()->ImageCount(), kNotePictureCount);
    const gdi::Rect full = ui::LayOutScreen(ui::CurrentScreenProfile()).content;
    // At 96 dpi the frame takes the full content area. At other resolutions it leaves a strip at
    // the bottom, which the next case measures.
    EXPECT_EQ(frame.ClientSize().height, full.Height());
    frame.ShowThumbnailList();
    EXPECT_EQ(frame.ScaledPictureCount(), 0);
}

// With the fixture's 192 dpi screen the strip left free at the bottom is 22 pixels high.
TEST_F(JextoWindowsTest, AwayFromTheUnscaledResolutionTheFrameIsShorter)
{
    device.WriteNotes(ColouredNotes(1));
    CJextoFrameWnd& frame = Start();
    const gdi::Rect full = ui::LayOutScreen(ui::CurrentScreenProfile()).content;
    EXPECT_EQ(frame.ClientSize().height, full.Height() - 22);
}

} // namespace

namespace {

// Each case leaves one of the install's values empty. InitInstance must then report it with one
// message and return false before a main frame exists, and it must not create a note file anywhere
// in the home folder.
TEST_F(JextoWindowsTest, AnInstallWithoutItsPathsShowsWhyAndEnds)
{
    struct Case {
        const char16_t* emptyValue;
        const char* message;
    } const cases[] = {
        {u"InstallDir", "Jexto not properly installed, home path not found, run installer"},
        // The home folder itself is no note file.
        {u"NoteFileName", "Cant find note file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(device::ToUtf8(c.emptyValue));
        device.WriteFilePaths(c.emptyValue);
        app = std::make_unique<CJextoApp>(device.Root(), "");
        ASSERT_TRUE(app->InitApplication());
        ASSERT_TRUE(app->CheckSingleInstance());
        EXPECT_FALSE(app->InitInstance());
        EXPECT_EQ(app->GetMainFrame(), nullptr);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{c.message});
        // Nothing was made in the home folder in its place.
        EXPECT_FALSE(std::filesystem::exists(device.NoteFile()));
        Stop();
    }
}

// The names in the home folder, the note file's among them.
std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of a directory iterator is unspecified, so two listings of the same folder are
    // only comparable once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// An empty notifier name does not stop the start. The path is looked up at each request and not
// remembered, so two requests give two messages, and a value written while the program runs is
// picked up by the next one.
TEST_F(JextoWindowsTest, WithoutANotifierNameTheProgramRunsOnAndSaysSoEachTimeItIsAskedFor)
{
    device.WriteNotes(ColouredNotes(1));
    device.WriteFilePaths(u"NotifierAppName");
    Start();
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    EXPECT_EQ(app->GetNotifierPath(), u"");
    EXPECT_EQ(app->GetNotifierPath(), u"");
    EXPECT_EQ(device.TakeMessages(),
              (std::vector<std::string>{"Cant find notifier app name name",
                                        "Cant find notifier app name name"}));
    // Read anew: the value the install writes later is the one taken.
    device.WriteFilePaths();
    EXPECT_EQ(app->GetNotifierPath(), u"\\Program Files\\Jexto\\JextoNotifier.exe");
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// Leaving a note, coming back and erasing all go through the voice file. When its name is absent
// each of them reports that and goes on, and the recording already stored in note 0 must not be
// lost through it.
TEST_F(JextoWindowsTest, WithoutAVoiceFileNameTheNotesKeepTheirRecordingsAndNothingIsWritten)
{
    device.WriteNotes(ColouredNotes(2));
    {
        const std::filesystem::path wav = device.Folder() / "recording.wav";
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before ImportVoice reads it.
        std::ofstream(wav, std::ios::binary) << "RIFF recorded";
        NoteList list(device.NoteFile().string());
        auto note = list.LoadNote(0);
        ASSERT_TRUE(note->ImportVoice(wav.string()));
        ASSERT_TRUE(note->SaveRecord());
    }
    const std::filesystem::path home = device.NoteFile().parent_path();
    // Taken before the start and compared after the end, so a scratch file created under a wrong
    // or empty name in this folder would be noticed.
    const std::vector<std::string> before = FolderNames(home);
    device.WriteFilePaths(u"TempNoteWavFileName");
    CJextoFrameWnd& frame = Start();
    // Away from the note and back, and erasing the other note's recording: each asks for the voice file.
    Post(JextoMessages().switchNote, 1);
    frame.OnCommand(ID_EDIT_ERASEVOICENOTE);
    Post(JextoMessages().switchNote, 0);
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_EQ(frame.NoteToolBar()->GetButton(kVoiceButton)->image, frame.ImageIndex(PIC_HAS_VOICE));
    Stop();
    const std::vector<std::string> messages = device.TakeMessages();
    // A lower bound, because three actions need the voice file but one action may ask for it more
    // than once. The loop below makes sure that nothing else was reported.
    EXPECT_GE(messages.size(), 3u);
    for (const std::string& message : messages)
        EXPECT_EQ(message, "Cant find temp note wav file name");
    EXPECT_EQ(FolderNames(home), before);
    NoteList list(device.NoteFile().string());
    EXPECT_TRUE(list.LoadNote(0)->HasVoice());
    EXPECT_EQ(list.CountRecords(), 2);
}

// Switches work with either a slash or a dash in front. Register and Regserver end the start
// without a message and keep the settings, Automation lets the program run, and Unregister removes
// the settings key and says so.
TEST_F(JextoWindowsTest, RegisteringSwitchesEndTheStartAndUnregisteringRemovesTheSettings)
{
    struct Case {
        const char* word;
        bool runs;
        std::vector<std::string> messages;
        bool settingsKept;
    } const cases[] = {
        {"/Register", false, {}, true},
        {"-Regserver", false, {}, true},
        {"/Automation", true, {}, true},
        {"-Unregister",
         false,
         {"System registry entries have been removed and the INI file (if any) was deleted."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Written anew for each case, since the program reads these values at its start and the
        // Unregister case removes them.
        device.WriteFilePaths();
        app = std::make_unique<CJextoApp>(device.Root(), c.word);
        ASSERT_TRUE(app->InitApplication());
        ASSERT_TRUE(app->CheckSingleInstance());
        EXPECT_EQ(app->InitInstance(), c.runs);
        EXPECT_EQ(device.TakeMessages(), c.messages);
        Stop();
        // Opened after Stop, so it shows what the program left in the registry's file.
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        ASSERT_TRUE(registry);
        EXPECT_EQ(registry->OpenKey(device::RegistryHive::CurrentUser, u"Software\\Quorvane\\Jexto")
                      .has_value(),
                  c.settingsKept);
    }
}

TEST_F(JextoWindowsTest, AnInstallFolderOfAnyLengthIsTakenWhole)
{
    // Far past the 256 bytes the companions read their own values with.
    const std::u16string folder = u"\\Program Files\\" + std::u16string(200, u'J');
    // The folder has to exist on the host as well, because the program opens its note file inside
    // it.
    std::filesystem::create_directories(device.Host(folder));
    {
        auto registry = device::Registry::Open(device.Root().RegistryFile());
        ASSERT_TRUE(registry);
        auto key = registry->CreateKey(device::RegistryHive::CurrentUser,
                                       u"Software\\Quorvane\\Jexto\\FilePaths");
        ASSERT_TRUE(key);
        ASSERT_EQ(key->SetString(u"InstallDir", folder), device::RegistryStatus::Ok);
    }
    Start();
    EXPECT_TRUE(device.TakeMessages().empty());
    // The note file's path is the install folder with the file's name appended; a single character
    // lost from the folder would make the two differ.
    EXPECT_EQ(app->GetNoteFilePath(), device.Host(folder + u"\\Notes.jxn").string());
}

} // namespace

namespace {

// The size comes from the command or from the LargeNotes setting: New Small gives the small size
// unless the setting is on, when it gives twice that in both directions. New Large doubles without
// the setting.
TEST_F(JextoWindowsTest, NewAppendsATimeStampedNoteOfTheNewNoteColourAndShowsItAtItsSize)
{
    struct Case {
        uint8_t largeNotes;
        int command;
        int scale;
    } const cases[] = {
        {0, ID_NOTE_NEWSMALL, 1},
        // A small note on show: the view stays and grows.
        {1, ID_NOTE_NEWSMALL, 2},
        {0, ID_NOTE_NEWLARGE, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + c.largeNotes);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(ColouredNotes(2));
        // This starts and ends the program once on the file just written. The settings are stored
        // only after it, so the start that counts is the first one to see them.
        const gdi::Size small = SmallNoteSize();
        {
            NoteList list(device.NoteFile().string());
            NoteSettings& settings = list.LoadSettings();
            settings.NewNoteColour = 5;
            settings.LargeNotes = c.largeNotes;
            list.SaveSettings();
        }
        CJextoFrameWnd& frame = Start();
        ui::View* before = frame.GetActiveView();
        frame.OnCommand(c.command);
        ui::testing::Flush();
        auto* view = dynamic_cast<CNoteView*>(frame.GetActiveView());
        ASSERT_NE(view, nullptr);
        // The new note is never smaller than the one on show, so the view must be kept and not
        // replaced.
        EXPECT_EQ(view, before);
        EXPECT_EQ(view->GetNoteBitmapWidth(), c.scale * small.width);
        EXPECT_EQ(view->GetNoteBitmapHeight(), c.scale * small.height);
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 2);
        EXPECT_EQ(frame.Caption(), "Jexto");
        Stop();

        NoteList list(device.NoteFile().string());
        ASSERT_EQ(list.CountRecords(), 3);
        auto note = list.LoadNote(2);
        ASSERT_TRUE(note);
        EXPECT_EQ(note->GetColour(), 5);
        EXPECT_EQ(note->IsUnlocked(), 1);
        EXPECT_EQ(note->GetAlarmTime(), 0u);
        // The fixed clock makes the title predictable; with the real one it would change from
        // minute to minute.
        EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), std::u16string(kTimestamp));
        EXPECT_EQ(note->GetBitmapWidth(), c.scale * small.width);
        EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
    }
}

// A new note can be asked for from a summary view too, and then the view and the bars both have to
// change with it.
TEST_F(JextoWindowsTest, NewFromTheThumbnailListBringsTheNoteViewAndItsBars)
{
    device.WriteNotes(ColouredNotes(2));
    CJextoFrameWnd& frame = Start();
    frame.ShowThumbnailList();
    frame.OnCommand(ID_NOTE_NEWSMALL);
    ui::testing::Flush();
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_NE(dynamic_cast<CNoteView*>(frame.GetActiveView()), nullptr);
    EXPECT_NE(frame.NoteToolBar(), nullptr);
    EXPECT_EQ(frame.ListToolBar(), nullptr);
    EXPECT_EQ(Doc().GetNoteList().CountRecords(), 3);
}

} // namespace

namespace {

// Answers every box with one answer and keeps the texts.
class AnsweringBoxes : public device::MessagePresenter {
public:
    // The answer is fixed for the presenter's whole life. A case uses it when the fixture's usual
    // answer, which lets a delete or a clear go ahead, is not the one wanted.
    explicit AnsweringBoxes(device::MessageAnswer answer) : m_answer(answer) {}
    device::MessageAnswer Show(const device::MessageRequest& request) override
    {
        // Kept as UTF-8 so that the cases can compare them with plain string literals.
        texts.push_back(device::ToUtf8(request.text));
        return m_answer;
    }
    std::vector<std::string> texts;

private:
    device::MessageAnswer m_answer;
};

// Meant for a file no running program has open: the settings are saved through a NoteList that
// closes at the end of this function, and the program reads them at its next start.
void WriteSettings(const std::filesystem::path& file, uint8_t confirmDelete, uint16_t newNoteColour)
{
    NoteList list(file.string());
    NoteSettings& settings = list.LoadSettings();
    settings.ConfirmDelete = confirmDelete;
    settings.NewNoteColour = newNoteColour;
    list.SaveSettings();
}

// With three notes, deleting the middle one leaves position 1 current, which now holds the note
// that was third. Deleting the last one steps back to position 1, and deleting the first stays at
// 0. The question is asked only when ConfirmDelete is set.
TEST_F(JextoWindowsTest, DeleteRemovesTheNoteAndShowsTheFollowingOneElseThePreviousOne)
{
    const char* const confirm = "Are you sure you want to delete this note?";
    struct Case {
        int notes, deleted;
        uint8_t confirmDelete;
        int currentAfter;
        std::vector<std::string> messages;
    } const cases[] = {
        {3, 1, 1, 1, {confirm}},
        {3, 2, 0, 1, {}},
        {3, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(ColouredNotes(c.notes));
        WriteSettings(device.NoteFile(), c.confirmDelete, 0);
        CJextoFrameWnd& frame = Start();
        // The start shows note 0, so the note to delete is first made current by a switch.
        Post(JextoMessages().switchNote, c.deleted);
        frame.OnCommand(ID_NOTE_DELETE);
        ui::testing::Flush();
        EXPECT_EQ(device.TakeMessages(), c.messages);
        ASSERT_EQ(Doc().GetNoteList().CountRecords(), c.notes - 1);
        Note* current = Doc().GetCurrentNote();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetRecordIndex(), c.currentAfter);
        // The notes after the deleted one moved down one place: colour i + 1 at position i.
        const int expectedColour = c.currentAfter < c.deleted ? c.currentAfter : c.currentAfter + 1;
        EXPECT_EQ(current->GetColour(), expectedColour);
        EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
        Stop();
    }
}

// The program never stays without a note: when the last one goes, a new one takes its place. Its
// colour 6 comes from the NewNoteColour setting, not from the deleted note, which had colour 0.
TEST_F(JextoWindowsTest, DeletingTheOnlyNoteShowsAFreshTimeStampedNote)
{
    device.WriteNotes(ColouredNotes(1));
    WriteSettings(device.NoteFile(), 0, 6);
    CJextoFrameWnd& frame = Start();
    frame.OnCommand(ID_NOTE_DELETE);
    ui::testing::Flush();
    EXPECT_NE(dynamic_cast<CNoteView*>(frame.GetActiveView()), nullptr);
    ASSERT_EQ(Doc().GetNoteList().CountRecords(), 1);
    Note* fresh = Doc().GetCurrentNote();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetColour(), 6);
    EXPECT_EQ(fresh->GetNoteString(NoteElementTag::NoteTitle), std::u16string(kTimestamp));
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

// A locked note is refused with a notice and no question. An unlocked one is asked about, and the
// answer is no. Either way exactly one box may appear, and the count, position, alarm and colour
// must stay as they were.
TEST_F(JextoWindowsTest, ALockedNoteOrAnAnswerOfNoLeavesTheNoteAsItWas)
{
    struct Case {
        int command;
        bool locked;
        std::string message;
    } const cases[] = {
        {ID_NOTE_DELETE, true,
         "This note is locked and cannot be deleted, tap the lock icon to unlock"},
        {ID_NOTE_CLEAR, true,
         "This note is locked and cannot be cleared, tap the lock icon to unlock"},
        {ID_NOTE_DELETE, false, "Are you sure you want to delete this note?"},
        {ID_NOTE_CLEAR, false, "Are you sure you want to clear this note?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes({{3, 0, 0, 1800000000}, {4}});
        WriteSettings(device.NoteFile(), 1, 0);
        if (c.locked) {
            NoteList list(device.NoteFile().string());
            auto note = list.LoadNote(0);
            // The flag means unlocked, so 0 locks the note. It is stored in the file before the
            // start, so the program finds the note locked when it loads it.
            note->SetUnlocked(0);
            note->SaveRecord();
        }
        CJextoFrameWnd& frame = Start();
        AnsweringBoxes no(device::MessageAnswer::No);
        ui::UseMessagePresenter(&no);
        frame.OnCommand(c.command);
        ui::testing::Flush();
        EXPECT_EQ(no.texts, std::vector<std::string>{c.message});
        EXPECT_EQ(Doc().GetNoteList().CountRecords(), 2);
        Note* current = Doc().GetCurrentNote();
        EXPECT_EQ(current->GetRecordIndex(), 0);
        EXPECT_EQ(current->GetAlarmTime(), 1800000000u);
        EXPECT_EQ(current->GetColour(), 3);
        Stop();
    }
}

// Clearing keeps the note's place in the file and its colour, while the alarm is dropped and the
// title made anew. Unlike a delete, it does not change the number of notes.
TEST_F(JextoWindowsTest, ClearEmptiesTheNoteButForItsColourAndGivesItANewTitle)
{
    device.WriteNotes({{3, 0, 0, 1800000000}, {4}});
    CJextoFrameWnd& frame = Start();
    frame.OnCommand(ID_NOTE_CLEAR);
    ui::testing::Flush();
    EXPECT_EQ(device.TakeMessages(),
              std::vector<std::string>{"Are you sure you want to clear this note?"});
    Note* note = Doc().GetCurrentNote();
    EXPECT_EQ(note->GetRecordIndex(), 0);
    EXPECT_EQ(note->GetColour(), 3);
    EXPECT_EQ(note->GetAlarmTime(), 0u);
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), std::u16string(kTimestamp));
    Stop();
    NoteList list(device.NoteFile().string());
    // Read from the file after the end, because an alarm removed only in memory would come back
    // with the next start.
    EXPECT_EQ(list.LoadNote(0)->GetAlarmTime(), 0u);
}

TEST_F(JextoWindowsTest, LockTogglesTheNotesFlagWhichIsKeptWhenTheNoteIsLeft)
{
    device.WriteNotes(ColouredNotes(2));
    CJextoFrameWnd& frame = Start();
    // The flag goes from 1 to 0, back to 1 and to 0 again, so the note is locked when it is left.
    // An odd number of toggles is needed for the stored value to differ from the one written at
    // first.
    frame.OnCommand(ID_NOTE_LOCKUNLOCK);
    EXPECT_EQ(Doc().GetCurrentNote()->IsUnlocked(), 0);
    frame.OnCommand(ID_NOTE_LOCKUNLOCK);
    EXPECT_EQ(Doc().GetCurrentNote()->IsUnlocked(), 1);
    frame.OnCommand(ID_NOTE_LOCKUNLOCK);
    // Leaving a note is what stores its changes, so the switch to the other note is part of what
    // is tested.
    Post(JextoMessages().switchNote, 1);
    Stop();
    NoteList list(device.NoteFile().string());
    EXPECT_EQ(list.LoadNote(0)->IsUnlocked(), 0);
}

// Of the notes 0, 1 and 2 the first is current at the start. Previous at 0 and Next at 2 change
// nothing: there is no wrap to the other end.
TEST_F(JextoWindowsTest, NextAndPreviousStepThroughTheNotesAndStopAtTheEnds)
{
    device.WriteNotes(ColouredNotes(3));
    CJextoFrameWnd& frame = Start();
    struct Step {
        int command;
        int current;
    } const steps[] = {
        {ID_PREVIOUS_NOTE, 0}, {ID_NEXT_NOTE, 1},     {ID_NEXT_NOTE, 2},
        {ID_NEXT_NOTE, 2},     {ID_PREVIOUS_NOTE, 1},
    };
    for (const Step& step : steps) {
        frame.OnCommand(step.command);
        ui::testing::Flush();
        EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), step.current) << step.command;
    }
    // Only the note view steps.
    frame.ShowThumbnailList();
    frame.OnCommand(ID_NEXT_NOTE);
    // The steps above ended at position 1, and in the thumbnail list the command must leave it
    // there.
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 1);
}

} // namespace

namespace {

// The commands change the button at once and the stored settings as well. Two inks and two pens
// are chosen in turn, so the file must hold the last of each kind.
TEST_F(JextoWindowsTest, InkAndPenChoicesAreStoredAndShownOnTheirButtons)
{
    device.WriteNotes(ColouredNotes(1));
    CJextoFrameWnd& frame = Start();
    struct Case {
        int command;
        int button;
        NotePicture picture;
    } const cases[] = {
        {ID_INK_RED, kColourButton, PIC_INK_RED},
        {ID_INK_PALEBLUE, kColourButton, PIC_INK_PALEBLUE},
        {ID_PEN_MEDIUM, kPenButton, PIC_PEN_MEDIUM},
        {ID_PEN_ERASER, kPenButton, PIC_PEN_ERASER},
    };
    for (const Case& c : cases) {
        frame.OnCommand(c.command);
        EXPECT_EQ(frame.NoteToolBar()->GetButton(c.button)->image, frame.ImageIndex(c.picture))
            << c.command;
    }
    Stop();
    NoteList list(device.NoteFile().string());
    // The value stored for pale blue; red, chosen before it, would be 7.
    EXPECT_EQ(list.LoadSettings().InkColour, 3);
    // The value stored for the eraser, the last pen chosen.
    EXPECT_EQ(list.LoadSettings().PenTool, 2);
}

} // namespace

namespace {

TEST_F(JextoWindowsTest, CopyAppendsANoteWithTheDrawingAndColourButANewTitleAndNoAlarm)
{
    // Needed before the real notes are written, since the first of them is given twice this size.
    // The single note the probe leaves behind is removed on the next line.
    const gdi::Size small = SmallNoteSize();
    std::filesystem::remove(device.NoteFile());
    device.WriteNotes({{3, 2 * small.width, 2 * small.height, 1800000000}, {4}});
    CJextoFrameWnd& frame = Start();
    frame.OnCommand(ID_NOTE_COPY);
    ui::testing::Flush();
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), 2);
    // Away from the note view there is nothing to copy.
    frame.ShowThumbnailList();
    // Only the note view can copy, so this second command must add nothing. The count of three
    // below would be four if it did.
    frame.OnCommand(ID_NOTE_COPY);
    Stop();

    NoteList list(device.NoteFile().string());
    ASSERT_EQ(list.CountRecords(), 3);
    auto copy = list.LoadNote(2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetColour(), 3);
    EXPECT_EQ(copy->GetAlarmTime(), 0u);
    EXPECT_EQ(copy->GetBitmapWidth(), 2 * small.width);
    EXPECT_EQ(copy->GetNoteString(NoteElementTag::NoteTitle), std::u16string(kTimestamp));
    // The copy goes without the alarm, but the original must keep its own.
    EXPECT_EQ(list.LoadNote(0)->GetAlarmTime(), 1800000000u);
    EXPECT_EQ(device.TakeMessages(), std::vector<std::string>{});
}

} // namespace

namespace {

// Both ways of losing a recording have to remove it from the note, from the file and from the
// button. Erasing asks nothing, while clearing asks first.
TEST_F(JextoWindowsTest, EraseVoiceNoteAndClearTakeTheRecordingOutOfTheNoteAndItsButton)
{
    struct Case {
        const char* item; // in Menu > Note
        const char* shot;
        std::vector<std::string> said;
    };
    // A case for each command. The list of cases lives as long as the loop, so referring to its
    // elements is allowed.
    for (const Case& c : {Case{"Erase Voice Note", "erase-voice", {}},
                          Case{"Clear", "clear", {"Are you sure you want to clear this note?"}}}) {
        SCOPED_TRACE(c.item);
        device.WriteNotes(ColouredNotes(2));
        {
            const std::filesystem::path wav = device.Folder() / "recording.wav";
            std::ofstream(wav, std::ios::binary) << "RIFF recorded";
            NoteList list(device.NoteFile().string());
            auto note = list.LoadNote(0);
            ASSERT_TRUE(note->ImportVoice(wav.string()));
            ASSERT_TRUE(note->SaveRecord());
        }
        CJextoFrameWnd& frame = Start();
        ui::ToolBar* bar = frame.NoteToolBar();
        EXPECT_EQ(bar->GetButton(kVoiceButton)->image, frame.ImageIndex(PIC_HAS_VOICE));
        ui::testing::Script script;
        // The frame is looked up at the time of each tap and not captured here. The taps go
        // through the real menus, so a renamed menu item breaks the case.
        ui::testing::TapMenu(script, [this] { return app->GetMainFrame(); },
                             {"Menu", "Note", c.item});
        script.Start();
        // The last tap may be over before the command has run, so the wait also asks for the
        // changed picture.
        EXPECT_TRUE(RunUntil([&] {
            return script.Done() &&
                   bar->GetButton(kVoiceButton)->image == frame.ImageIndex(PIC_NO_VOICE);
        }));
        ui::testing::Flush();
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-" + c.shot +
                                    "-voice-button.png");
        // The recording in use lies in a scratch file next to the note. If that file stayed, it
        // could be taken for the note's recording again when the note is stored.
        EXPECT_FALSE(std::filesystem::exists(Doc().Host().GetVoiceScratchFile().Path()));
        // Without a file there is nothing to erase and nothing to say.
        frame.OnCommand(ID_EDIT_ERASEVOICENOTE);
        Stop();
        EXPECT_EQ(device.TakeMessages(), c.said);
        NoteList list(device.NoteFile().string());
        EXPECT_FALSE(list.LoadNote(0)->HasVoice());
    }
}

// Runs the same walk on both resolutions, since the matrix works out its columns, rows and cell
// size from the screen. Twenty notes are more than it shows at once, so the bar has something to
// scroll.
TEST_F(JextoWindowsTest,
       TheMatrixShowsTheNotesFromTheCurrentOneWithTheirDrawingsScrollsByRowsAndOpensATappedNote)
{
    std::vector<TestNote> notes = ColouredNotes(20);
    for (TestNote& note : notes) {
        note.drawingWidth = 240;
        note.drawingHeight = 200;
    }
    for (const auto& [screen, name] : {std::pair{device::ScreenProfile{240, 320, 96}, "qvga"},
                                       std::pair{device::ScreenProfile{480, 640, 192}, "vga"}}) {
        SCOPED_TRACE(name);
        // The helper leaves its program running, also when one of its assertions returns early.
        // Ending it at the head of the loop covers both, and TearDown ends the last one.
        Stop();
        ui::SetScreenProfile(screen);
        std::filesystem::remove(device.NoteFile());
        device.WriteNotes(notes);
        ShowMatrixAndTapACell(name);
    }
}

// A separate function returning void, because a failed ASSERT leaves by a plain return. It leaves
// only this function, so the loop over the screens goes on.
void JextoWindowsTest::ShowMatrixAndTapACell(const std::string& name)
{
    CJextoFrameWnd& frame = Start();
    frame.ShowThumbnailMatrix();
    auto* matrix = dynamic_cast<CThumbnailMatrixView*>(frame.GetActiveView());
    ASSERT_NE(matrix, nullptr);
    const int columns = matrix->Layout().columns;
    ASSERT_GT(columns, 0);
    EXPECT_EQ(matrix->FirstCell(), 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(matrix->GetCell(i)->IsVisible()) << i;
        EXPECT_EQ(matrix->GetCell(i)->GetNoteIndex(), i);
    }
    // The first paint makes each shown note's thumbnail at the cell's size and stores it.
    const gdi::Size cell = matrix->GetCell(0)->ClientSize();
    // Thumbnails are made as cells are painted, so the case waits for the last of the nine cells
    // checked, which holds the note at position 8.
    ASSERT_TRUE(RunUntil([&] {
        auto note = Doc().GetNoteList().LoadNote(8);
        return note && note->HasThumbnail();
    }));
    auto eighth = Doc().GetNoteList().LoadNote(8);
    EXPECT_EQ(eighth->GetThumbnailWidth(), cell.width);
    EXPECT_EQ(eighth->GetThumbnailHeight(), cell.height);
    // The note after those is not on show, so it must not have been given a thumbnail: the work is
    // done for painted cells alone.
    EXPECT_FALSE(Doc().GetNoteList().LoadNote(9)->HasThumbnail());

    ui::testing::Flush();
    ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-matrix-" + name + ".png");

    auto* bar = matrix->GetControlAs<ui::ScrollBarControl>(IDC_MATRIX_SCROLLBAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    matrix->OnScroll(ui::ScrollCode::LineDown, 0, *bar);
    // The view scrolls by whole rows, so one line down moves the first cell on by one row of
    // notes. With 3 columns the first cell then shows note 3.
    EXPECT_EQ(matrix->FirstCell(), columns);
    EXPECT_EQ(matrix->GetCell(0)->GetNoteIndex(), columns);

    // Rows of a page at a time through the focused bar's key and a tap in its trough.
    const int rows = matrix->Layout().rows;
    // One row down already plus a page of rows, held at the end of the bar. With 3 rows this is 4,
    // or the bar's maximum when that is lower.
    const int paged = std::min(1 + rows, bar->Maximum());
    // The key goes to whatever has the focus, so without this check a lost focus would only show
    // as a wait that runs out.
    ASSERT_TRUE(bar->HasFocus());
    ui::testing::PressKey(ui::Key::PageDown);
    ASSERT_TRUE(RunUntil([&] { return matrix->FirstCell() == paged * columns; }));
    // Read once the paging is done, because the trough above the thumb depends on where the thumb
    // now stands. A tap two pixels above its top then pages back.
    const gdi::Rect thumb = bar->Thumb();
    ui::testing::Tap(bar->ClientToScreen({thumb.right / 2, thumb.top - 2}));
    // A page back that stops at the first row. With 3 rows, from row 4 it goes to 1, and from row
    // 2 it goes to 0 instead of below it.
    const int back = paged > rows - 1 ? paged - rows : 0;
    ASSERT_TRUE(RunUntil([&] { return matrix->FirstCell() == back * columns; }));
    ui::testing::Flush();
    ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/jexto-matrix-paged-" + name +
                                ".png");
    // Sets row 1 as the top row whatever the paging left, so the note expected below does not
    // depend on the number of rows.
    matrix->OnScroll(ui::ScrollCode::ThumbPosition, 1, *bar);

    // The third cell, with one row scrolled away, stands for note columns + 2. With 3 columns that
    // is note 5, which would be note 2 if the scrolling were left out.
    EXPECT_TRUE(matrix->OnCommand(IDC_MATRIX_CELL0 + 2));
    ui::testing::Flush();
    EXPECT_EQ(frame.GetViewKind(), VIEW_NOTE);
    EXPECT_EQ(Doc().GetCurrentNote()->GetRecordIndex(), columns + 2);
}

} // namespace
