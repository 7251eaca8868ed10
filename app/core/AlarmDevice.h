// The device's side of the alarms: the timed start of the notifier at the next due time and the
// Today values the Today item and start-up read, opened from the device the program runs on. A
// registration that fails is to be told to the user once, not at every scheduling, until one succeeds.
#pragma once

#include "app/core/AlarmEngine.h"

#include "platform/device/DeviceRoot.h"

#include <memory>
#include <optional>
#include <string_view>

namespace device {
class Registry;
class TimedStarts;
} // namespace device

inline constexpr char kAlarmNotRegistered[] =
    "Jexto could not ask the device to wake it for the next alarm, so the alarm may not sound when "
    "it is "
    "due while Jexto is closed. Alarms that were missed are shown the next time Jexto starts.";

class AlarmDevice {
public:
    explicit AlarmDevice(const device::DeviceRoot& root);
    ~AlarmDevice();
    AlarmDevice(const AlarmDevice&) = delete;
    AlarmDevice& operator=(const AlarmDevice&) = delete;

    struct Outcome {
        bool registered = false;  // the registration (or its cancelling) took
        bool tellFailure = false; // the first failure since the last success
    };
    // Registers the notifier for the next alarm's due time, or cancels it when there is none, and
    // writes "NextAlarmTime" and "NextAlarmId" (not when the Today key is missing). A notifier path
    // that is empty or names no file is not registered: that is a failed registration.
    Outcome Publish(std::u16string_view notifierPath, const std::optional<NextAlarm>& next);
    // Whether the Today values tell this next alarm already, so that publishing it changes nothing.
    bool TellsAlready(const std::optional<NextAlarm>& next);

private:
    bool NamesFile(std::u16string_view devicePath) const;

    device::DeviceRoot m_root;
    std::unique_ptr<device::Registry> m_registry;
    std::unique_ptr<device::TimedStarts> m_starts;
    bool m_failureTold = false;
};
