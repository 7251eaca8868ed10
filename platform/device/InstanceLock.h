#pragma once
// One running copy of a program per device: a copy holds the program's instance lock for its whole
// life, and the system lets it go when the copy ends, however it ends. A copy that cannot take the
// lock learns which process holds it, so it can find that copy's windows.

#include "platform/device/DeviceRoot.h"
#include "platform/device/ProcessIdentity.h"
#include "platform/device/SystemError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace device {

class InstanceLock {
public:
    // The lock of the program `name` (letters, digits, '-' and '_') on this device, taken without
    // waiting. Null when it cannot be had: `holder` then tells the live process that holds it, when
    // that is known, and `error` why it failed otherwise.
    static std::unique_ptr<InstanceLock>
    TryAcquire(const DeviceRoot& root, std::string_view name,
               std::optional<ProcessIdentity>* holder = nullptr, SystemError* error = nullptr);
    // Whether a live process holds the lock of `name`, found without taking the lock or making any
    // file; `holder` then tells that process when it is known.
    static bool IsHeld(const DeviceRoot& root, std::string_view name,
                       std::optional<ProcessIdentity>* holder = nullptr);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace device
