#pragma once
// Named events shared by the processes of one device. An event lives while any process holds a
// handle to it; a handle of a process that ended without closing it (a crash, a kill) no longer
// counts, so a dead holder never keeps an event alive, signalled or not, for the next user.
// The state lives in a database of the device root; waits look at it every few milliseconds.

#include "platform/device/DeviceRoot.h"
#include "platform/device/SystemError.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace device {

class SqliteDatabase;

enum class EventReset {
    Manual,    // stays signalled until reset
    Automatic, // a wait that sees it signalled resets it, so each set releases one waiter
};

enum class WaitResult { Signalled, TimedOut, Failed };

class NamedEvent {
public:
    // Opens the event of that name, making it when no live process holds it. The reset kind and the
    // initial state apply only when it is made; `existed` tells which happened.
    static std::unique_ptr<NamedEvent>
    CreateOrOpen(const DeviceRoot& root, std::u16string_view name, EventReset reset,
                 bool initiallySignalled, bool* existed = nullptr, SystemError* error = nullptr);
    // Closes the handle; the event goes when its last live handle closes.
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;

    bool Set();
    bool Reset();
    WaitResult Wait(std::chrono::milliseconds timeout);

private:
    NamedEvent(std::unique_ptr<SqliteDatabase> db, std::string name, int64_t handle);
    std::unique_ptr<SqliteDatabase> m_db;
    std::string m_name;
    int64_t m_handle;
};

} // namespace device
