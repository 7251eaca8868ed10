#pragma once
// The one place that decides how a program's message boxes appear: when the environment names a
// message log (JEXTO_MESSAGE_LOG, as tests do), boxes are recorded there and answered at once with
// their default button; otherwise a person sees the box drawn as the device draws it.

#include "platform/device/MessageBox.h"

#include <memory>

namespace device {

inline constexpr const char* kMessageLogVariable = "JEXTO_MESSAGE_LOG";

std::unique_ptr<MessagePresenter> CreateProgramMessagePresenter();

} // namespace device
