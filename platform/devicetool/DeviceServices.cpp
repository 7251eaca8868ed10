#include "platform/devicetool/DeviceServices.h"

#include "platform/devicetool/DeviceStatus.h"
#include "platform/device/InstanceLock.h"
#include "platform/device/Process.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/TextEncoding.h"
#include "platform/shell/DeviceShell.h"

#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <thread>

namespace devicetool {
namespace {

using namespace std::chrono_literals;

// New registrations are noticed within this time.
constexpr auto kLookInterval = 250ms;
// Channels that killed processes left behind are cleared every so many looks.
constexpr int kLooksPerChannelSweep = 40;

std::chrono::sys_seconds Now()
{
    // Rounds down: at 08:05:00.900 this gives 08:05:00, so a start set for 08:05:01 is not taken
    // as due early.
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool Report(const std::vector<device::TimedStartOutcome>& outcomes, std::ostream& log,
            std::ostream& errors)
{
    // One failed start does not cut the report short; the rest are still listed. No outcomes at
    // all count as success.
    bool all = true;
    for (const device::TimedStartOutcome& outcome : outcomes) {
        const std::string program = device::ToUtf8(outcome.start.program);
        if (outcome.result) {
            log << "started " << program << " (process " << outcome.result.pid << "), due "
                << FormatUtc(outcome.start.when) << std::endl;
        } else {
            errors << "jexto-device: could not start " << program << ": "
                   << outcome.result.error.text << std::endl;
            all = false;
        }
    }
    return all;
}

} // namespace

bool FireDueStarts(const device::DeviceRoot& root, std::ostream& log, std::ostream& errors)
{
    device::SystemError error;
    auto starts = device::TimedStarts::Open(root, &error);
    if (!starts) {
        errors << "jexto-device: cannot read the timed starts: " << error.text << "\n";
        return false;
    }
    const auto outcomes = device::StartDuePrograms(root, *starts, Now());
    if (outcomes.empty()) {
        log << "no timed start is due\n";
    }
    return Report(outcomes, log, errors);
}

int RunDeviceServices(const device::DeviceRoot& root, const std::atomic<bool>& stop,
                      std::ostream& log, std::ostream& errors, const std::function<void()>& running)
{
    // Held for the life of the services; the system drops it when the process ends in any way.
    device::SystemError lockError;
    const auto lock = device::InstanceLock::TryAcquire(root, kServicesName, nullptr, &lockError);
    if (!lock) {
        if (lockError.code == EWOULDBLOCK) {
            errors << "jexto-device: the device services already run for "
                   << root.HostFolder().string() << "; stop that instance first\n";
        } else {
            errors << "jexto-device: cannot lock the device services: " << lockError.text << "\n";
        }
        return 1;
    }
    device::SystemError error;
    auto starts = device::TimedStarts::Open(root, &error);
    if (!starts) {
        errors << "jexto-device: cannot read the timed starts: " << error.text << "\n";
        return 1;
    }
    device::RemoveStaleChannels(root.HostFolder() / device::kSystemFolderName);
    log << "jexto-device: device services running for " << root.HostFolder().string()
        << "; stop with Ctrl-C" << std::endl;
    if (running)
        running();
    for (int look = 1; !stop; ++look) {
        // Services of a device that is gone would only serve its leftovers.
        if (!root.HoldsDevice()) {
            log << "jexto-device: the device folder " << root.HostFolder().string()
                << " was removed; device services stopped" << std::endl;
            return 0;
        }
        Report(device::StartDuePrograms(root, *starts, Now()), log, errors);
        device::ReapEndedPrograms();
        if (look % kLooksPerChannelSweep == 0)
            device::RemoveStaleChannels(root.HostFolder() / device::kSystemFolderName);
        std::this_thread::sleep_for(kLookInterval);
    }
    log << "jexto-device: device services stopped" << std::endl;
    return 0;
}

bool StopDeviceServices(const device::DeviceRoot& root, std::ostream& log, std::ostream& errors)
{
    std::optional<device::ProcessIdentity> holder;
    if (!device::InstanceLock::IsHeld(root, kServicesName, &holder)) {
        log << "jexto-device: the device services do not run for " << root.HostFolder().string()
            << std::endl;
        return true;
    }
    if (!holder || !device::IsAlive(*holder) || kill(holder->pid, SIGTERM) != 0) {
        errors << "jexto-device: the device services run for " << root.HostFolder().string()
               << ", but their process cannot be told to stop; end it with Ctrl-C where it runs"
               << std::endl;
        return false;
    }
    constexpr auto kStopBound = 10s;
    const auto deadline = std::chrono::steady_clock::now() + kStopBound;
    while (device::InstanceLock::IsHeld(root, kServicesName)) {
        if (std::chrono::steady_clock::now() > deadline) {
            errors << "jexto-device: the device services (process " << holder->pid
                   << ") did not stop within 10 seconds; kill -KILL " << holder->pid << " ends them"
                   << std::endl;
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    log << "jexto-device: device services stopped (process " << holder->pid << ")" << std::endl;
    return true;
}

int RunDeviceWithShell(const device::DeviceRoot& root, const std::atomic<bool>& stop,
                       std::ostream& log, std::ostream& errors)
{
    std::atomic<bool> servicesStop{false};
    std::atomic<bool> servicesEnded{false};
    std::promise<bool> started;
    int servicesCode = 0;
    std::thread services([&] {
        bool told = false;
        servicesCode = RunDeviceServices(root, servicesStop, log, errors, [&] {
            told = true;
            started.set_value(true);
        });
        servicesEnded = true;
        if (!told)
            started.set_value(false);
    });
    if (!started.get_future().get()) {
        services.join();
        return servicesCode;
    }
    const int shellCode = shell::RunDeviceShell(
        root, [&] { return stop || servicesEnded; }, log, errors);
    if (shellCode != 0 && !servicesEnded) {
        errors << "jexto-device: the device's shell cannot show on this display; the device "
                  "services run on without it"
               << std::endl;
        while (!stop && !servicesEnded)
            std::this_thread::sleep_for(kLookInterval);
    }
    servicesStop = true;
    services.join();
    return servicesEnded && servicesCode != 0 ? servicesCode : 0;
}

} // namespace devicetool
