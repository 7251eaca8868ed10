#include "companions/launch/MainProgramPath.h"

namespace {

std::optional<std::u16string> ReadPathValue(const device::RegistryKey& key,
                                            std::u16string_view name)
{
    std::optional<std::u16string> value = key.QueryString(name, kPathValueByteLimit);
    if (value && value->empty()) {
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
    const auto installDir = ReadPathValue(*install, kInstallDirValue);
    const auto appName = ReadPathValue(*filePaths, kAppNameValue);
    if (!installDir || !appName) {
        return std::nullopt;
    }
    std::u16string path = *installDir + u"\\Jexto\\" + *appName;
    if (path.size() + 1 > kMainProgramPathCapacity) {
        return std::nullopt;
    }
    return path;
}
