#pragma once
// The system's scheduled start of programs: a program registered for a moment is started by the
// device's services when that moment has come, never before, with an empty command line; a moment
// already past starts it at the next look. One registration per program: a new one replaces the old.
// Registrations are kept in the device root as UTC instants, so they survive restarts.

#include "platform/device/DeviceRoot.h"
#include "platform/device/Process.h"
#include "platform/device/SystemError.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class SqliteDatabase;

struct TimedStart {
    std::u16string program; // device path
    std::chrono::sys_seconds when;
};

struct TimedStartOutcome {
    TimedStart start;
    ProgramStart result;
};

class TimedStarts {
public:
    static std::unique_ptr<TimedStarts> Open(const DeviceRoot& root, SystemError* error = nullptr);
    ~TimedStarts();
    TimedStarts(const TimedStarts&) = delete;
    TimedStarts& operator=(const TimedStarts&) = delete;

    // Program paths compare ignoring ASCII case, as the device's file names do.
    bool Register(std::u16string_view program, std::chrono::sys_seconds when);
    bool Cancel(std::u16string_view program); // true also when none was registered
    std::vector<TimedStart> List();           // soonest first

    // Removes and returns every registration due at `now`; two callers never get the same one.
    std::vector<TimedStart> TakeDue(std::chrono::sys_seconds now);

    SystemError LastError() const;

private:
    explicit TimedStarts(std::unique_ptr<SqliteDatabase> db);
    std::unique_ptr<SqliteDatabase> m_db;
};

// Starts every program whose time has come at `now`, once each, and tells how each start went.
std::vector<TimedStartOutcome> StartDuePrograms(const DeviceRoot& root, TimedStarts& starts,
                                                std::chrono::sys_seconds now);

} // namespace device
