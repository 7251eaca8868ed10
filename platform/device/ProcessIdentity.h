#pragma once
// Names one process of this machine for as long as it lives: its process id together with its start
// time, so a record left by a process that has ended is never taken for a new process that later got
// the same id. Device services use it to skip and drop what dead processes left behind.

#include <sys/types.h>

#include <cstdint>

namespace device {

struct ProcessIdentity {
    pid_t pid = 0;
    uint64_t startTime = 0; // in the kernel's clock ticks since boot

    bool operator==(const ProcessIdentity&) const = default;
};

ProcessIdentity CurrentProcess();

// The identity of a running process, or a zero identity when there is no such process.
ProcessIdentity IdentityOf(pid_t pid);

// True while the process runs; false once it has ended (also while it waits to be reaped).
bool IsAlive(const ProcessIdentity& process);

} // namespace device
