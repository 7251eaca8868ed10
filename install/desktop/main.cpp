// deskinstall's entry: the desktop named by the environment, the folder it was started in, and
// the package file's name as its whole command line.

#include "install/desktop/DeskInstall.h"

#include "platform/device/Process.h"
#include "platform/device/gui/ProgramMessagePresenter.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    auto messages = device::CreateProgramMessagePresenter();
    const auto desktop = DesktopMachine::FromEnvironment();
    if (!desktop) {
        std::cerr << "deskinstall: no desktop: set " << kDesktopRootVariable << "\n";
        device::MessageRequest request{
            u"Error", u"Unable to find Application Manager for PocketPC Applications"};
        messages->Show(request);
        return kExitNoManagerKey;
    }
    // The arguments are joined with single spaces, so a package name that the shell split is whole
    // again: My and App.cab become "My App.cab".
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    // With an error code, current_path returns an empty path instead of throwing. A folder outside
    // the desktop's drive leaves currentFolder empty.
    std::error_code ec;
    const std::string currentFolder =
        desktop->ToDesktopPath(std::filesystem::current_path(ec)).value_or("");

    // The start callback captures desktop by reference, which holds because RunDeskInstall is
    // called while main's locals live. For a manager path that is not on drive C: it returns false
    // without starting anything, and it passes the parameters on as one argument, unsplit.
    DeskInstallContext context{*desktop, currentFolder, *messages,
                               [&](const std::string& manager, const std::string& parameters) {
                                   const auto program = desktop->ToHostPath(manager);
                                   return program &&
                                          device::StartHostProgram(program->string(), {parameters});
                               },
                               [](const std::string& text) { std::cerr << text; }};
    return RunDeskInstall(commandLine, context);
}
