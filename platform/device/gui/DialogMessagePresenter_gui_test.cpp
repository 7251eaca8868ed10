#include "platform/device/gui/DialogMessagePresenter.h"

#include "platform/device/ScreenProfile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace device {
namespace {

using ui::testing::Script;

// The toolkit lists its top-level windows itself, so the box is found without the presenter
// handing out a pointer to it.
bool ABoxIsShown()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<wxDialog*>(window) && window->IsShown())
            return true;
    }
    return false;
}

// The middle of a part, moved from the box's coordinates to the screen's: in a box whose left is
// 8, a part from 16 to 64 is met at 8 + 40 = 48.
gdi::Point OnScreen(const MessageBoxLayout& layout, const gdi::Rect& inBox)
{
    return {layout.box.left + (inBox.left + inBox.right) / 2,
            layout.box.top + (inBox.top + inBox.bottom) / 2};
}

constexpr gdi::Colour kCaptionColour{32, 40, 64};

class DialogMessagePresenterTest : public ::testing::Test {
protected:
    void SetUp() override { SetScreenProfile({480, 640, 192}); }

    // Shows the box and runs `answer` once it is drawn in its place.
    MessageAnswer ShowAndThen(const MessageRequest& request, std::function<void()> answer)
    {
        const MessageBoxLayout layout = DialogLayout(request);
        // A point in the caption strip but right of the room its text may take, so no letter can
        // cover the colour waited for.
        const gdi::Point captionEnd{layout.box.right - 3,
                                    layout.box.top + layout.caption.bottom / 2};
        Script script;
        // A window counts as shown before it has been painted, so the caption's colour is awaited
        // too; otherwise the pixel checks could read what was there before.
        script.When(
            [=] { return ABoxIsShown() && ui::testing::ScreenPixel(captionEnd) == kCaptionColour; },
            std::move(answer));
        // The script has to be started first, since Show does not return until something answers
        // the box.
        script.Start();
        DialogMessagePresenter presenter;
        const MessageAnswer given = presenter.Show(request);
        // An answer alone does not prove that the script gave it, so its end is checked as well.
        EXPECT_TRUE(script.Done());
        return given;
    }
};

TEST_F(DialogMessagePresenterTest, TheBoxShowsItsCaptionIconTextAndButtonsAndATapAnswersIt)
{
    const MessageRequest request{
        u"Jexto", u"Are you sure you want to delete this note? It cannot be brought back.",
        MessageButtons::YesNo, MessageIcon::Question, 0};
    const MessageBoxLayout layout = DialogLayout(request);
    ASSERT_EQ(layout.buttons.size(), 2u);
    const MessageAnswer answer = ShowAndThen(request, [&] {
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/device-message-box.png");
        EXPECT_EQ(ui::testing::ScreenPixel(OnScreen(layout, layout.icon)),
                  (gdi::Colour{255, 255, 255}))
            << "the question mark in the icon";
        // The button row is centred, so a point four pixels from the right edge at the buttons'
        // height shows bare face.
        const gdi::Point face{layout.box.right - 4, layout.box.top + layout.buttons[0].top};
        EXPECT_EQ(ui::testing::ScreenPixel(face), (gdi::Colour{240, 240, 240})) << "the box's face";
        EXPECT_NE(ui::testing::ScreenPixel({layout.box.left + 4, layout.box.top - 4}),
                  (gdi::Colour{240, 240, 240}))
            << "the box ends above";
        // The second button is No, as the layout keeps the order of ButtonsOf.
        ui::testing::Tap(OnScreen(layout, layout.buttons[1]));
    });
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_LT(layout.box.Height(), 320);
    EXPECT_LT(layout.buttons[1].Width(), layout.box.Width() / 3) << "buttons sized to their labels";
}

TEST_F(DialogMessagePresenterTest, EnterGivesTheDefaultButtonAndEscapeCancelsOrSaysNo)
{
    // Escape on a box with OK alone still answers Ok, and where both No and Cancel are offered it
    // picks Cancel.
    struct Case {
        MessageButtons buttons;
        int defaultButton;
        ui::Key key;
        MessageAnswer answer;
    } const cases[] = {
        {MessageButtons::Ok, 0, ui::Key::Enter, MessageAnswer::Ok},
        {MessageButtons::Ok, 0, ui::Key::Escape, MessageAnswer::Ok},
        {MessageButtons::YesNo, 1, ui::Key::Enter, MessageAnswer::No},
        {MessageButtons::YesNo, 0, ui::Key::Escape, MessageAnswer::No},
        {MessageButtons::YesNoCancel, 0, ui::Key::Escape, MessageAnswer::Cancel},
        {MessageButtons::OkCancel, 0, ui::Key::Enter, MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons) * 10 + c.defaultButton);
        const MessageRequest request{u"", u"Couldn't find registry entries", c.buttons,
                                     MessageIcon::None, c.defaultButton};
        EXPECT_EQ(ShowAndThen(request, [&] { ui::testing::PressKey(c.key); }), c.answer);
    }
}

TEST_F(DialogMessagePresenterTest, ABoxShownUntilAConditionGoesByItselfOnceItHolds)
{
    DialogMessagePresenter presenter;
    ui::UseMessagePresenter(&presenter);
    int asked = 0;
    bool shownWhileAsked = true;
    const MessageAnswer answer = ui::ShowMessageUntil(
        "Waiting for the file.",
        [&] {
            shownWhileAsked = shownWhileAsked && ABoxIsShown();
            return ++asked == 3;
        },
        20);
    ui::UseMessagePresenter(nullptr);
    EXPECT_EQ(answer, MessageAnswer::Ok) << "as a box with OK alone that is closed";
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(shownWhileAsked);
    EXPECT_FALSE(ABoxIsShown());
}

} // namespace
} // namespace device
