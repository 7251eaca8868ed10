#include "platform/devicetool/DeviceTool.h"

#include "platform/devicetool/DeviceInstall.h"
#include "platform/device/DeviceRoot.h"
#include "platform/devicetool/DeviceServices.h"
#include "platform/devicetool/DeviceSettings.h"
#include "platform/devicetool/DeviceStatus.h"
#include "platform/shell/DeviceShell.h"

#include <signal.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace devicetool {
namespace {

constexpr const char* kUsage =
    "usage: jexto-device [--root FOLDER] install [--from FOLDER] [--new-registry] | "
    "uninstall | run [--services-only] | stop | fire-due | "
    "status | input-panel up|down | screen PROFILE | help\n";

constexpr const char* kHelp =
    "jexto-device: lays out, runs and shows a device on this machine.\n"
    "\n"
    "Commands:\n"
    "  install [--from FOLDER] [--new-registry]\n"
    "                           lay out the device as the installation package does: copy the\n"
    "                           programs (from FOLDER, by default the folder of jexto-device\n"
    "                           itself), write the registry values, the Start-menu shortcut and\n"
    "                           the alarm sounds; installing again is harmless. A registry\n"
    "                           that cannot be opened stops it; with --new-registry, while no\n"
    "                           program of the device runs, that registry is moved aside under\n"
    "                           a dated name and a new one laid out (the notes are not touched)\n"
    "  uninstall                remove what install made\n"
    "  run [--services-only]    run the device's services (the timed starts) until stopped or\n"
    "                           the device's folder is removed; one instance per device. When\n"
    "                           $DISPLAY names a display, the device's shell shows on it too (the\n"
    "                           Today screen); --services-only runs the services alone\n"
    "  stop                     end the device's services and its shell, as Ctrl-C where they\n"
    "                           run does; the programs on the device keep running\n"
    "  fire-due                 start every program whose timed start is due, once, and exit\n"
    "  status                   show the device root, whether its services run, the registry\n"
    "                           values the system uses, the timed starts, the display, input\n"
    "                           panel and wave volume, and the windows\n"
    "  input-panel up|down      raise or lower the input panel, as another program would; the\n"
    "                           programs on the device are told\n"
    "  screen PROFILE           give the device's screen another size: vga (480x640 at 192 dpi),\n"
    "                           qvga (240x320 at 96) or WIDTHxHEIGHT@DPI; the programs on the\n"
    "                           device are told, and later ones start on it\n"
    "  help                     show this text\n"
    "\n"
    "The device root is FOLDER when --root is given, else $JEXTO_DEVICE_ROOT, else\n"
    "$XDG_DATA_HOME/jexto/device (by default ~/.local/share/jexto/device).\n";

struct Arguments {
    std::optional<std::filesystem::path> root;
    std::string command;
    std::optional<std::filesystem::path> from;
    std::optional<std::string> value; // of input-panel and screen
    bool servicesOnly = false;        // of run
    bool newRegistry = false;         // of install
};

// Returns the exit code so that a caller can report and leave in one statement; Parse ignores it
// and gives nullopt instead.
int UsageError(std::ostream& errors, const std::string& problem)
{
    errors << "jexto-device: " << problem << "\n" << kUsage;
    return kExitUsage;
}

// Parses the arguments, or writes the problem and gives nullopt.
std::optional<Arguments> Parse(const std::vector<std::string>& args, std::ostream& errors)
{
    Arguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesFolder = arg == "--root" || arg == "--from";
        if (takesFolder && (i + 1 == args.size() || args[i + 1].empty())) {
            UsageError(errors, arg + " needs a folder");
            return std::nullopt;
        }
        if (arg == "--root" && parsed.command.empty() && !parsed.root) {
            parsed.root = args[++i];
        } else if (arg == "--from" && parsed.command == "install" && !parsed.from) {
            parsed.from = args[++i];
        } else if (arg == kNewRegistryFlag && parsed.command == "install" && !parsed.newRegistry) {
            parsed.newRegistry = true;
        } else if (arg == "--services-only" && parsed.command == "run" && !parsed.servicesOnly) {
            parsed.servicesOnly = true;
        } else if (parsed.command.empty() && !arg.starts_with("-")) {
            parsed.command = arg;
        } else if ((parsed.command == "input-panel" || parsed.command == "screen") &&
                   !parsed.value) {
            parsed.value = arg;
        } else if (parsed.command.empty() && (arg == "--help" || arg == "-h")) {
            parsed.command = "help";
        } else {
            UsageError(errors, "unexpected argument '" + arg + "'");
            return std::nullopt;
        }
    }
    if (parsed.command.empty()) {
        UsageError(errors, "no command given");
        return std::nullopt;
    }
    if ((parsed.command == "input-panel" || parsed.command == "screen") && !parsed.value) {
        UsageError(errors, parsed.command + (parsed.command == "screen" ? " needs a profile"
                                                                        : " needs up or down"));
        return std::nullopt;
    }
    return parsed;
}

std::atomic<bool> g_stop{false};

void OnStopSignal(int)
{
    g_stop = true;
}

} // namespace

int RunDeviceTool(const std::vector<std::string>& args, const ToolContext& context,
                  std::ostream& out, std::ostream& errors)
{
    const std::optional<Arguments> parsed = Parse(args, errors);
    if (!parsed) {
        return kExitUsage;
    }
    const std::string& command = parsed->command;
    if (command == "help") {
        out << kHelp << "\n" << kUsage;
        return 0;
    }
    static const char* const kCommands[] = {"install",  "uninstall", "run",         "stop",
                                            "fire-due", "status",    "input-panel", "screen"};
    if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
        return UsageError(errors, "unknown command '" + command + "'");
    }

    device::SystemError error;
    const std::optional<device::DeviceRoot> root =
        parsed->root ? std::optional(device::DeviceRoot(std::filesystem::absolute(*parsed->root)))
                     : device::DeviceRoot::FromEnvironment(&error);
    if (!root) {
        errors << "jexto-device: " << error.text << "\n";
        return 1;
    }
    if (command == "install") {
        const bool ok =
            InstallPackage(*root, *context.package, parsed->from.value_or(context.ownFolder), out,
                           errors, parsed->newRegistry);
        if (ok)
            out << "installed on the device at " << root->HostFolder().string() << "\n";
        return ok ? 0 : 1;
    }
    if (command == "uninstall") {
        return UninstallPackage(*root, *context.package, out, errors) ? 0 : 1;
    }
    if (command == "run") {
        if (parsed->servicesOnly || !shell::DisplayNamed())
            return RunDeviceServices(*root, *context.stop, out, errors);
        return RunDeviceWithShell(*root, *context.stop, out, errors);
    }
    if (command == "stop") {
        return StopDeviceServices(*root, out, errors) ? 0 : 1;
    }
    if (command == "input-panel") {
        return SetInputPanel(*root, *parsed->value, out, errors) ? 0 : 1;
    }
    if (command == "screen") {
        return SetScreen(*root, *parsed->value, out, errors) ? 0 : 1;
    }
    if (command == "fire-due") {
        return FireDueStarts(*root, out, errors) ? 0 : 1;
    }
    return PrintStatus(*root, context.package->systemValues, out, errors) ? 0 : 1;
}

int DeviceToolMain(int argc, char** argv, const Package& package)
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const ToolContext context{ec ? std::filesystem::path(".") : self.parent_path(), &g_stop,
                              &package};
    return RunDeviceTool(std::vector<std::string>(argv + 1, argv + argc), context, std::cout,
                         std::cerr);
}

} // namespace devicetool
