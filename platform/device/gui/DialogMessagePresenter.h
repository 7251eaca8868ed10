#pragma once
// The message box as a person sees it, drawn as the device draws one (MessageBoxLayout): a framed
// box across the device's screen with its caption, icon, wrapped text and a row of buttons. A tap
// on a button, or Enter for the default button and Escape for Cancel or No, answers it; a box
// ended any other way answers as Escape does. A program
// without a toolkit application of its own gets one for the time of the box. Where no display can
// be opened, the box is written to the standard error stream and answered with its default
// button, so a program never hangs on a box nobody can see.

#include "platform/device/MessageBox.h"
#include "platform/device/gui/MessageBoxLayout.h"

namespace device {

class DialogMessagePresenter final : public MessagePresenter {
public:
    MessageAnswer Show(const MessageRequest& request) override;
};

// The layout the dialog gives a box on the device's screen, measured in the dialog's fonts. Needs
// the toolkit started.
MessageBoxLayout DialogLayout(const MessageRequest& request);

} // namespace device
