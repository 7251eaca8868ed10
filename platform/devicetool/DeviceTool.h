#pragma once
// The jexto-device command line: lays out, runs and shows a device on this machine. Every bad
// argument gets a plain message, the usage line and a non-zero exit code.

#include "platform/devicetool/Package.h"

#include <atomic>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace devicetool {

inline constexpr int kExitUsage = 2;

struct ToolContext {
    std::filesystem::path ownFolder; // where the built programs are, unless --from says otherwise
    const std::atomic<bool>* stop;   // becomes true when `run` is asked to stop
    const Package* package;          // what `install` lays out and `status` shows
};

int RunDeviceTool(const std::vector<std::string>& args, const ToolContext& context,
                  std::ostream& out, std::ostream& errors);

// The program: the arguments of `main`, the tool's own folder as the built programs' folder, and
// Ctrl-C, SIGTERM and SIGHUP asking `run` to stop.
int DeviceToolMain(int argc, char** argv, const Package& package);

} // namespace devicetool
