#pragma once
// The device tells its top-level windows when a setting that every program follows has changed:
// the input panel raised or lowered, the screen's profile, or the shell's own settings (an
// installer added or retired a shell item). The announcement travels on each window's channel as a
// request of its own name, with the new screen packed into it, so a window needs nothing else to
// follow the change.

#include "platform/device/DeviceRoot.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/ScreenProfile.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace device {

// The codes a window receives them by.
enum class SettingChange : std::int64_t { InputPanel = 224, ShellSettings = 242, ScreenSize = 250 };

// The change a code stands for; none for any other code.
std::optional<SettingChange> SettingChangeOfCode(std::int64_t code);

struct SettingAnnouncement {
    SettingChange change = SettingChange::InputPanel;
    ScreenProfile screen; // the new screen, for ScreenSize
    friend bool operator==(const SettingAnnouncement&, const SettingAnnouncement&) = default;
};

ChannelRequest AnnouncementRequest(const SettingAnnouncement& announcement);
// The announcement a request carries; none when it is another request or not a well-formed one.
std::optional<SettingAnnouncement> AnnouncementOf(const ChannelRequest& request);

// How long the announcement waits for one window's process to take it.
inline constexpr std::chrono::seconds kAnswerBound{2};

// Tells every top-level window of the device that takes messages, and returns once each process
// has taken it: each in turn, waiting at most kAnswerBound for one, so a hung program never holds
// up the one announcing (it is passed over and named on the standard error). The announcing
// process's own windows are told without waiting. A window that cannot be reached (its program is
// ending) is skipped.
void AnnounceSettingChange(const DeviceRoot& root, const SettingAnnouncement& announcement);

} // namespace device
