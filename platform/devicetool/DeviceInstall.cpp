#include "DeviceInstall.h"

#include "Package.h"
#include "Registry.h"
#include "TextEncoding.h"
#include "TimedStart.h"

#include <fstream>
#include <system_error>

namespace devicetool {
namespace {

using device::ToUtf8;

// The host path of a device path from the package's own tables, which never leave the root.
std::filesystem::path HostPath(const device::DeviceRoot& root, std::u16string_view devicePath) {
  return root.ToHostPath(devicePath).value_or(root.HostFolder() / "invalid-path");
}

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::ostream& errors) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (ec || !out.flush()) {
    errors << "jexto-device: cannot write " << file.string() << "\n";
    return false;
  }
  return true;
}

bool CopyProgram(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::ostream& errors) {
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  if (!ec) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  }
  if (!ec) {
    std::filesystem::permissions(to, std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec, ec);
  }
  if (ec) {
    errors << "jexto-device: cannot copy " << from.string() << " to " << to.string() << ": "
           << ec.message() << "\n";
    return false;
  }
  return true;
}

bool WriteRegistry(device::Registry& registry, std::ostream& errors) {
  bool ok = true;
  for (const PackageValue& value : kPackageValues) {
    auto key = registry.CreateKey(value.hive, value.key);
    const device::RegistryStatus status =
        !key ? device::RegistryStatus::StorageFailed
        : value.text ? key->SetString(value.name, value.text)
                     : key->SetDword(value.name, value.number);
    if (status != device::RegistryStatus::Ok) {
      errors << "jexto-device: cannot write the registry value " << ToUtf8(value.key) << "\\"
             << ToUtf8(value.name) << ": " << registry.LastError().text << "\n";
      ok = false;
    }
  }
  for (const PackageKey& packageKey : kPackageKeys) {
    if (!registry.CreateKey(packageKey.hive, packageKey.path)) {
      errors << "jexto-device: cannot create the registry key " << ToUtf8(packageKey.path) << "\n";
      ok = false;
    }
  }
  return ok;
}

// Removes `folder` and the folders above it while they are empty, up to the root.
void RemoveEmptyFolders(std::filesystem::path folder, const std::filesystem::path& root) {
  std::error_code ec;
  for (; folder.native().size() > root.native().size(); folder = folder.parent_path()) {
    if (!std::filesystem::is_empty(folder, ec) || ec || !std::filesystem::remove(folder, ec)) {
      break;
    }
  }
}

void RemoveFile(const device::DeviceRoot& root, std::u16string_view devicePath,
                std::ostream& log) {
  const std::filesystem::path file = HostPath(root, devicePath);
  std::error_code ec;
  if (std::filesystem::remove(file, ec)) {
    log << "removed " << ToUtf8(devicePath) << "\n";
  }
  RemoveEmptyFolders(file.parent_path(), root.HostFolder());
}

}  // namespace

std::string ShortcutText(std::u16string_view target) {
  const std::string quoted = "\"" + ToUtf8(target) + "\"";
  return std::to_string(quoted.size()) + "#" + quoted;
}

bool InstallPackage(const device::DeviceRoot& root, const std::filesystem::path& builtFolder,
                    std::ostream& log, std::ostream& errors) {
  bool complete = true;
  for (const PackageFile& file : kPackageFiles) {
    if (!std::filesystem::is_regular_file(builtFolder / file.built)) {
      errors << "jexto-device: " << (builtFolder / file.built).string()
             << " is missing; build the project first or name its program folder with --from\n";
      complete = false;
    }
  }
  if (!complete) {
    return false;
  }
  bool ok = true;
  for (const PackageFile& file : kPackageFiles) {
    if (CopyProgram(builtFolder / file.built, HostPath(root, file.devicePath), errors)) {
      log << "installed " << ToUtf8(file.devicePath) << "\n";
    } else {
      ok = false;
    }
  }
  device::SystemError error;
  auto registry = device::Registry::Open(root.RegistryFile(), &error);
  if (!registry) {
    errors << "jexto-device: cannot open the registry: " << error.text << "\n";
    return false;
  }
  if (WriteRegistry(*registry, errors)) {
    log << "wrote the registry values\n";
  } else {
    ok = false;
  }
  for (const PackageShortcut& shortcut : kPackageShortcuts) {
    if (WriteFile(HostPath(root, shortcut.devicePath), ShortcutText(shortcut.target), errors)) {
      log << "installed " << ToUtf8(shortcut.devicePath) << "\n";
    } else {
      ok = false;
    }
  }
  for (const PackageSound& sound : PackageSounds()) {
    const std::vector<uint8_t> wave = ToneWave(sound.tones);
    if (WriteFile(HostPath(root, sound.devicePath), std::string(wave.begin(), wave.end()),
                  errors)) {
      log << "installed " << ToUtf8(sound.devicePath) << "\n";
    } else {
      ok = false;
    }
  }
  for (const char16_t* folder : kPackageFolders) {
    std::error_code ec;
    std::filesystem::create_directories(HostPath(root, folder), ec);
    if (ec) {
      errors << "jexto-device: cannot create " << ToUtf8(folder) << ": " << ec.message() << "\n";
      ok = false;
    }
  }
  return ok;
}

bool UninstallPackage(const device::DeviceRoot& root, std::ostream& log, std::ostream& errors) {
  for (const PackageFile& file : kPackageFiles) {
    RemoveFile(root, file.devicePath, log);
  }
  for (const PackageShortcut& shortcut : kPackageShortcuts) {
    RemoveFile(root, shortcut.devicePath, log);
  }
  for (const PackageSound& sound : PackageSounds()) {
    RemoveFile(root, sound.devicePath, log);
  }
  for (const char16_t* folder : kPackageFolders) {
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
  for (const PackageKey& key : kOwnedKeys) {
    ok = registry->DeleteKey(key.hive, key.path) != device::RegistryStatus::StorageFailed && ok;
  }
  for (const PackageValue& value : kPackageValues) {
    if (auto key = registry->OpenKey(value.hive, value.key)) {
      ok = key->DeleteValue(value.name) != device::RegistryStatus::StorageFailed && ok;
    }
  }
  for (const PackageFile& file : kPackageFiles) {
    ok = starts->Cancel(file.devicePath) && ok;
  }
  if (!ok) {
    errors << "jexto-device: cannot remove the registry entries: " << registry->LastError().text
           << "\n";
    return false;
  }
  log << "removed the registry entries\n";
  return true;
}

}  // namespace devicetool
