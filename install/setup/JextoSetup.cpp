/*
 * Implements the four entry points the installer calls, two of which do work. Install_Exit opens
 * the device and passes its registry to AddScreenGrabToTaskSwitch; Uninstall_Init reads the
 * install folder from the registry and renames the Today library there. No state is kept between
 * the calls, so each opens the device afresh, and failures are passed over: every entry point
 * returns 0.
 */
#include "install/setup/JextoSetup.h"
#include "Shared/ProgramContract.h"

#include "platform/device/DeviceAccess.h"
#include "platform/device/SettingChange.h"
#include "platform/device/TextEncoding.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

bool IsString(device::RegistryType type)
{
    return type == device::RegistryType::String || type == device::RegistryType::ExpandString;
}

bool EndsWithShortcutName(std::u16string_view data)
{
    // Only the end is compared, so any folder matches: "\Windows\Start Menu\Programs\Tovik.lnk" is
    // cut to its last 9 characters. The size check keeps the unsigned subtraction from wrapping on
    // shorter data.
    const std::u16string_view name = kTovikShortcutName;
    const std::u16string_view tail =
        data.size() > name.size() ? data.substr(data.size() - name.size()) : data;
    return tail == name;
}

// Returns an empty string when the key or the value cannot be read, which Uninstall_Init takes as
// nothing to rename.
std::u16string ReadInstallDir(device::Registry& registry)
{
    const auto key = registry.OpenKey(device::RegistryHive::CurrentUser, kFilePathsKey);
    if (!key)
        return {};
    return key->QueryString(kInstallDirValue, kInstallDirByteLimit, true).value_or(u"");
}

void AnnounceShellSettings(const device::DeviceAccess& device)
{
    if (device.root) {
        device::AnnounceSettingChange(*device.root, {device::SettingChange::ShellSettings, {}});
    }
}

} // namespace

void AddScreenGrabToTaskSwitch(device::Registry& registry)
{
    auto key = registry.OpenKey(device::RegistryHive::CurrentUser, kTaskSwitchKey);
    if (!key)
        return;
    // Each empty string value replaces the one found before, so the last wins. Writing waits until
    // the scan is over, because a later value may already name the shortcut; without a free value
    // the list stays as it is.
    std::optional<std::u16string> freeValue;
    for (uint32_t index = 0; index < kTaskSwitchValuesScanned; ++index) {
        const auto value = key->EnumerateValue(index, kTaskSwitchNameLimit, kTaskSwitchDataLimit);
        // A value too long to read is not one of ours; the values after it still count.
        if (value.status == device::RegistryStatus::MoreData)
            continue;
        // Any other status, such as the end of the list, stops the scan before its limit of 12
        // values.
        if (value.status != device::RegistryStatus::Ok)
            break;
        if (!IsString(value.type))
            continue;
        const std::u16string data = device::StringFromUtf16Bytes(value.data);
        if (data.empty()) {
            freeValue = value.name;
        } else if (EndsWithShortcutName(data)) {
            return;
        }
    }
    if (freeValue) {
        key->SetString(*freeValue, kTovikShortcut);
    }
}

extern "C" {

int Install_Init(void*, int, int, const char16_t*)
{
    return 0;
}

int Install_Exit(void*, const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    // The installer names the device in the environment it runs the library in.
    device::DeviceAccess device = device::OpenDeviceFromEnvironment();
    if (device.registry)
        AddScreenGrabToTaskSwitch(*device.registry);
    AnnounceShellSettings(device);
    return 0;
}

int Uninstall_Init(void*, const char16_t*)
{
    device::DeviceAccess device = device::OpenDeviceFromEnvironment();
    // The folder comes from the registry value written at install, not from the installer's
    // parameter.
    const std::u16string folder =
        device.registry ? ReadInstallDir(*device.registry) : std::u16string();
    if (!folder.empty()) {
        const auto retired = device.root->ToHostPath(folder + u"\\" + kRetiredLibraryFile);
        const auto today = device.root->ToHostPath(folder + u"\\" + kTodayLibraryFile);
        std::error_code ec;
        // A retired library from an earlier removal is cleared first to free the name. For
        // "\Program Files\Jexto", JextoToday.dll then becomes Null.dll in the same folder. ec
        // keeps both calls from throwing, and a failure does not stop the removal.
        if (retired)
            std::filesystem::remove(*retired, ec);
        if (retired && today)
            std::filesystem::rename(*today, *retired, ec);
    }
    AnnounceShellSettings(device);
    return 0;
}

int Uninstall_Exit(void*)
{
    return 0;
}

} // extern "C"
