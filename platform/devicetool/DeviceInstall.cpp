#include "platform/devicetool/DeviceInstall.h"

#include "platform/devicetool/DeviceServices.h"
#include "platform/devicetool/PackageHooks.h"
#include "platform/device/InstanceLock.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/Registry.h"
#include "platform/device/Shortcut.h"
#include "platform/device/TaskSwitchList.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/TimedStart.h"

#include <ctime>
#include <fstream>
#include <optional>
#include <iterator>
#include <vector>
#include <system_error>

namespace devicetool {
namespace {

using device::ToUtf8;

// The host path of a device path from the package's own tables, which never leave the root.
std::filesystem::path HostPath(const device::DeviceRoot& root, std::u16string_view devicePath)
{
    // A path that cannot be mapped becomes a name inside the root, so callers never act on an
    // empty path or one elsewhere on the host.
    return root.ToHostPath(devicePath).value_or(root.HostFolder() / "invalid-path");
}

// Mode 755, set outright because the bytes alone are copied and the built file's own permissions
// do not come with them.
constexpr auto kProgramPermissions =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
    std::filesystem::perms::others_exec;

// One file of the package on its way in. It is written whole beside its place first and renamed
// over the old file at the end: a program that is running keeps its old file and is never written
// into ("Text file busy"), and nothing is replaced until every file has been written.
struct StagedFile {
    // A view, so the text behind it must outlive the staging.
    std::u16string_view devicePath;
    std::filesystem::path target;
    // In the same folder as the target, so that the rename stays within one file system.
    std::filesystem::path staged;
};

class Staging {
public:
    explicit Staging(std::ostream& errors) : m_errors(errors) {}
    ~Staging()
    {
        for (const StagedFile& file : m_files) {
            // A file that Commit has renamed is no longer under its staged name, so nothing
            // happens for it here. The error is dropped because a destructor has nobody to tell.
            std::error_code ec;
            std::filesystem::remove(file.staged, ec);
        }
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // Only a missing file or a plain file can be replaced; anything else is refused before any
    // file is written.
    bool CanReplace(const std::filesystem::path& target)
    {
        std::error_code ec;
        // Looks at the place itself without following links, so a symbolic link is refused even
        // when it points to a plain file.
        const auto status = std::filesystem::symlink_status(target, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            m_errors
                << "jexto-device: cannot install " << target.string()
                << ": something other than a file is in its place; remove it and install again\n";
            return false;
        }
        return true;
    }

    bool Add(std::u16string_view devicePath, const std::filesystem::path& target,
             const std::string& bytes, std::filesystem::perms permissions)
    {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        const std::string name = target.filename().string();
        const std::filesystem::path staged = target.parent_path() / ("." + name + ".installing");
        m_files.push_back({devicePath, target, staged});
        {
            std::ofstream out(staged, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (ec || !out.flush()) {
                m_errors << "jexto-device: cannot write " << staged.string() << "\n";
                return false;
            }
        }
        std::filesystem::permissions(staged, permissions, ec);
        if (ec) {
            m_errors << "jexto-device: cannot write " << staged.string() << ": " << ec.message()
                     << "\n";
            return false;
        }
        return true;
    }

    bool AddCopy(std::u16string_view devicePath, const std::filesystem::path& target,
                 const std::filesystem::path& from)
    {
        std::ifstream in(from, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened has failed without reaching an end, and is refused here
        // instead of being installed empty.
        if (!in.good() && !in.eof()) {
            m_errors << "jexto-device: cannot read " << from.string() << "\n";
            return false;
        }
        return Add(devicePath, target, bytes, kProgramPermissions);
    }

    // Puts every staged file in its place; each rename replaces its file whole.
    bool Commit(std::ostream& log)
    {
        bool ok = true;
        for (const StagedFile& file : m_files) {
            std::error_code ec;
            std::filesystem::rename(file.staged, file.target, ec);
            if (ec) {
                m_errors << "jexto-device: cannot install " << file.target.string() << ": "
                         << ec.message() << "\n";
                ok = false;
            } else {
                log << "installed " << ToUtf8(file.devicePath) << "\n";
            }
        }
        return ok;
    }

private:
    std::ostream& m_errors;
    std::vector<StagedFile> m_files;
};

bool WriteRegistry(device::Registry& registry, const Package& package, std::ostream& errors)
{
    bool ok = true;
    for (const PackageValue& value : package.values) {
        auto key = registry.CreateKey(value.hive, value.key);
        const device::RegistryStatus status = !key ? device::RegistryStatus::StorageFailed
                                              : value.text
                                                  ? key->SetString(value.name, value.text)
                                                  : key->SetDword(value.name, value.number);
        if (status != device::RegistryStatus::Ok) {
            errors << "jexto-device: cannot write the registry value " << ToUtf8(value.key) << "\\"
                   << ToUtf8(value.name) << ": " << registry.LastError().text << "\n";
            ok = false;
        }
    }
    for (const PackageKey& packageKey : package.keys) {
        if (!registry.CreateKey(packageKey.hive, packageKey.path)) {
            errors << "jexto-device: cannot create the registry key " << ToUtf8(packageKey.path)
                   << "\n";
            ok = false;
        }
    }
    return ok;
}

// Removes `folder` and the folders above it while they are empty, up to the root.
void RemoveEmptyFolders(std::filesystem::path folder, const std::filesystem::path& root)
{
    std::error_code ec;
    // Comparing lengths is enough because the folder lies under the root: each step up shortens
    // the path, and the loop ends when it is no longer than the root's, so the root itself stays.
    for (; folder.native().size() > root.native().size(); folder = folder.parent_path()) {
        // A folder that holds something, cannot be read or is already gone ends the climb.
        if (!std::filesystem::is_empty(folder, ec) || ec || !std::filesystem::remove(folder, ec)) {
            break;
        }
    }
}

// Removes the key and the keys above it that hold nothing any more, so a removal leaves no empty
// key of its own behind; a key that still holds a value or a subkey stays, and so do its parents.
void RemoveEmptyKeys(device::Registry& registry, device::RegistryHive hive, std::u16string_view key)
{
    for (std::u16string path(key); !path.empty();) {
        registry.DeleteKeyIfEmpty(hive, path);
        const std::size_t separator = path.rfind(u'\\');
        path.resize(separator == std::u16string::npos ? 0 : separator);
    }
}

// A file that is already gone is passed over without a log line, and the folders above it are
// tidied all the same.
void RemoveFile(const device::DeviceRoot& root, std::u16string_view devicePath, std::ostream& log)
{
    const std::filesystem::path file = HostPath(root, devicePath);
    std::error_code ec;
    if (std::filesystem::remove(file, ec)) {
        log << "removed " << ToUtf8(devicePath) << "\n";
    }
    RemoveEmptyFolders(file.parent_path(), root.HostFolder());
}

// What of the device runs now, in words, or nothing.
std::optional<std::string> RunningDeviceProgram(const device::DeviceRoot& root)
{
    std::optional<device::ProcessIdentity> holder;
    if (device::InstanceLock::IsHeld(root, kServicesName, &holder)) {
        return "the device services run" +
               (holder ? " (process " + std::to_string(holder->pid) + ")" : std::string());
    }
    const auto live = device::ChannelsIn(root.HostFolder() / device::kSystemFolderName,
                                         device::ChannelState::Live);
    if (!live.empty()) {
        const std::string name = std::filesystem::path(live.front()).filename().string();
        return "a program of the device runs (process " + name.substr(name.find('-') + 1) + ")";
    }
    return std::nullopt;
}

// A name beside the file, dated now, that no file has yet.
std::filesystem::path DatedName(const std::filesystem::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    gmtime_r(&now, &fields);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", &fields);
    std::filesystem::path name = file.string() + ".damaged-" + date;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name)); ++n)
        name = file.string() + ".damaged-" + date + "-" + std::to_string(n);
    return name;
}

// The registry to install into. One that cannot be opened is moved aside under a dated name, and a
// new one laid out, only when asked and only while nothing of the device runs that could hold it.
std::unique_ptr<device::Registry> OpenRegistry(const device::DeviceRoot& root, bool replace,
                                               std::ostream& log, std::ostream& errors)
{
    const std::filesystem::path file = root.RegistryFile();
    device::SystemError error;
    if (auto registry = device::Registry::Open(file, &error))
        return registry;
    errors << "jexto-device: cannot open the registry: " << error.text << "\n";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    if (!replace) {
        errors << "jexto-device: to move it aside under a dated name and lay out a new registry "
                  "(the notes are not touched), end the device's programs and run: jexto-device "
                  "install "
               << kNewRegistryFlag << "\n";
        return nullptr;
    }
    if (const auto running = RunningDeviceProgram(root)) {
        errors << "jexto-device: the registry was left as it is because " << *running
               << "; end it and install again\n";
        return nullptr;
    }
    const std::filesystem::path aside = DatedName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        errors << "jexto-device: cannot move the registry aside to " << aside.string() << ": "
               << ec.message() << "\n";
        return nullptr;
    }
    // Its journal belongs to it.
    const std::filesystem::path journal = file.string() + "-journal";
    if (std::filesystem::exists(journal, ec))
        std::filesystem::rename(journal, aside.string() + "-journal", ec);
    log << "moved the registry that could not be opened to " << aside.string() << "\n";
    auto registry = device::Registry::Open(file, &error);
    if (!registry)
        errors << "jexto-device: cannot lay out a new registry: " << error.text << "\n";
    return registry;
}

} // namespace

bool InstallPackage(const device::DeviceRoot& root, const Package& package,
                    const std::filesystem::path& builtFolder, std::ostream& log,
                    std::ostream& errors, bool replaceUnreadableRegistry)
{
    bool complete = true;
    for (const PackageFile& file : package.files) {
        if (!std::filesystem::is_regular_file(builtFolder / file.built)) {
            errors
                << "jexto-device: " << (builtFolder / file.built).string()
                << " is missing; build the project first or name its program folder with --from\n";
            complete = false;
        }
    }
    std::vector<std::filesystem::path> targets;
    for (const PackageFile& file : package.files) {
        targets.push_back(HostPath(root, file.devicePath));
    }
    for (const PackageShortcut& shortcut : package.shortcuts) {
        targets.push_back(HostPath(root, shortcut.devicePath));
    }
    for (const PackageSound& sound : package.sounds) {
        targets.push_back(HostPath(root, sound.devicePath));
    }
    Staging staging(errors);
    if (!complete) {
        return false;
    }
    for (const std::filesystem::path& target : targets) {
        complete = staging.CanReplace(target) && complete;
    }

    // Every file is written beside its place before the first one is replaced.
    size_t next = 0;
    for (const PackageFile& file : package.files) {
        complete =
            complete && staging.AddCopy(file.devicePath, targets[next++], builtFolder / file.built);
    }
    constexpr auto kFilePermissions =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
        std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    for (const PackageShortcut& shortcut : package.shortcuts) {
        complete = complete && staging.Add(shortcut.devicePath, targets[next++],
                                           device::ShortcutText(shortcut.target), kFilePermissions);
    }
    for (const PackageSound& sound : package.sounds) {
        const std::vector<uint8_t> wave = ToneWave(sound.tones);
        complete = complete && staging.Add(sound.devicePath, targets[next++],
                                           std::string(wave.begin(), wave.end()), kFilePermissions);
    }
    auto registry = complete ? OpenRegistry(root, replaceUnreadableRegistry, log, errors) : nullptr;
    if (!registry) {
        errors << "jexto-device: nothing was installed\n";
        return false;
    }

    SetupHooks setup(root, builtFolder / package.setupBuilt, package.installFolder, log);
    if (!setup.InstallInit()) {
        errors
            << "jexto-device: the setup library stopped the installation; nothing was installed\n";
        return false;
    }
    bool ok = staging.Commit(log);
    if (WriteRegistry(*registry, package, errors)) {
        log << "wrote the registry values\n";
    } else {
        ok = false;
    }
    ok = RegisterComServers(root, package, true, log, errors) && ok;
    // The device's shell keeps its task-switch list, where the setup library lists Tovik.
    if (!device::EnsureTaskSwitchList(*registry)) {
        errors << "jexto-device: cannot write the shell's task-switch list: "
               << registry->LastError().text << "\n";
        ok = false;
    }
    for (const char16_t* folder : package.folders) {
        std::error_code ec;
        std::filesystem::create_directories(HostPath(root, folder), ec);
        if (ec) {
            errors << "jexto-device: cannot create " << ToUtf8(folder) << ": " << ec.message()
                   << "\n";
            ok = false;
        }
    }
    setup.InstallExit();
    return ok;
}

bool UninstallPackage(const device::DeviceRoot& root, const Package& package, std::ostream& log,
                      std::ostream& errors)
{
    // The device's own copy of the setup library stays loaded while its file goes.
    SetupHooks setup(root, HostPath(root, package.setupLibrary), package.installFolder, log);
    if (!setup.UninstallInit()) {
        errors << "jexto-device: the setup library stopped the removal; nothing was removed\n";
        return false;
    }
    bool unregistered = RegisterComServers(root, package, false, log, errors);
    for (const PackageFile& file : package.files) {
        RemoveFile(root, file.devicePath, log);
    }
    for (const PackageShortcut& shortcut : package.shortcuts) {
        RemoveFile(root, shortcut.devicePath, log);
    }
    for (const PackageSound& sound : package.sounds) {
        RemoveFile(root, sound.devicePath, log);
    }
    for (const char16_t* folder : package.folders) {
        RemoveEmptyFolders(HostPath(root, folder), root.HostFolder());
    }

    device::SystemError error;
    auto registry = device::Registry::Open(root.RegistryFile(), &error);
    auto starts = device::TimedStarts::Open(root, &error);
    if (!registry || !starts) {
        errors << "jexto-device: cannot open the device's registry: " << error.text << "\n";
        return false;
    }
    bool ok = true;
    for (const PackageKey& key : package.ownedKeys) {
        ok = registry->DeleteKey(key.hive, key.path) != device::RegistryStatus::StorageFailed && ok;
    }
    for (const PackageValue& value : package.values) {
        if (auto key = registry->OpenKey(value.hive, value.key)) {
            ok = key->DeleteValue(value.name) != device::RegistryStatus::StorageFailed && ok;
        }
    }
    for (const PackageFile& file : package.files) {
        ok = starts->Cancel(file.devicePath) && ok;
    }
    for (const PackageKey& key : package.ownedKeys)
        RemoveEmptyKeys(*registry, key.hive, key.path);
    for (const PackageKey& key : package.keys)
        RemoveEmptyKeys(*registry, key.hive, key.path);
    for (const PackageValue& value : package.values)
        RemoveEmptyKeys(*registry, value.hive, value.key);
    for (const PackageKey& key : package.registrationParents)
        RemoveEmptyKeys(*registry, key.hive, key.path);
    if (!ok) {
        errors << "jexto-device: cannot remove the registry entries: " << registry->LastError().text
               << "\n";
        return false;
    }
    log << "removed the registry entries\n";
    setup.UninstallExit();
    return unregistered;
}

} // namespace devicetool
