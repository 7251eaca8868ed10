#pragma once
// The message box as a person sees it: the toolkit's modal message dialog with the caption, text,
// buttons and icon asked for. A program without a toolkit application of its own gets one for the
// time of the box. Where no display can be opened, the box is written to the standard error stream
// and answered with its default button, so a program never hangs on a box nobody can see.

#include "MessageBox.h"

namespace device {

class DialogMessagePresenter final : public MessagePresenter {
 public:
  MessageAnswer Show(const MessageRequest& request) override;
};

}  // namespace device
