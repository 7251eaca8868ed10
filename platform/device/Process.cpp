#include "platform/device/Process.h"

#include "platform/device/TextEncoding.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace device {
namespace {

// Only the processes started here are reaped; other children of the caller are left to it.
std::mutex g_startedMutex;
std::vector<pid_t> g_started;

std::vector<std::string> ProgramEnvironment(const DeviceRoot& root)
{
    // The equals sign is part of the prefix, so a variable whose name merely begins the same way
    // is kept.
    const std::string prefix = std::string(kDeviceRootVariable) + "=";
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) {
            environment.emplace_back(*entry);
        }
    }
    // Added after the inherited entry was left out, so the program sees one value for this
    // variable.
    environment.push_back(prefix + root.HostFolder().string());
    return environment;
}

// Reports the common failures with the system's reason before anything is started.
SystemError CheckProgramFile(const std::string& file)
{
    struct stat info;
    if (stat(file.c_str(), &info) != 0) {
        return ErrorFromErrno(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return ErrorFromErrno(EISDIR);
    }
    if (!S_ISREG(info.st_mode) || access(file.c_str(), X_OK) != 0) {
        return ErrorFromErrno(EACCES);
    }
    return {};
}

} // namespace

ProgramStart StartProgram(const DeviceRoot& root, std::u16string_view devicePath,
                          std::u16string_view commandLine)
{
    ReapEndedPrograms();
    ProgramStart result;
    const auto hostPath = root.ToHostPath(devicePath);
    if (!hostPath) {
        result.error = MakeError(EINVAL, "the path leaves the device: " + ToUtf8(devicePath));
        return result;
    }
    const std::string file = hostPath->string();
    if (result.error = CheckProgramFile(file); result.error) {
        return result;
    }

    std::vector<std::string> arguments{file};
    if (!commandLine.empty()) {
        arguments.push_back(ToUtf8(commandLine));
    }
    std::vector<std::string> environment = ProgramEnvironment(root);
    // These arrays point into the strings above, so neither string vector may change until
    // posix_spawn has returned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // A blocked signal mask and ignored signals survive an exec, so both are reset explicitly for
    // the new program.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Group 0 makes the child the leader of a new group whose id is its own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    // Each attribute set above takes effect only when its flag is given here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Closes descriptor 3 and everything above it in the child, including those opened without
    // close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    pid_t pid = 0;
    // The C library reports a failed exec here, so a start that cannot run fails at once.
    const int rc = posix_spawn(&pid, file.c_str(), &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        // posix_spawn returns the error number itself; errno is not the place to look.
        result.error = ErrorFromErrno(rc);
        return result;
    }
    {
        std::lock_guard lock(g_startedMutex);
        g_started.push_back(pid);
    }
    result.pid = pid;
    return result;
}

void ReapEndedPrograms()
{
    std::lock_guard lock(g_startedMutex);
    // waitpid answers 0 for a program still running, which stays in the list. ECHILD means its
    // status was already collected elsewhere, for example by a caller that waited for the pid
    // itself, so the entry is dropped too. WNOHANG keeps the lock from being held while a program
    // runs.
    std::erase_if(g_started, [](pid_t pid) {
        int status = 0;
        const pid_t reaped = waitpid(pid, &status, WNOHANG);
        return reaped == pid || (reaped < 0 && errno == ECHILD);
    });
}

std::optional<int> WaitForProgramEnd(pid_t pid, std::chrono::milliseconds maxWait)
{
    const auto until = std::chrono::steady_clock::now() + maxWait;
    for (;;) {
        int status = 0;
        pid_t reaped = 0;
        {
            std::lock_guard lock(g_startedMutex);
            if (std::find(g_started.begin(), g_started.end(), pid) == g_started.end())
                return std::nullopt;
            reaped = waitpid(pid, &status, WNOHANG);
            if (reaped == pid || (reaped < 0 && errno == ECHILD))
                std::erase(g_started, pid);
        }
        if (reaped == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (reaped < 0 || std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ProgramStart StartHostProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    ReapEndedPrograms();
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    ProgramStart result;
    pid_t pid = 0;
    // The null attributes leave the child with the caller's signal mask, ignored signals and
    // process group, unlike StartProgram.
    const int rc = posix_spawnp(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        result.error = ErrorFromErrno(rc);
        return result;
    }
    {
        std::lock_guard lock(g_startedMutex);
        g_started.push_back(pid);
    }
    result.pid = pid;
    return result;
}

} // namespace device
