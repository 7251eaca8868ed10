#include "platform/devicetool/DeviceStatus.h"

#include "platform/devicetool/DeviceServices.h"
#include "platform/device/DeviceState.h"
#include "platform/device/InstanceLock.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/TimedStart.h"
#include "platform/device/WindowStation.h"

#include <ctime>
#include <iomanip>
#include <sstream>

namespace devicetool {
namespace {

using device::ToUtf8;

const char* HiveName(device::RegistryHive hive)
{
    switch (hive) {
    case device::RegistryHive::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case device::RegistryHive::CurrentUser:
        return "HKEY_CURRENT_USER";
    case device::RegistryHive::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    }
    return "?";
}

std::string Hex(uint32_t value)
{
    std::ostringstream text;
    // The width applies only to the next item written, so "0x" has to go out before it is set. The
    // number 255 becomes 0x000000FF.
    text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

std::string DescribeValue(const device::RegistryQuery& query)
{
    switch (query.status) {
    case device::RegistryStatus::Ok:
        break;
    case device::RegistryStatus::NotFound:
        return "(missing)";
    default:
        return "(unreadable)";
    }
    switch (query.type) {
    case device::RegistryType::String:
    case device::RegistryType::ExpandString: {
        const std::string text = ToUtf8(device::StringFromUtf16Bytes(query.data));
        return '"' + text + '"';
    }
    case device::RegistryType::Dword:
        if (auto number = device::DwordFromBytes(query.data)) {
            return std::to_string(*number) + " (" + Hex(*number) + ")";
        }
        break;
    case device::RegistryType::Binary:
        break;
    }
    std::ostringstream bytes;
    bytes << query.size << " bytes:";
    for (uint8_t byte : query.data) {
        bytes << ' ' << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte);
    }
    return bytes.str();
}

void PrintRegistry(const device::DeviceRoot& root, std::span<const SystemValue> systemValues,
                   std::ostream& out)
{
    out << "Registry values:\n";
    auto registry = device::Registry::Open(root.RegistryFile());
    for (const SystemValue& value : systemValues) {
        out << "  " << HiveName(value.hive) << "\\" << ToUtf8(value.key) << "\\"
            << ToUtf8(value.name) << " = ";
        auto key = registry ? registry->OpenKey(value.hive, value.key) : std::nullopt;
        out << (key ? DescribeValue(key->QueryValue(value.name, 4096)) : "(missing)") << "\n";
    }
}

void PrintServices(const device::DeviceRoot& root, std::ostream& out)
{
    std::optional<device::ProcessIdentity> holder;
    // The lock can be held without its holder being known, hence the last branch, which reports
    // running services without a process number.
    if (!device::InstanceLock::IsHeld(root, kServicesName, &holder)) {
        out << "Device services: not running (start them with jexto-device run)\n";
    } else if (holder) {
        out << "Device services: running (process " << holder->pid << ")\n";
    } else {
        out << "Device services: running\n";
    }
}

} // namespace

std::string FormatWaveVolume(uint32_t volume)
{
    const auto percent = [](uint32_t channel) {
        // Adding 0x7FFF, just under half of the divisor 0xFFFF, rounds to the nearest percent. For
        // 0x4000 that is (1638400 + 32767) / 65535 = 25. The largest channel gives 6586267 before
        // the division, which fits in 32 bits.
        return std::to_string((channel * 100 + 0x7FFF) / 0xFFFF);
    };
    return "left " + percent(volume >> 16) + "%, right " + percent(volume & 0xFFFF) + "%";
}

std::string FormatUtc(std::chrono::sys_seconds when)
{
    const std::time_t seconds = when.time_since_epoch().count();
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    // A date with a four-digit year takes 23 characters and the closing null, so 32 leave some
    // room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &fields);
    return text;
}

bool PrintStatus(const device::DeviceRoot& root, std::span<const SystemValue> systemValues,
                 std::ostream& out, std::ostream& errors)
{
    // Reading the state would lay out a device's files where there is none.
    if (!root.HoldsDevice()) {
        errors << "jexto-device: there is no device in " << root.HostFolder().string()
               << "; lay one out there with jexto-device install, or name the device's folder with "
                  "--root\n";
        return false;
    }
    out << "Device root: " << root.HostFolder().string() << "\n";
    PrintServices(root, out);
    PrintRegistry(root, systemValues, out);

    device::SystemError error;
    auto starts = device::TimedStarts::Open(root, &error);
    auto state = device::DeviceState::Open(root, &error);
    auto windows = device::WindowStation::Open(root, &error);
    if (!starts || !state || !windows) {
        errors << "jexto-device: cannot read the device's state: " << error.text << "\n";
        return false;
    }
    out << "Timed starts:\n";
    const std::vector<device::TimedStart> pending = starts->List();
    for (const device::TimedStart& start : pending) {
        out << "  " << FormatUtc(start.when) << "  " << ToUtf8(start.program) << "\n";
    }
    if (pending.empty()) {
        out << "  (none)\n";
    }
    const auto display = state->GetDisplayPower();
    const auto panel = state->GetInputPanel();
    const auto volume = state->GetWaveVolume();
    out << "Display: "
        << (!display                               ? "(unreadable)"
            : *display == device::DisplayPower::On ? "on"
                                                   : "off")
        << "\n";
    out << "Input panel: "
        << (!panel                             ? "(unreadable)"
            : *panel == device::InputPanel::Up ? "up"
                                               : "down")
        << "\n";
    out << "Wave volume: " << (volume ? FormatWaveVolume(*volume) : "(unreadable)") << "\n";
    out << "Top-level windows, front first:\n";
    const std::vector<device::TopLevelWindow> list = windows->ListWindows();
    for (const device::TopLevelWindow& window : list) {
        out << "  \"" << ToUtf8(window.title) << "\"  process " << window.owner.pid << "\n";
    }
    if (list.empty()) {
        out << "  (none)\n";
    }
    return true;
}

} // namespace devicetool
