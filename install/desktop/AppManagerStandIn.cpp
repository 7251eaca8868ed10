// A stand-in for the desktop's application manager for devices: handed the quoted desktop path of
// a package description, it reads the package file the description names ("CabFiles") beside it,
// which holds the folder of the built programs, and installs them onto the device with
// jexto-device. It appends the line it was given to JEXTO_APPMGR_LOG when that is set.
// Started with --lay-out-desktop it lays out the desktop JEXTO_DESKTOP_ROOT names for a person to
// try deskinstall there, with the package of the programs beside it.

#include "install/desktop/DesktopLayout.h"
#include "install/desktop/DesktopMachine.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    const size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

int RunAndWait(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return 1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int LayOutStandInDesktop()
{
    const auto desktop = DesktopMachine::FromEnvironment();
    if (!desktop) {
        std::cerr << "CEAppMgr: name the desktop's folder with " << kDesktopRootVariable << "\n";
        return 1;
    }
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto problem = ec ? std::optional<std::string>(ec.message())
                            : LayOutDesktop(*desktop, self, self.parent_path());
    if (problem) {
        std::cerr << "CEAppMgr: the desktop could not be laid out: " << *problem << "\n";
        return 1;
    }
    std::cout << "A desktop with the application manager is laid out in "
              << desktop->HostFolder().string() << ". Install onto the device through it with:\n"
              << "  cd '" << desktop->ToHostPath(kPackageDesktopFolder)->string() << "' && "
              << kDesktopRootVariable << "='" << desktop->HostFolder().string() << "' '"
              << (self.parent_path() / "deskinstall").string() << "' " << kPackageFileName << "\n";
    return 0;
}

int main(int argc, char** argv)
{
    const std::string line = argc > 1 ? argv[1] : "";
    if (line == "--lay-out-desktop")
        return LayOutStandInDesktop();
    if (const char* log = std::getenv("JEXTO_APPMGR_LOG"))
        std::ofstream(log, std::ios::app) << line << '\n';
    const auto desktop = DesktopMachine::FromEnvironment();
    if (!desktop || line.size() < 2 || line.front() != '"' || line.back() != '"') {
        std::cerr << "CEAppMgr: expected one quoted package description\n";
        return 1;
    }
    const auto description = desktop->ToHostPath(line.substr(1, line.size() - 2));
    std::ifstream ini(description ? *description : std::filesystem::path());
    std::string entry, package;
    while (std::getline(ini, entry)) {
        if (const size_t equals = entry.find('=');
            equals != std::string::npos && Trimmed(entry.substr(0, equals)) == "CabFiles") {
            package = Trimmed(entry.substr(equals + 1));
        }
    }
    std::string folder;
    if (!package.empty())
        std::getline(std::ifstream(description->parent_path() / package), folder);
    folder = Trimmed(folder);
    if (folder.empty()) {
        std::cerr << "CEAppMgr: the description names no package, or the package names no folder\n";
        return 1;
    }
    // The device tool is built beside the programs it installs.
    const char* tool = std::getenv("JEXTO_DEVICE_TOOL");
    const std::filesystem::path beside = std::filesystem::path(folder) / "jexto-device";
    std::error_code ec;
    const std::string program = tool && *tool                                  ? tool
                                : std::filesystem::is_regular_file(beside, ec) ? beside.string()
                                                                               : "jexto-device";
    return RunAndWait({program, "install", "--from", folder});
}
