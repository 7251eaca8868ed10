/*
 * Checks both ways a message box can go: to an installed presenter, whose answer comes back
 * unchanged, and to the fallback, which answers by itself. The presenter is process-wide, so each
 * test sets the one it needs.
 */
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/ui/Window.h"

namespace ui {
namespace {

using device::MessageAnswer;
using device::MessageButtons;

class RecordingBoxes : public device::MessagePresenter {
public:
    MessageAnswer Show(const device::MessageRequest& request) override
    {
        shown.push_back(request);
        // Noted during the call, since the modal state is over once ShowMessage returns.
        heldWhileShown = PostedMessages().InModal();
        return answer;
    }
    std::vector<device::MessageRequest> shown;
    MessageAnswer answer = MessageAnswer::Yes;
    bool heldWhileShown = false;
};

TEST(MessageBoxTest, GoesToThePresenterAsAModalLoop)
{
    RecordingBoxes boxes;
    UseMessagePresenter(&boxes);
    EXPECT_EQ(
        ShowMessage(device::MessageRequest{u"Jexto", u"Delete this note?", MessageButtons::YesNo,
                                           device::MessageIcon::Question}),
        MessageAnswer::Yes);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Delete this note?");
    EXPECT_TRUE(boxes.heldWhileShown);
    EXPECT_FALSE(PostedMessages().InModal());
    // Goes through the text overload: the three escaped bytes are UTF-8 for U+2713 and must arrive
    // as one UTF-16 unit.
    EXPECT_EQ(ShowMessage("Größe \xE2\x9C\x93", MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(boxes.shown[1].text, u"Größe \u2713") << "the text arrives as the device's text";
    EXPECT_EQ(boxes.shown[1].buttons, MessageButtons::YesNo);
    // The presenter is a local object, so it is uninstalled before it goes out of scope.
    UseMessagePresenter(nullptr);
}

TEST(MessageBoxTest, WithoutAPresenterNothingIsAgreedToUnseen)
{
    UseMessagePresenter(nullptr);
    EXPECT_EQ(ShowMessage("Cant find note file name"), MessageAnswer::Ok);
    EXPECT_EQ(ShowMessage("Delete this note?", MessageButtons::YesNo), MessageAnswer::No);
    // With both No and Cancel on offer the fallback picks Cancel.
    EXPECT_EQ(ShowMessage("Save changes?", MessageButtons::YesNoCancel), MessageAnswer::Cancel);
    EXPECT_EQ(ShowMessage("Go on?", MessageButtons::OkCancel), MessageAnswer::Cancel);
}

} // namespace
} // namespace ui
