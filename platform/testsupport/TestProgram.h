#pragma once
// Running a program from a test as a separate process, with an argument vector and environment
// variables added to the test's own, and waiting for it within a generous bound.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using Environment = std::map<std::string, std::string>;

struct ProgramRun {
    int exitCode = -1; // -1 when it did not end by itself within the bound, or died by a signal
    std::string output;
    std::string errors;
};

// Runs the program to its end (killing it after `bound`) and gives its exit code and output.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const Environment& environment = {},
                      std::chrono::seconds bound = std::chrono::seconds(60));

// A program left running in the background; it is killed and reaped when this goes.
class BackgroundProgram {
public:
    BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const Environment& environment = {});
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t Pid() const { return m_pid; }
    // The first line the program writes to its standard output (without the line break), or ""
    // when it writes none within the bound.
    std::string ReadLine(std::chrono::seconds bound = std::chrono::seconds(30));
    // Sends the signal and waits for the end; gives the exit code, or -1 after a signal.
    int Stop(int signal);
    // Waits for the program to end by itself; gives its exit code (-1 after a signal), or nullopt
    // when it still runs after `bound`.
    std::optional<int> WaitForEnd(std::chrono::seconds bound = std::chrono::seconds(30));

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

// Runs `body` in a forked child process, which ends with the value it returns (an exception or a
// crash in it never reaches the test's own process). WaitForChild gives that value, -1 for a signal.
pid_t RunInChild(const std::function<int()>& body);
int WaitForChild(pid_t child);

// Takes from this process, and from the programs it starts, the right to write files whose mode
// forbids it, which a test run by the system's administrator has; for a child process that is to
// meet a read-only file as a user does. False when that right cannot be given up.
bool LoseFileOverride();

// Polls the condition every few milliseconds until it holds or the bound has passed.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds bound = std::chrono::seconds(30));

} // namespace testsupport
