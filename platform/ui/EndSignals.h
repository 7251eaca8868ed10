// The signals that ask a program to end (SIGTERM from a session or a service manager, SIGINT from a
// terminal, SIGHUP when the terminal or session goes), turned into something the event loop can
// wait on. The handler itself only writes to a pipe and sets a flag, both safe inside a signal
// handler; all the work of ending runs later, on the event loop.
#pragma once

#include <memory>

namespace ui {

class EndSignals {
public:
    // Takes the three signals for this process until the object goes, when the previous handlers
    // come back. Null when the pipe cannot be made (the signals then keep their old handlers).
    static std::unique_ptr<EndSignals> Install();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Readable once a signal has come.
    int Fd() const { return m_read; }
    // Empties the pipe; true when a signal had come.
    bool Drain();
    // A signal came since Install, whether or not it was drained (also inside blocking start-up work
    // that runs before the event loop).
    static bool Received();

private:
    EndSignals(int read, int write) : m_read(read), m_write(write) {}
    int m_read;
    int m_write;
};

} // namespace ui
