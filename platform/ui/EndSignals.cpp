/*
 * Turns the ending signals into bytes on a pipe and a sticky flag. Install makes the pipe and
 * swaps in the handler, which writes the signal's number to it; an event loop can wait on the
 * reading end and empty it with Drain. The destructor undoes this in reverse order.
 */
#include "platform/ui/EndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace ui {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t g_received = 0;
// The pipe's writing end while handlers are installed; -1 otherwise.
std::atomic<int> g_wakeFd{-1};
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];

void OnSignal(int signal)
{
    const int savedErrno = errno;
    g_received = 1;
    const int fd = g_wakeFd.load();
    if (fd >= 0) {
        const char byte = static_cast<char>(signal);
        // A full pipe already holds a wake-up; nothing more is needed.
        [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

// The pipe is published and the flag cleared before the first handler goes in, so a signal
// arriving between two sigaction calls is neither lost nor wiped.
std::unique_ptr<EndSignals> EndSignals::Install()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    std::unique_ptr<EndSignals> signals(new EndSignals(fds[0], fds[1]));
    g_received = 0;
    g_wakeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    return signals;
}

// Old handlers return before the pipe closes, so OnSignal cannot write to a closed descriptor.
EndSignals::~EndSignals()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_wakeFd = -1;
    close(m_write);
    close(m_read);
}

bool EndSignals::Drain()
{
    bool any = false;
    char bytes[16];
    while (read(m_read, bytes, sizeof bytes) > 0)
        any = true;
    return any;
}

bool EndSignals::Received()
{
    return g_received != 0;
}

} // namespace ui
