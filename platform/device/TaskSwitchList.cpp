/*
 * Builds the list in two passes, open windows first and then the registry's shortcuts, so a
 * missing key still leaves the windows. An entry holds either a window or a shortcut path, never
 * both.
 */
#include "platform/device/TaskSwitchList.h"

#include "platform/device/Shortcut.h"
#include "platform/device/TextEncoding.h"

#include <system_error>

namespace device {
namespace {

// A registry path to a shortcut, such as any program of the device might read; longer ones are no
// path of the device.
constexpr uint32_t kShortcutPathLimit = 520; // bytes
constexpr uint32_t kValueNameLimit = 256;    // characters

// Takes what follows the last slash of either kind, or the whole path without one, and drops a
// shortcut's ending: "\Windows\Tovik.lnk" gives "Tovik".
std::u16string ShortcutName(std::u16string_view path)
{
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string_view name =
        slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    return std::u16string(IsShortcutName(name) ? ShortcutTitle(name) : name);
}

} // namespace

bool EnsureTaskSwitchList(Registry& registry)
{
    if (registry.OpenKey(RegistryHive::CurrentUser, kTaskSwitchKey))
        return true;
    auto key = registry.CreateKey(RegistryHive::CurrentUser, kTaskSwitchKey);
    bool ok = key.has_value();
    // Writes empty values named "1" to "8" and stops at the first that fails.
    for (int place = 1; ok && place <= kTaskSwitchFreePlaces; ++place)
        ok = key->SetString(ToUtf16(std::to_string(place)), u"") == RegistryStatus::Ok;
    return ok;
}

std::vector<TaskSwitchEntry> TaskSwitchList(const DeviceRoot& root, WindowStation& station,
                                            Registry& registry, const ProcessIdentity& shell)
{
    std::vector<TaskSwitchEntry> entries;
    for (TopLevelWindow& window : station.ListWindows()) {
        if (window.owner == shell || window.title.empty())
            continue;
        // Copied first, because the window, title included, is moved into the entry next.
        std::u16string title = window.title;
        entries.push_back({std::move(title), std::move(window), {}});
    }
    const auto key = registry.OpenKey(RegistryHive::CurrentUser, kTaskSwitchKey);
    if (!key)
        return entries;
    for (uint32_t index = 0;; ++index) {
        const auto value = key->EnumerateValue(index, kValueNameLimit, kShortcutPathLimit);
        // A name or path over the limits skips that value alone; any other failure, such as the
        // end of the values, ends the loop.
        if (value.status == RegistryStatus::MoreData)
            continue;
        if (value.status != RegistryStatus::Ok)
            break;
        if (value.type != RegistryType::String && value.type != RegistryType::ExpandString)
            continue;
        const std::u16string path = StringFromUtf16Bytes(value.data);
        // An empty value is a free place and is passed over like a path that has no host file.
        const auto file = path.empty() ? std::nullopt : root.ToHostPath(path);
        std::error_code ec;
        if (!file || !std::filesystem::is_regular_file(*file, ec))
            continue;
        entries.push_back({ShortcutName(path), std::nullopt, path});
    }
    return entries;
}

} // namespace device
