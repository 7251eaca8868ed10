#include "app/core/AlarmDevice.h"

#include "platform/device/Registry.h"
#include "platform/device/TimedStart.h"

#include <filesystem>
#include <system_error>

AlarmDevice::AlarmDevice(const device::DeviceRoot& root)
    : m_root(root), m_registry(device::Registry::Open(root.RegistryFile())),
      m_starts(device::TimedStarts::Open(root))
{
}

bool AlarmDevice::NamesFile(std::u16string_view devicePath) const
{
    const auto host = devicePath.empty() ? std::nullopt : m_root.ToHostPath(devicePath);
    std::error_code error;
    return host && std::filesystem::is_regular_file(*host, error);
}

AlarmDevice::~AlarmDevice() = default;

AlarmDevice::Outcome AlarmDevice::Publish(std::u16string_view notifierPath,
                                          const std::optional<NextAlarm>& next)
{
    Outcome outcome;
    // A notifier that is not there (its name missing, its installation removed) would only fail
    // at the due time: registering it is a failed registration. A cancel needs only its name.
    const bool notifier = next ? NamesFile(notifierPath) : !notifierPath.empty();
    outcome.registered =
        notifier && m_starts &&
        ScheduleWakeup(*m_starts, notifierPath,
                       next ? std::optional<uint32_t>(next->dueTime) : std::nullopt);
    if (m_registry) {
        const TodayValues today = TodayValuesFor(next);
        WriteTodayValue(*m_registry, kNextAlarmTimeValue, today.nextAlarmTime);
        WriteTodayValue(*m_registry, kNextAlarmIdValue, today.nextAlarmId);
    }
    if (outcome.registered) {
        m_failureTold = false;
    } else if (next && !m_failureTold) {
        // A cancel that does not take only leaves a wake-up that finds nothing due.
        outcome.tellFailure = true;
        m_failureTold = true;
    }
    return outcome;
}

bool AlarmDevice::TellsAlready(const std::optional<NextAlarm>& next)
{
    // Without the Today key nothing can show a stale alarm.
    const auto key = m_registry ? m_registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey)
                                : std::nullopt;
    if (!key)
        return true;
    const auto read = [&key](const char16_t* name, uint32_t missing) {
        return device::DwordFromBytes(key->QueryValue(name, 4).data).value_or(missing);
    };
    const TodayValues today = TodayValuesFor(next);
    return read(kNextAlarmTimeValue, 0) == today.nextAlarmTime &&
           read(kNextAlarmIdValue, kNoAlarmId) == today.nextAlarmId;
}
