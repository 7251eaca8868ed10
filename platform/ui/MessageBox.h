// Showing a message box from the framework. The box, its buttons and its answers are the device's
// (device/MessageBox.h); the framework runs it as a modal loop and sends it to the presenter the
// program installed when it started (a dialog on the screen, or a log that never blocks in tests).
#pragma once

#include <functional>
#include <string>

#include "platform/device/MessageBox.h"

namespace ui {

// The presenter every message box goes to; null goes back to the fallback, which writes the
// message to stderr and answers OK to a box with only OK, else Cancel or No, so nothing is ever
// agreed to unseen. While the program is ending every box goes to the fallback, so nothing holds
// the end up.
void UseMessagePresenter(device::MessagePresenter* presenter);

device::MessageAnswer ShowMessage(const device::MessageRequest& request);
// Captioned with the application's name.
device::MessageAnswer ShowMessage(const std::string& text,
                                  device::MessageButtons buttons = device::MessageButtons::Ok);

// A box with OK, captioned with the application's name, that also goes by itself once `over`
// holds, as if closed; `over` is asked every lookMs on the event loop while the box shows.
device::MessageAnswer ShowMessageUntil(const std::string& text, const std::function<bool()>& over,
                                       unsigned lookMs);

} // namespace ui
