/*
 * Lays out the desktop in a fixed order: folders, the manager's copy, the two package files, then
 * the registry entry. The first failure ends the work and comes back as text; nullopt means that
 * every step succeeded. Nothing is rolled back, but each step creates or overwrites, so a later
 * run can start from a half-finished layout.
 */
#include "install/desktop/DesktopLayout.h"

#include "install/desktop/DeskInstall.h"
#include "platform/device/TextEncoding.h"

#include <fstream>
#include <system_error>

std::optional<std::string> LayOutDesktop(const DesktopMachine& desktop,
                                         const std::filesystem::path& manager,
                                         const std::filesystem::path& programs)
{
    const auto managerFile = desktop.ToHostPath(kManagerDesktopPath);
    const auto packageFolder = desktop.ToHostPath(kPackageDesktopFolder);
    std::error_code ec;
    std::filesystem::create_directories(managerFile->parent_path(), ec);
    if (!ec)
        std::filesystem::create_directories(*packageFolder, ec);
    // Each step runs only while ec is clear, because a later successful call would reset ec and
    // hide the earlier failure.
    if (!ec) {
        std::filesystem::copy_file(manager, *managerFile,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (ec)
        return ec.message();
    std::ofstream description(*packageFolder / "setup.ini", std::ios::trunc);
    description << "[CEAppManager]\nComponent = Jexto\n[Jexto]\nCabFiles = " << kPackageFileName
                << "\n";
    std::ofstream package(*packageFolder / kPackageFileName, std::ios::trunc);
    package << programs.string() << "\n";
    // Stream output is buffered, so a failed write may show only at the flush; a file that could
    // not be opened fails here too.
    if (!description.flush() || !package.flush())
        return "the package folder " + packageFolder->string() + " cannot be written";
    device::SystemError error;
    auto registry = device::Registry::Open(desktop.RegistryFile(), &error);
    auto key = registry ? registry->CreateKey(device::RegistryHive::LocalMachine,
                                              device::ToUtf16(kAppManagerKey))
                        : std::nullopt;
    if (!key ||
        key->SetString(u"", device::ToUtf16(kManagerDesktopPath)) != device::RegistryStatus::Ok) {
        return "the desktop's registry " + desktop.RegistryFile().string() + " cannot be written" +
               (error.text.empty() ? "" : ": " + error.text);
    }
    return std::nullopt;
}
