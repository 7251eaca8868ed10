/*
 * Runs the device tool with the command-line arguments, the folder of its own executable and a
 * stop flag that SIGINT, SIGTERM and SIGHUP set.
 */
#include "platform/devicetool/DeviceTool.h"

#include <signal.h>

#include <atomic>
#include <iostream>

namespace {

std::atomic<bool> g_stop{false};

void OnStopSignal(int)
{
    // The handler does nothing but store to the atomic; acting on the flag is left to code that
    // holds its address.
    g_stop = true;
}

} // namespace

int main(int argc, char** argv)
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the current directory stands in for the program folder.
    const devicetool::ToolContext context{ec ? std::filesystem::path(".") : self.parent_path(),
                                          &g_stop};
    return devicetool::RunDeviceTool(std::vector<std::string>(argv + 1, argv + argc), context,
                                     std::cout, std::cerr);
}
