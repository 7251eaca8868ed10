// Message boxes, as the rest of the layer and the program ask for them: a caption, a text, OK or
// Yes and No. Showing one is a modal loop. The box itself comes from the device services (a dialog on
// the screen, or a log that never blocks in tests), put behind this interface when the program starts.
#pragma once

#include <string>

namespace ui {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  std::string caption;
  std::string text;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
};

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  virtual MessageAnswer Show(const MessageRequest& request) = 0;
};

// The service every message box goes to (the device's presenter, behind a small adapter); null goes
// back to the fallback, which writes the message to stderr and answers OK to a box with only OK,
// else Cancel or No, so nothing is ever agreed to unseen.
void UseMessageBoxService(MessageBoxService* service);

MessageAnswer ShowMessage(const MessageRequest& request);
// Captioned with the application's name.
MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::Ok);

}  // namespace ui
