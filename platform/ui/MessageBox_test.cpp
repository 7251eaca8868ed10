#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include "ui/Window.h"

namespace ui {
namespace {

class RecordingBoxes : public MessageBoxService {
 public:
  MessageAnswer Show(const MessageRequest& request) override {
    shown.push_back(request);
    heldWhileShown = PostedMessages().InModal();
    return answer;
  }
  std::vector<MessageRequest> shown;
  MessageAnswer answer = MessageAnswer::Yes;
  bool heldWhileShown = false;
};

TEST(MessageBoxTest, GoesToTheServiceAsAModalLoop) {
  RecordingBoxes boxes;
  UseMessageBoxService(&boxes);
  EXPECT_EQ(ShowMessage(MessageRequest{"Jexto", "Delete this note?", MessageButtons::YesNo, MessageIcon::Question}), MessageAnswer::Yes);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Delete this note?");
  EXPECT_TRUE(boxes.heldWhileShown);
  EXPECT_FALSE(PostedMessages().InModal());
  UseMessageBoxService(nullptr);
}

TEST(MessageBoxTest, WithoutAServiceNothingIsAgreedToUnseen) {
  UseMessageBoxService(nullptr);
  EXPECT_EQ(ShowMessage("Cant find note file name"), MessageAnswer::Ok);
  EXPECT_EQ(ShowMessage("Delete this note?", MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(ShowMessage("Save changes?", MessageButtons::YesNoCancel), MessageAnswer::Cancel);
  EXPECT_EQ(ShowMessage("Go on?", MessageButtons::OkCancel), MessageAnswer::Cancel);
}

}  // namespace
}  // namespace ui
