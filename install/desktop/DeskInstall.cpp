#include "install/desktop/DeskInstall.h"

#include "platform/device/TextEncoding.h"

#include <filesystem>
#include <system_error>

namespace {

void ShowError(device::MessagePresenter& messages, const std::string& text)
{
    device::MessageRequest request;
    request.caption = u"Error";
    request.text = device::ToUtf16(text);
    request.buttons = device::MessageButtons::Ok;
    messages.Show(request);
}

// A package file named by the command line stays in the folder it was started in: no folder
// part, no drive and no way up.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool Fits(const std::string& path)
{
    return path.size() + 1 <= kBuiltPathLimit;
}

// Moves source over target; the target goes only once the source is known to be there. A move to
// another file system is a copy and a removal.
bool MoveFile(const DesktopMachine& desktop, const std::string& source, const std::string& target)
{
    const auto from = desktop.ToHostPath(source);
    const auto to = desktop.ToHostPath(target);
    std::error_code ec;
    if (!from || !to || !std::filesystem::is_regular_file(*from, ec))
        return false;
    std::filesystem::remove(*to, ec);
    std::filesystem::rename(*from, *to, ec);
    if (!ec)
        return true;
    ec.clear();
    if (!std::filesystem::copy_file(*from, *to, ec))
        return false;
    std::filesystem::remove(*from, ec);
    return true;
}

} // namespace

int RunDeskInstall(const std::string& commandLine, const DeskInstallContext& context)
{
    auto registry = context.desktop.OpenRegistry();
    const auto key = registry ? registry->OpenKey(device::RegistryHive::LocalMachine,
                                                  device::ToUtf16(kAppManagerKey))
                              : std::nullopt;
    if (!key) {
        ShowError(context.messages, kManagerMissing);
        return kExitNoManagerKey;
    }
    // The desktop reads the name in its 8-bit form within the limit; the registry here keeps it
    // in UTF-16, which takes up to twice the bytes, so the limit holds for the 8-bit form.
    std::string manager =
        device::ToUtf8(key->QueryString(u"", kManagerNameLimit * sizeof(char16_t)).value_or(u""));
    if (manager.size() + 1 > kManagerNameLimit)
        manager.clear();
    // Without a backslash the name gives no folder to move the files into.
    const size_t lastSeparator = manager.rfind('\\');
    if (lastSeparator == std::string::npos) {
        ShowError(context.messages, kManagerMissing);
        return kExitNoManagerFile;
    }
    const std::string managerFolder = manager.substr(0, lastSeparator + 1);

    const std::string descriptionSource = context.currentFolder + "\\setup.ini";
    const std::string descriptionTarget = managerFolder + "setup.ini";
    const std::string packageSource = context.currentFolder + "\\" + commandLine;
    const std::string packageTarget = managerFolder + commandLine;
    const std::string parameters = "\"" + descriptionTarget + "\"";
    // Every path is checked before anything moves, so a package that cannot be handed over leaves
    // both folders as they were.
    if (context.currentFolder.size() + 1 > kCurrentFolderLimit || !IsPlainFileName(commandLine) ||
        !Fits(descriptionSource) || !Fits(descriptionTarget) || !Fits(packageSource) ||
        !Fits(packageTarget) || !Fits(parameters)) {
        ShowError(context.messages, kCannotCopyPrefix + commandLine);
        return kExitNotHandedOver;
    }

    if (!MoveFile(context.desktop, descriptionSource, descriptionTarget)) {
        ShowError(context.messages, kCannotCopyDescription);
        return kExitNotHandedOver;
    }
    if (!MoveFile(context.desktop, packageSource, packageTarget)) {
        ShowError(context.messages, kCannotCopyPrefix + commandLine);
        return kExitNotHandedOver;
    }
    context.trace("Launching " + manager + " " + parameters + "\n");
    if (!context.startManager(manager, parameters)) {
        ShowError(context.messages, kCannotLaunch);
        return kExitNotHandedOver;
    }
    return kExitStarted;
}
