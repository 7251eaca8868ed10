#pragma once
// Starting a program of the device: its device path and one command line, which the program
// receives whole as its single argument (no argument when the line is empty). Never through a shell.
// A start that cannot happen fails at once with the system's reason. The caller keeps no handle on
// the new process; a long-lived caller reaps the programs it started with ReapEndedPrograms.

#include "platform/device/DeviceRoot.h"
#include "platform/device/SystemError.h"

#include <sys/types.h>

#include <chrono>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct ProgramStart {
    pid_t pid = 0;     // the new process, 0 when the start failed
    SystemError error; // why it failed

    explicit operator bool() const { return pid > 0; }
};

// The program runs on the same device: its environment names this device root, whatever the
// caller's environment says. It inherits no open files but the standard ones, and starts with the
// default signal handling in a process group of its own, as a program the system started.
ProgramStart StartProgram(const DeviceRoot& root, std::u16string_view devicePath,
                          std::u16string_view commandLine);

// Starts a program of this machine (found on PATH, as the desktop's own tools are) with these
// arguments, each passed as it is, never through a shell; it inherits the caller's environment.
ProgramStart StartHostProgram(const std::string& program,
                              const std::vector<std::string>& arguments);

// Waits at most maxWait for a program this process started to end: its exit code (128 + the
// signal for a program ended by a signal), or none while it still runs, which it then goes on doing.
std::optional<int> WaitForProgramEnd(pid_t pid, std::chrono::milliseconds maxWait);

// Collects the exit status of every program this process started that has ended since, so none
// is left as a zombie. StartProgram does this too before each start.
void ReapEndedPrograms();

} // namespace device
