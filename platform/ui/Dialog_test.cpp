/*
 * Runs dialogs and a form view against a simulated screen and checks what they show and report.
 * Most tests build a DialogTemplate, give ScriptedDialog a callback that OnInitDialog runs, and
 * queue steps on a testing::Script that act once the modal loop is running. DoModal blocks until a
 * step or the callback ends the dialog, so what was recorded in the dialog or in captured locals
 * is compared after it returns. Handlers that need the dialog variable are attached between its
 * construction and DoModal. The form view test has no modal loop and waits with RunUntil instead.
 */
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/FormView.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"

namespace ui {
namespace {

using testing::RunUntil;

// Command ids for the soft keys. No control of the templates carries them, so a recorded kAccept
// or kCancel did not come from a template button.
constexpr int kAccept = 40101;
constexpr int kCancel = 40100;

// Unscoped, so the names convert to the plain int ids that templates, GetControl and the command
// maps take. Ids must stay distinct within one template, because controls are found by id alone.
enum Ids {
    kLabel = 1009,
    kEdit = 1033,
    kButton = 1008,
    kCheck = 1025,
    kCombo = 1021,
    kList = 1040,
    kScroll = 1037,
    kTrack = 1032,
    kDate = 1006,
    kTime = 1007,
    kDrawn = 1050
};

// The template shared by the tests that need many control kinds. The button reads "Cancel" but
// carries kButton, not kCancel, so it ends a dialog only after MapButtonToCancel. kDrawn is hidden
// on purpose: a test checks that the style is honoured.
DialogTemplate Everything()
{
    DialogTemplate t;
    t.units = {136, 151};
    t.caption = "Everything";
    t.controls = {
        {kLabel, ControlKind::Static, "Alarm Sound", Units(4, 2, 53, 8), style::Notify},
        {kEdit, ControlKind::Edit, "first line", Units(1, 16, 134, 30),
         style::Multiline | style::VerticalScroll | style::Border},
        {kButton, ControlKind::Button, "Cancel", Units(80, 50, 50, 14), 0},
        {kCheck, ControlKind::CheckBox, "Timestamp", Units(4, 50, 70, 10), 0},
        {kCombo, ControlKind::DropDownList, "", Units(43, 66, 88, 48), style::VerticalScroll},
        {kList, ControlKind::ListBox, "", Units(4, 82, 60, 30), 0},
        {kScroll, ControlKind::ScrollBar, "", Units(123, 82, 10, 40), style::Vertical},
        {kTrack, ControlKind::TrackBar, "", Units(4, 114, 100, 12), 0},
        {kDate, ControlKind::DatePicker, "", Units(4, 128, 60, 12), 0},
        {kTime, ControlKind::TimePicker, "", Units(70, 128, 60, 12), 0},
        {kDrawn, ControlKind::Button, "", Units(104, 100, 16, 16),
         style::OwnerDraw | style::Hidden},
    };
    return t;
}

// A dialog whose set-up is passed in as a function and which keeps what reaches it in public
// vectors, so a test can read them after DoModal has returned.
class ScriptedDialog : public Dialog {
public:
    // The callback receives the dialog as an argument, so a lambda written inside the constructor
    // call need not name the variable being constructed. Locals it captures by reference must
    // outlive DoModal.
    ScriptedDialog(DialogTemplate t, std::function<void(ScriptedDialog&)> onInit)
        : Dialog(std::move(t)), m_onInit(std::move(onInit))
    {
        MapCommand(kAccept, [this] { OnOK(); });
        MapCommand(kCancel, [this] { OnCancel(); });
    }
    bool OnInitDialog() override
    {
        // An empty function would throw when called, hence the test before it.
        if (m_onInit)
            m_onInit(*this);
        return true;
    }
    void OnNotify(int id, Notification what) override
    {
        notes.push_back({id, what});
        Dialog::OnNotify(id, what);
    }
    // With OnScrollDo set, the code goes there alone: nothing is recorded and the bar is not
    // moved. Otherwise the code is recorded and only LineDown moves the bar, so position 0 becomes
    // 1.
    void OnScroll(ScrollCode code, int position, ScrollBarControl& bar) override
    {
        if (OnScrollDo) {
            OnScrollDo(code);
            return;
        }
        scrolls.push_back(code);
        if (code == ScrollCode::LineDown)
            bar.SetPosition(position + 1);
    }
    // The id is stored before the base handles it, because that handling may end the dialog. The
    // first entry is therefore the command the input itself produced.
    bool OnCommand(int id) override
    {
        commands.push_back(id);
        return Dialog::OnCommand(id);
    }
    // Stores the value rather than a bare count: received and threads grow together, so entry i of
    // one belongs to entry i of the other. Neither vector is locked, which relies on the messages
    // being handled on the dialog's own thread.
    void MapMessageToCount(MessageId id)
    {
        MapMessage(id, [this](Message& m) {
            received.push_back(m.wParam);
            threads.push_back(std::this_thread::get_id());
            return 0;
        });
    }
    std::vector<std::int64_t> received;
    std::vector<std::thread::id> threads;
    // The list's selection changes run handler.
    void Bind(int listId, std::function<void()> handler)
    {
        MapNotification(listId, Notification::SelectionChanged, std::move(handler));
    }
    // After this a press of kButton makes DoModal return kDialogCancel, while commands still shows
    // kButton as the id that arrived.
    void MapButtonToCancel()
    {
        MapCommand(kButton, [this] { OnCancel(); });
    }
    std::vector<std::pair<int, Notification>> notes;
    std::vector<ScrollCode> scrolls;
    std::function<void(ScrollCode)> OnScrollDo;
    std::vector<int> commands;

private:
    std::function<void(ScriptedDialog&)> m_onInit;
};

class DialogTest : public ::testing::Test {
protected:
    // Width, height and dpi. It runs before each test, so a test that switches to another profile
    // does not affect the next one.
    void SetUp() override { SetScreenProfile({480, 640, 192}); }
    // Dialogs and scripts are locals of the test body, so they are already destroyed when this
    // runs.
    void TearDown() override { testing::Flush(); }
};

TEST_F(DialogTest, ControlsArePlacedFromDialogUnitsInTheDialogFont)
{
    std::vector<std::pair<int, gdi::Rect>> placed;
    DialogBaseUnits base;
    ScriptedDialog dialog(Everything(), [&](ScriptedDialog& d) {
        // Rectangles are copied while the dialog is being set up and compared only after it has
        // ended.
        for (int id : {kLabel, kEdit, kButton, kCheck, kList, kScroll, kTrack})
            placed.push_back({id, d.GetControl(id)->RectInParent()});
        // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of
        // the base height, so a 4 by 8 rectangle maps to exactly one base unit. With a base of 10
        // by 21 pixels, right is 10 and bottom is 21.
        base = {d.MapDialogRect({0, 0, 4, 8}).right, d.MapDialogRect({0, 0, 4, 8}).bottom};
        // Ending the dialog from its own set-up is allowed: DoModal still returns the given
        // result, and no script is needed.
        d.EndDialog(kDialogCancel);
    });
    EXPECT_EQ(dialog.DoModal(), kDialogCancel);
    // "System" 8 points at 192 dpi is a 21-pixel font; its letters average about 10 pixels.
    EXPECT_EQ(dialog.FontHeight(), 21);
    // Ranges instead of exact numbers, because letter widths and heights depend on the font face
    // in use.
    EXPECT_GE(base.x, 8);
    EXPECT_LE(base.x, 14);
    EXPECT_GE(base.y, 16);
    EXPECT_LE(base.y, 28);
    const DialogTemplate t = Everything();
    for (auto& [id, rect] : placed) {
        for (const ControlTemplate& entry : t.controls)
            if (entry.id == id) {
                // The expected rectangle uses the base the dialog itself reported, so the check
                // holds for whatever font was measured. With a base width of 10, the button's x of
                // 80 units lands at pixel 200.
                EXPECT_EQ(rect, DialogUnitsToPixels(entry.units, base)) << id;
            }
    }
}

TEST_F(DialogTest, StandardControlsKeepTheirValues)
{
    testing::Script script;
    ScriptedDialog dialog(Everything(), [&](ScriptedDialog& d) {
        auto* edit = d.GetControlAs<EditBox>(kEdit);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->IsMultiline());
        EXPECT_EQ(edit->GetText(), "first line");
        edit->SetText("Buy milk\nand bread");
        // Characters 0 to 3 are "Buy"; the end is exclusive, so the space after it survives the
        // replacement.
        edit->SetSelection(0, 3);
        edit->ReplaceSelection("Get");
        EXPECT_EQ(edit->GetText(), "Get milk\nand bread");

        auto* combo = d.GetControlAs<DropDownList>(kCombo);
        ASSERT_NE(combo, nullptr);
        const std::pair<const char*, int> repeats[] = {
            {"None", 0}, {"Hourly", 1}, {"Weekdays", 2}, {"Daily", 3}, {"Weekly", 4}};
        for (auto& [text, data] : repeats)
            combo->SetItemData(combo->AddItem(text), data);
        EXPECT_EQ(combo->Count(), 5);
        // Adding items selects nothing; -1 stands for no selection.
        EXPECT_EQ(combo->Selection(), -1);
        // Looks the item up by its data, not its index. The two happen to agree here: data 3
        // belongs to "Daily", which is also at index 3.
        combo->SetSelection(combo->FindItemData(3));
        EXPECT_EQ(combo->ItemText(combo->Selection()), "Daily");
        EXPECT_EQ(combo->ItemData(combo->Selection()), 3);
        EXPECT_EQ(combo->FindItemData(9), -1);
        // An index past the five items gives 0 instead of failing, so 0 alone does not prove that
        // an item exists ("None" carries 0 too).
        EXPECT_EQ(combo->ItemData(17), 0);
        // An index out of range clears the selection; it is neither clamped to the last item nor
        // ignored, which would leave 3.
        combo->SetSelection(40);
        EXPECT_EQ(combo->Selection(), -1);

        auto* list = d.GetControlAs<ListBox>(kList);
        list->SetItemData(list->AddItem("tips"), 163);
        list->SetSelection(0);
        EXPECT_EQ(list->ItemData(list->Selection()), 163);
        list->Clear();
        EXPECT_EQ(list->Count(), 0);

        auto* check = d.GetControlAs<CheckBox>(kCheck);
        check->SetChecked(true);
        EXPECT_TRUE(check->IsChecked());

        auto* track = d.GetControlAs<TrackBar>(kTrack);
        track->SetRange(0, 15);
        // Unlike a list selection, a position out of range is clamped: 22 becomes 15 here, and for
        // the scroll bar below 9 becomes 7 and -1 becomes 0.
        track->SetPosition(22);
        EXPECT_EQ(track->Position(), 15);

        auto* scroll = d.GetControlAs<ScrollBarControl>(kScroll);
        scroll->SetRange(0, 7);
        scroll->SetPosition(9);
        EXPECT_EQ(scroll->Position(), 7);
        scroll->SetPosition(-1);
        EXPECT_EQ(scroll->Position(), 0);
        scroll->OnKeyDown(Key::Down, 0); // a focused scroll bar turns the down key into a line step
        // The step goes through ScriptedDialog::OnScroll, which receives LineDown and moves the
        // bar from 0 to 1.
        EXPECT_EQ(scroll->Position(), 1);

        auto* date = d.GetControlAs<DatePicker>(kDate);
        // 2024 is a leap year, so 29 February is accepted, and the time of day (17:30) is dropped
        // from what Date returns. The same day in 2023 and a month of 13 are refused.
        EXPECT_TRUE(date->SetDate({2024, 2, 29, 17, 30, 0}));
        EXPECT_EQ(date->Date(), (device::LocalTime{2024, 2, 29}));
        EXPECT_FALSE(date->SetDate({2023, 2, 29}));
        EXPECT_FALSE(date->SetDate({2023, 13, 1}));
        auto* time = d.GetControlAs<TimePicker>(kTime);
        EXPECT_TRUE(time->SetTime({2024, 2, 29, 23, 59, 0}));
        // The time picker keeps only the time and reports it on 1 January 1970, whatever date came
        // in. 23:59 is accepted, while hour 24 is refused.
        EXPECT_EQ(time->Time(), (device::LocalTime{1970, 1, 1, 23, 59, 0}));
        EXPECT_FALSE(time->SetTime({1970, 1, 1, 24, 0, 0}));

        EXPECT_FALSE(d.GetControl(kDrawn)->IsVisible());
        EXPECT_EQ(d.GetControl(4242), nullptr);
        d.SetSoftKeys(Menu().AddCommand(kAccept, "Set").AddCommand(kCancel, "Cancel"), true);
        // The step holds d by reference, which stays valid because the dialog lives until DoModal
        // has returned.
        script.Then([&d] {
            testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/ui-sample-dialog.png");
            d.EndDialog(kDialogOk);
        });
        script.Start();
    });
    EXPECT_EQ(dialog.DoModal(), kDialogOk);
    // Exactly one entry: the key press reported a scroll, while the SetPosition calls made by the
    // program did not.
    EXPECT_EQ(dialog.scrolls, (std::vector<ScrollCode>{ScrollCode::LineDown}));
}

// A parent that refills a list when one of its items is chosen (a folder list entering the
// folder): the tap that chose it chooses nothing among the new items.
TEST_F(DialogTest, ATapChoosesOneItemOfAListThatIsRefilledWhileThePenIsDown)
{
    DialogTemplate t;
    t.units = {136, 151};
    t.controls = {{kList, ControlKind::ListBox, "", Units(4, 4, 100, 60), style::Notify}};
    int chosen = 0;
    std::chrono::steady_clock::time_point firstChoice;
    testing::Script script;
    ScriptedDialog dialog(t, [&](ScriptedDialog& d) {
        auto* list = d.GetControlAs<ListBox>(kList);
        for (const char* name : {"Photos", "Music"})
            list->AddItem(name);
        script.Then([&d] {
                  testing::Tap(d.GetControl(kList)->ClientToScreen({20, 6}));
              })
            .When(
                [&] {
                    // Waits half a second after the first choice instead of ending at once, so
                    // that a wrong second choice from the same tap has time to arrive and be
                    // counted.
                    return chosen > 0 && std::chrono::steady_clock::now() - firstChoice >
                                             std::chrono::milliseconds(500);
                },
                [&d] { d.OnCancel(); });
        script.Start();
    });
    dialog.Bind(kList, [&] {
        auto* list = dialog.GetControlAs<ListBox>(kList);
        // A change that leaves nothing selected is not a choice, so it must neither count nor
        // refill the list.
        if (list->Selection() < 0)
            return;
        // The old value is tested, so only the first choice sets the time; a later one must not
        // push the deadline back.
        if (chosen++ == 0)
            firstChoice = std::chrono::steady_clock::now();
        // The refill happens inside the notification, which puts "Trip" under the pen where
        // "Photos" was. That is the situation in which one tap could choose twice.
        list->Clear();
        for (const char* name : {"Trip", "Old"})
            list->AddItem(name);
    });
    EXPECT_EQ(dialog.DoModal(), kDialogCancel);
    EXPECT_EQ(chosen, 1);
}

// A folder list entered by taps: every refill leaves no row selected, and a tap on any row, also the
// one the last tap landed on and one the program selected, tells the parent.
TEST_F(DialogTest, ATapOnAnyRowOfARefilledListChoosesIt)
{
    DialogTemplate t;
    t.units = {136, 151};
    t.controls = {{kList, ControlKind::ListBox, "", Units(4, 4, 100, 60),
                   style::Notify | style::VerticalScroll | style::Border}};
    std::vector<std::string> chosen;
    std::vector<int> selectedAfterRefill;
    // Two independent scripts: one walks through the taps, the other only watches the clock, so a
    // step whose condition never comes true cannot hold the dialog open.
    testing::Script script, guard;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto tapRow0 = [](ScriptedDialog& d) {
        testing::Tap(d.GetControl(kList)->ClientToScreen({20, 6}));
    };
    ScriptedDialog dialog(t, [&](ScriptedDialog& d) {
        d.GetControlAs<ListBox>(kList)->AddItem("DCIM");
        // Each stage waits for the previous choice to be recorded. The taps hit the same spot and
        // find "DCIM", then "100MEDIA", then "Sub2".
        script.Then([&] { tapRow0(d); })
            .When([&] { return chosen.size() == 1; }, [&] { tapRow0(d); })
            .When([&] { return chosen.size() == 2; },
                  [&] {
                      // Selecting from the program must not notify the parent by itself. If it
                      // did, "Sub2" would be recorded here and the tap would add "Sub3" as a
                      // fourth entry.
                      d.GetControlAs<ListBox>(kList)->SetSelection(0);
                      tapRow0(d);
                  })
            .When([&] { return chosen.size() == 3; }, [&] { d.OnCancel(); });
        script.Start();
        // Taps that choose nothing end the dialog all the same, and the test fails.
        guard.When([&] { return std::chrono::steady_clock::now() > giveUp; },
                   [&] { d.OnCancel(); });
        guard.Start();
    });
    dialog.Bind(kList, [&] {
        auto* list = dialog.GetControlAs<ListBox>(kList);
        if (list->Selection() < 0)
            return;
        // The text is read before Clear, which removes the row it comes from.
        chosen.push_back(list->ItemText(list->Selection()));
        list->Clear();
        // The size already includes the choice just stored: 1 gives "100MEDIA", 2 gives "Sub2" and
        // 3 gives "Sub3", which is never tapped.
        list->AddItem(chosen.size() == 1 ? "100MEDIA" : "Sub" + std::to_string(chosen.size()));
        selectedAfterRefill.push_back(list->Selection());
    });
    EXPECT_EQ(dialog.DoModal(), kDialogCancel);
    EXPECT_EQ(chosen, (std::vector<std::string>{"DCIM", "100MEDIA", "Sub2"}));
    EXPECT_EQ(selectedAfterRefill, (std::vector<int>{-1, -1, -1}));
}

// Scroll bars as a stylus meets them: solid whenever there is more than fits, the arrows step,
// a tap in the trough pages towards it, the thumb follows the pen, and a focused bar pages on
// Page Up and Page Down.
TEST_F(DialogTest, ScrollBarsShowAndPageUnderThePenAndTheKeys)
{
    for (const ScreenProfile& profile :
         {ScreenProfile{480, 640, 192}, ScreenProfile{240, 320, 96}}) {
        // Set before the dialog is built, so that its font and layout follow this profile.
        SetScreenProfile(profile);
        const std::string size =
            std::to_string(profile.width) + "x" + std::to_string(profile.height);
        SCOPED_TRACE(size);
        DialogTemplate t;
        t.units = {136, 151};
        t.controls = {
            {kList, ControlKind::ListBox, "", Units(4, 4, 100, 37),
             style::Notify | style::VerticalScroll | style::Border},
            {kScroll, ControlKind::ScrollBar, "", Units(120, 50, 10, 80), style::Vertical}};
        std::vector<ScrollCode> codes;
        // Starting values that fail the checks below: if the script step does not run, -1 is not
        // above 0 and both pixels stay white.
        int listTopAfterTroughTap = -1;
        gdi::Colour listBarPixel{255, 255, 255}, troughPixel{255, 255, 255};
        testing::Script script;
        ScriptedDialog dialog(t, [&](ScriptedDialog& d) {
            auto* list = d.GetControlAs<ListBox>(kList);
            // Far more rows than the list can show, so it needs its own scroll bar.
            for (int i = 0; i < 30; ++i)
                list->AddItem("Folder " + std::to_string(i));
            auto* bar = d.GetControlAs<ScrollBarControl>(kScroll);
            bar->SetRange(0, 9);
            // A position in the middle leaves trough both above and below the thumb for the two
            // paging taps.
            bar->SetPosition(4);
            const auto on = [bar](gdi::Point p) { return bar->ClientToScreen(p); };
            // bar, list and on are captured by value because they are locals of the set-up
            // callback, which has returned by the time this step runs.
            script.Then([&, bar, list, on] {
                testing::Flush();
                testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/ui-scroll-bars-" + size +
                                        ".png");
                const gdi::Rect listBox = list->ScreenRect();
                listBarPixel = testing::ScreenPixel({listBox.right - 4, listBox.top + 4});
                // The dialog does not move the bar while OnScrollDo is set, so one thumb rectangle
                // serves the taps and the drag below.
                const gdi::Rect thumb = bar->Thumb();
                // Three pixels below the thumb is still trough, not the down arrow. The same point
                // is tapped later to page down.
                troughPixel = testing::ScreenPixel(on({thumb.right / 2, thumb.bottom + 3}));
                testing::Tap(on(testing::Centre(bar->LineUpArrow())));
                testing::Tap(on(testing::Centre(bar->LineDownArrow())));
                testing::Tap(on({thumb.right / 2, thumb.bottom + 3}));
                testing::Tap(on({thumb.right / 2, thumb.top - 3}));
                // Pressing in the thumb and moving before release makes this a drag: it should
                // report ThumbTrack, then ThumbPosition, although the pen ends over the down
                // arrow.
                testing::PenDown(on(testing::Centre(thumb)));
                testing::PenMove(on(testing::Centre(bar->LineDownArrow())));
                testing::PenUp();
                // The keys go to the focused control, so the bar needs the focus before they are
                // pressed.
                bar->SetFocus();
                testing::Flush();
                testing::PressKey(Key::PageDown);
                testing::PressKey(Key::PageUp);
                testing::PressKey(Key::Down);
                // The list's own bar: a tap low in its trough shows the next page of rows.
                testing::Tap({listBox.right - 5, listBox.bottom - 8});
                testing::Flush();
                listTopAfterTroughTap = list->TopRow();
                d.OnCancel();
            });
            script.Start();
        });
        // Replaces the dialog's usual scroll handling, so the codes land in this local and
        // dialog.scrolls stays empty.
        dialog.OnScrollDo = [&](ScrollCode code) { codes.push_back(code); };
        EXPECT_EQ(dialog.DoModal(), kDialogCancel);
        using C = ScrollCode;
        // Each pen action closes with EndScroll, the drag included, while the three key presses at
        // the end report only their step.
        EXPECT_EQ(codes, (std::vector<C>{C::LineUp, C::EndScroll, C::LineDown, C::EndScroll,
                                         C::PageDown, C::EndScroll, C::PageUp, C::EndScroll,
                                         C::ThumbTrack, C::ThumbPosition, C::EndScroll, C::PageDown,
                                         C::PageUp, C::LineDown}));
        EXPECT_NE(troughPixel, (gdi::Colour{255, 255, 255})) << "the bar is drawn solid";
        EXPECT_NE(listBarPixel, (gdi::Colour{255, 255, 255})) << "the list shows its bar at rest";
        EXPECT_GT(listTopAfterTroughTap, 0);
        // The tap is near the bottom of a list of 30 rows, so a thumb that jumped to the pen would
        // show a much later row than one page does.
        EXPECT_LT(listTopAfterTroughTap, 12) << "one page on, not to where the pen was";
    }
}

// A text that the device's face makes a little too wide for its control is shown whole in the
// narrower face of the family; one that fits keeps the device's face.
TEST_F(DialogTest, ATextTooWideForItsControlTakesTheCondensedFace)
{
    SetScreenProfile({240, 320, 96});
    const std::string text = "Confirm Note Clear And Delete";
    // Cases come in pairs of one kind and style: a width where the text fits, then a narrower one
    // where it needs the condensed face. A check box and a drop-down need more width than a static
    // text (124 and 126 against 110), since the box and the arrow take part of it.
    const struct {
        ControlKind kind;
        std::uint32_t style;
        int width; // dialog units
        bool condensed;
    } cases[] = {
        {ControlKind::Static, 0, 110, false},
        {ControlKind::Static, 0, 98, true},
        {ControlKind::CheckBox, 0, 124, false},
        {ControlKind::CheckBox, 0, 108, true},
        {ControlKind::Button, 0, 116, false},
        {ControlKind::Button, 0, 102, true},
        {ControlKind::Button, style::OwnerDraw, 110, false},
        {ControlKind::Button, style::OwnerDraw, 98, true},
        {ControlKind::DropDownList, 0, 126, false},
        {ControlKind::DropDownList, 0, 110, true},
    };
    DialogTemplate t;
    t.units = {136, 151};
    // Control i of the template gets id 2000 + i, and the loops below rely on that to match a
    // control with its case.
    int id = 2000;
    int y = 2;
    for (const auto& c : cases) {
        // A drop-down gets its text as an item later, so its caption stays empty. Its height of 40
        // covers the opened list as well as the closed field.
        t.controls.push_back({id++, c.kind, c.kind == ControlKind::DropDownList ? "" : text,
                              Units(2, y, c.width, c.kind == ControlKind::DropDownList ? 40 : 12),
                              c.style});
        y += 14;
    }
    testing::Script script;
    ScriptedDialog dialog(t, [&](ScriptedDialog& d) {
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
            if (auto* list = d.GetControlAs<DropDownList>(2000 + i)) {
                list->AddItem("Never");
                list->AddItem(text);
                // Index 1 is the long text; with "Never" selected, nothing would be too wide.
                list->SetSelection(1);
            }
        script.Then([&] {
            testing::Flush();
            testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/ui-condensed-240x320.png");
            for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
                const Control& control = *d.GetControl(2000 + i);
                SCOPED_TRACE(i);
                EXPECT_EQ(control.IsCondensed(), cases[i].condensed);
                // Checked for both faces: the condensed face must be enough to show the whole
                // text, not merely be chosen.
                EXPECT_EQ(testing::CutTexts(control), std::vector<std::string>{});
            }
            d.OnCancel();
        });
        script.Start();
    });
    EXPECT_EQ(dialog.DoModal(), kDialogCancel);
}

TEST_F(DialogTest, SoftKeysAndButtonsEndTheDialog)
{
    // The menu has to be registered under 230 before CreateMenuBar(230) looks it up in the dialogs
    // below.
    Resources::AddMenu(230, Menu().AddCommand(kAccept, "Accept").AddCommand(kCancel, "Cancel"));
    // act is the input, result is what DoModal must return, and command is the first id that must
    // reach OnCommand.
    struct Case {
        std::function<void(ScriptedDialog&)> act;
        int result;
        int command;
    } cases[] = {
        {[](ScriptedDialog& d) { d.SoftKeys().Press(0); }, kDialogOk, kAccept},
        {[](ScriptedDialog& d) { d.SoftKeys().Press(1); }, kDialogCancel, kCancel},
        // The soft key tapped through the display.
        {[](ScriptedDialog& d) {
             testing::Tap(
                 testing::Centre(d.SoftKeys().KeyRect(0).Offset(d.SoftKeys().ClientToScreen({}))));
         },
         kDialogOk, kAccept},
        // The caption's OK button tapped through the display.
        {[](ScriptedDialog& d) {
             d.ShowCaptionOkButton(true);
             testing::Tap(testing::Centre(d.CaptionOkButtonRect()));
         },
         kDialogOk, kDialogOk},
        // A template button reaches the dialog as the command of its id.
        {[](ScriptedDialog& d) {
             testing::Tap(testing::Centre(d.GetControl(kButton)->ScreenRect()));
         },
         kDialogCancel, kButton},
    };
    for (auto& c : cases) {
        testing::Script script;
        // A new dialog and script for each case, so commands starts empty and its front belongs to
        // this case's input.
        ScriptedDialog dialog(Everything(), [&](ScriptedDialog& d) {
            ASSERT_TRUE(d.CreateMenuBar(230));
            EXPECT_EQ(d.SoftKeys().KeyLabel(0), "Accept");
            script.Then([&] { c.act(d); });
            script.Start();
        });
        dialog.MapButtonToCancel();
        EXPECT_EQ(dialog.DoModal(), c.result);
        // Stops here when nothing arrived, because front() on an empty vector is undefined.
        ASSERT_FALSE(dialog.commands.empty());
        EXPECT_EQ(dialog.commands.front(), c.command);
    }
    EXPECT_EQ(Dialog(4711).DoModal(), -1) << "no template, no dialog";
}

// A button the program draws itself, as thumbnails are.
class SwatchButton : public OwnerDrawnButton {
public:
    void DrawItem(Painter& painter, const ButtonState& state) override
    {
        ++draws;
        painter.FillRect(state.rect, state.pressed ? gdi::Colour{0, 0, 0} : gdi::Colour{206, 0, 0});
    }
    int draws = 0;
};

// A form with one self-drawn button bound to an object of the program and one hidden scroll bar;
// it counts the button's commands.
class GridForm : public FormView {
public:
    GridForm() : FormView(Form())
    {
        // Bound in the constructor, before the view's window and controls are made, so that this
        // object becomes the control for kDrawn. The form takes ownership, and tests get it back
        // through GetControlAs.
        BindControl(kDrawn, std::make_unique<SwatchButton>());
        MapCommand(kDrawn, [this] { ++taps; });
    }
    // Static because the constructor calls it to build the base class's argument, before any
    // member of GridForm exists.
    static DialogTemplate Form()
    {
        DialogTemplate t;
        t.units = {136, 89};
        t.controls = {{kDrawn, ControlKind::Button, "", Units(1, 6, 40, 40),
                       style::OwnerDraw | style::TabStop},
                      {kScroll, ControlKind::ScrollBar, "", Units(124, 7, 10, 80),
                       style::Vertical | style::Hidden}};
        return t;
    }
    int taps = 0;
};

TEST_F(DialogTest, MessagesPostedFromAnotherThreadArriveInOrderOnTheWindowsOwnThread)
{
    const MessageId ended = RegisterMessage("MSG_TEST_SOUND_ENDED");
    // Declared outside the callback so that the thread can be joined after the dialog has ended.
    std::thread poster;
    ScriptedDialog dialog(Everything(), [&](ScriptedDialog& d) {
        // The thread gets copies of the handle and the message id and never touches the dialog
        // object itself.
        poster = std::thread([handle = d.Handle(), ended] {
            for (int i = 0; i < 50; ++i)
                PostFromAnyThread(handle, ended, i, 0);
        });
    });
    // Mapped before DoModal, since the thread starts posting during set-up and an unmapped message
    // would not be recorded.
    dialog.MapMessageToCount(ended);
    testing::Script script;
    script.When([&] { return dialog.received.size() == 50; }, [&] { dialog.EndDialog(kDialogOk); });
    script.Start();
    EXPECT_EQ(dialog.DoModal(), kDialogOk);
    // A std::thread that is still joinable when destroyed terminates the program.
    poster.join();
    std::vector<std::int64_t> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[static_cast<size_t>(i)] = i;
    // Each message carried its loop index, so equality with 0 to 49 shows that none was lost,
    // doubled or reordered.
    EXPECT_EQ(dialog.received, expected);
    // DoModal ran on this test's thread, so all 50 handler calls must have been made on it, not on
    // the poster.
    EXPECT_EQ(std::count(dialog.threads.begin(), dialog.threads.end(), std::this_thread::get_id()),
              50);
}

TEST_F(DialogTest, FormViewsMakeTheirControlsAndHearTheirButtons)
{
    FrameWindow frame;
    ASSERT_TRUE(frame.Create(nullptr, "Form"));
    frame.Show(true);
    // The frame takes ownership and returns the view as its base type. The cast is valid because a
    // GridForm was just passed in, and a null result stays null for the check that follows.
    auto* form = static_cast<GridForm*>(frame.SwapToView(std::make_unique<GridForm>()));
    ASSERT_NE(form, nullptr);
    auto* swatch = form->GetControlAs<SwatchButton>(kDrawn);
    ASSERT_NE(swatch, nullptr) << "the bound object is the control";
    // Compares with the same units that Form() gives the button, converted by the form's own font.
    EXPECT_EQ(swatch->RectInParent(), form->MapDialogRect(Units(1, 6, 40, 40)));
    EXPECT_FALSE(form->GetControl(kScroll)->IsVisible());
    // No modal loop runs here, so RunUntil has to process the events. Waiting for the first paint
    // makes sure the button is on the screen before it is tapped.
    ASSERT_TRUE(RunUntil([&] { return swatch->draws > 0; }));
    testing::Tap(testing::Centre(swatch->ScreenRect()));
    // The tap arrives as the command kDrawn, which the form mapped to its counter; exactly one is
    // expected.
    EXPECT_TRUE(RunUntil([&] { return form->taps == 1; }));
}

} // namespace
} // namespace ui
