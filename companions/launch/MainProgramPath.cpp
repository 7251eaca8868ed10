/*
 * Joins two registry values into the main program's path; one helper reads both and reduces every
 * unusable value to nullopt, so each check here ends the lookup the same way.
 */
#include "companions/launch/MainProgramPath.h"

#include "platform/device/TextEncoding.h"

namespace {

std::optional<std::u16string> ReadPathValue(const device::RegistryKey& key,
                                            std::u16string_view name)
{
    const device::RegistryQuery query = key.QueryValue(name, kPathValueByteLimit);
    if (query.status != device::RegistryStatus::Ok || query.type != device::RegistryType::String) {
        return std::nullopt;
    }
    std::u16string value = device::StringFromUtf16Bytes(query.data);
    // Checked after decoding, so a value holding only a terminator counts as empty, as does one of
    // zero bytes.
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::u16string> GetMainProgramPath(device::Registry& registry)
{
    const auto filePaths = registry.OpenKey(device::RegistryHive::CurrentUser, kFilePathsKey);
    const auto install = registry.OpenKey(device::RegistryHive::LocalMachine, kInstallKey);
    if (!filePaths || !install) {
        return std::nullopt;
    }
    const auto installDir = ReadPathValue(*install, u"InstallDir");
    const auto appName = ReadPathValue(*filePaths, u"AppName");
    if (!installDir || !appName) {
        return std::nullopt;
    }
    std::u16string path = *installDir + u"\\Jexto\\" + *appName;
    // The + 1 is the terminator: 255 characters pass, 256 do not.
    if (path.size() + 1 > kMainProgramPathCapacity) {
        return std::nullopt;
    }
    return path;
}
