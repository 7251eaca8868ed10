#pragma once
// Starting the main program with one command word and waiting until it has begun its start-up:
// the launcher makes the start-up event first, so the program's own create-and-set meets the same
// event, then starts the program and waits for the event at most five seconds. Failures are shown
// in the launchers' message box; a wait that runs out shows nothing.

#include "platform/device/DeviceRoot.h"
#include "Shared/ProgramContract.h"
#include "platform/device/MessageBox.h"

#include <chrono>
#include <string_view>

inline constexpr std::chrono::milliseconds kStartupWait{5000};

// The launchers' messages.
inline constexpr char16_t kRegistryEntriesMissing[] = u"Couldn't find registry entries";
inline constexpr char16_t kCouldNotStart[] = u"Could not start Jexto.exe";
inline constexpr char16_t kDidNotStartProperly[] = u"Jexto.exe did not start properly";

// A launcher's message box: no caption of its own, one OK button.
void ShowLauncherMessage(device::MessagePresenter& messages, std::u16string_view text);

void LaunchMainProgram(const device::DeviceRoot& root, std::u16string_view path,
                       std::u16string_view word, device::MessagePresenter& messages);
