#include "platform/device/SettingChange.h"

#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"

#include <cerrno>
#include <cstdio>

#include <set>
#include <string>

namespace device {
namespace {

constexpr const char* kRequestName = "WM_SETTINGCHANGE";

// Width, height and dots per inch in one integer: 16 bits each is more than any accepted screen.
std::int64_t Pack(const ScreenProfile& screen)
{
    // The default 480x640 at 192 becomes 0x01E0028000C0: 0x01E0 is 480, 0x0280 is 640 and 0x00C0
    // is 192.
    return (static_cast<std::int64_t>(screen.width) << 32) |
           (static_cast<std::int64_t>(screen.height) << 16) | static_cast<std::int64_t>(screen.dpi);
}

std::optional<ScreenProfile> Unpack(std::int64_t packed)
{
    // Pack leaves the top 16 bits clear, so a value with any of them set did not come from it.
    if (packed < 0 || packed >> 48 != 0)
        return std::nullopt;
    const ScreenProfile screen{static_cast<int>(packed >> 32),
                               static_cast<int>((packed >> 16) & 0xFFFF),
                               static_cast<int>(packed & 0xFFFF)};
    // Only a screen the device would accept from its setting.
    if (ParseScreenProfile(FormatScreenProfile(screen)) != screen)
        return std::nullopt;
    return screen;
}

} // namespace

std::optional<SettingChange> SettingChangeOfCode(std::int64_t code)
{
    switch (code) {
    case static_cast<std::int64_t>(SettingChange::InputPanel):
        return SettingChange::InputPanel;
    case static_cast<std::int64_t>(SettingChange::ShellSettings):
        return SettingChange::ShellSettings;
    case static_cast<std::int64_t>(SettingChange::ScreenSize):
        return SettingChange::ScreenSize;
    default:
        return std::nullopt;
    }
}

ChannelRequest AnnouncementRequest(const SettingAnnouncement& announcement)
{
    const bool screen = announcement.change == SettingChange::ScreenSize;
    return {kRequestName, static_cast<std::int64_t>(announcement.change),
            screen ? Pack(announcement.screen) : 0};
}

std::optional<SettingAnnouncement> AnnouncementOf(const ChannelRequest& request)
{
    if (request.name != kRequestName)
        return std::nullopt;
    const auto change = SettingChangeOfCode(request.wParam);
    if (!change)
        return std::nullopt;
    if (*change != SettingChange::ScreenSize) {
        // AnnouncementRequest sends 0 here, so another value marks a request that is not well
        // formed.
        if (request.lParam != 0)
            return std::nullopt;
        return SettingAnnouncement{*change, {}};
    }
    const auto screen = Unpack(request.lParam);
    if (!screen)
        return std::nullopt;
    return SettingAnnouncement{*change, *screen};
}

void AnnounceSettingChange(const DeviceRoot& root, const SettingAnnouncement& announcement)
{
    auto station = WindowStation::Open(root);
    if (!station)
        return;
    const ChannelRequest request = AnnouncementRequest(announcement);
    const pid_t self = CurrentProcess().pid;
    // A process hears it once, however many of its windows share its channel.
    std::set<std::string> told;
    for (const TopLevelWindow& window : station->ListWindows()) {
        if (window.channel.empty() || !told.insert(window.channel).second)
            continue;
        // This process's own windows take it from its event loop, which waiting would hold up.
        if (window.owner.pid == self) {
            SendToChannel(window.channel, request);
            continue;
        }
        const auto error = SendAndWait(window.channel, request, kAnswerBound);
        if (error && error->code == ETIMEDOUT) {
            std::fprintf(stderr,
                         "The window \"%s\" (process %d) did not take the device's setting change "
                         "within %lld seconds, so it was passed over.\n",
                         ToUtf8(window.title).c_str(), static_cast<int>(window.owner.pid),
                         static_cast<long long>(kAnswerBound.count()));
        }
    }
}

} // namespace device
