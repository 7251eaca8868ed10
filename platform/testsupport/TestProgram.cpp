/*
 * Starts programs with posix_spawn and test functions with fork, and turns the way each ended into
 * one exit code. RunProgram waits on the spot while the output goes to temporary files;
 * BackgroundProgram keeps the process id and the read end of a pipe, so that later calls can read
 * from the process, signal it or reap it. A child started by RunInChild is reaped by the caller
 * through WaitForChild.
 */
#include "platform/testsupport/TestProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

// argv and envp point into the strings held beside them, so this must stay alive and unchanged
// until the spawn has returned.
struct Vectors {
    std::vector<std::string> argStrings;
    std::vector<std::string> envStrings;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

void BuildVectors(Vectors& v, const std::filesystem::path& program,
                  const std::vector<std::string>& args, const Environment& environment)
{
    v.argStrings.push_back(program.string());
    v.argStrings.insert(v.argStrings.end(), args.begin(), args.end());
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Inherited variables that the caller also sets are left out, so each of the caller's
        // names appears once, with the caller's value.
        if (!environment.count(name)) {
            v.envStrings.push_back(text);
        }
    }
    for (const auto& [name, value] : environment) {
        v.envStrings.push_back(name + "=" + value);
    }
    // Pointers are taken only after the string vectors are complete, since a growing vector moves
    // its strings.
    for (auto& s : v.argStrings)
        v.argv.push_back(s.data());
    v.argv.push_back(nullptr);
    for (auto& s : v.envStrings)
        v.envp.push_back(s.data());
    v.envp.push_back(nullptr);
}

pid_t Spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
            const Environment& environment, int out, int err)
{
    Vectors v;
    BuildVectors(v, program, args, environment);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, err, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int rc =
        posix_spawn(&pid, program.c_str(), &files, nullptr, v.argv.data(), v.envp.data());
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error number instead of setting errno.
    if (rc != 0) {
        throw std::runtime_error("cannot start " + program.string() + ": " + std::strerror(rc));
    }
    return pid;
}

int ExitCodeOf(int status)
{
    // Exit codes run from 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(FILE* file)
{
    std::string text;
    // The child wrote through the same open file, which left the shared position at the end of its
    // output.
    std::rewind(file);
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    return text;
}

} // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const Environment& environment, std::chrono::seconds bound)
{
    // Files rather than pipes: the program can write any amount without blocking while nobody
    // reads.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    const pid_t pid = Spawn(program, args, environment, fileno(out), fileno(err));
    ProgramRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            run.exitCode = ExitCodeOf(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed program. The exit code stays -1, and what it wrote before is still
            // read below.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.output = ReadAll(out);
    run.errors = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return run;
}

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program,
                                     const std::vector<std::string>& args,
                                     const Environment& environment)
{
    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of started programs; the copy that dup2
    // makes as standard output stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    m_pid = Spawn(program, args, environment, pipeFds[1], STDERR_FILENO);
    // With the write end still open here, the reader would never see the end of the output.
    close(pipeFds[1]);
    m_output = pipeFds[0];
}

BackgroundProgram::~BackgroundProgram()
{
    if (m_pid > 0) {
        Stop(SIGKILL);
    }
    if (m_output >= 0) {
        close(m_output);
    }
}

std::string BackgroundProgram::ReadLine(std::chrono::seconds bound)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{m_output, POLLIN, 0};
        // Short waits of 50 ms let the loop look at the deadline again.
        if (poll(&ready, 1, 50) <= 0) {
            continue;
        }
        char c;
        // One byte at a time, so that whatever follows the line break stays in the pipe for the
        // next call. At the end of the output, the text gathered so far is returned.
        if (read(m_output, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    return line;
}

int BackgroundProgram::Stop(int signal)
{
    if (m_pid <= 0) {
        return -1;
    }
    kill(m_pid, signal);
    int status = 0;
    waitpid(m_pid, &status, 0);
    // Once reaped, the id may be given to another process; -1 keeps later calls and the destructor
    // from signalling it.
    m_pid = -1;
    return ExitCodeOf(status);
}

std::optional<int> BackgroundProgram::WaitForEnd(std::chrono::seconds bound)
{
    if (m_pid <= 0) {
        return std::nullopt;
    }
    int status = 0;
    // The successful waitpid also reaps the program, and WaitUntil does not ask again once the
    // condition holds.
    const bool ended = WaitUntil([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, bound);
    if (!ended) {
        return std::nullopt;
    }
    m_pid = -1;
    return ExitCodeOf(status);
}

pid_t RunInChild(const std::function<int()>& body)
{
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        // Remains the exit code when the body throws.
        int code = 125;
        try {
            code = body();
        } catch (...) {
        }
        // Skips exit handlers and the flushing of stdio buffers, which the child has as copies of
        // the test's own. Only the low 8 bits of the code reach the parent.
        _exit(code);
    }
    return pid;
}

int WaitForChild(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return -1;
    }
    return ExitCodeOf(status);
}

bool LoseFileOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Version 3 uses two 32-bit words; CAP_DAC_OVERRIDE is capability 1, so its mask is 2 in the
    // first word.
    constexpr unsigned kBit = 1u << CAP_DAC_OVERRIDE;
    if ((data[0].effective & kBit) == 0 && (data[0].permitted & kBit) == 0)
        return true;
    // Out of the bounding set too, or a started program would get it back.
    if (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0)
        return false;
    data[0].effective &= ~kBit;
    // Without the permitted bit the process cannot make the right effective again.
    data[0].permitted &= ~kBit;
    data[0].inheritable &= ~kBit;
    return syscall(SYS_capset, &header, data) == 0;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    // The condition is tested before the deadline, so it is asked at least once even with a bound
    // of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testsupport
