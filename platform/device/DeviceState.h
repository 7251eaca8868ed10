#pragma once
// The device's switches that every process sees alike: the display's power, the input panel, the
// screen's profile and the wave volume of sound device 0. They live in the device root, so a value
// one program sets is what the next program reads. A device that never set them has its display on,
// its input panel down (this machine has a keyboard) and full volume. A change of the input panel or
// the screen is announced to every top-level window of the device.

#include "platform/device/DeviceRoot.h"
#include "platform/device/ScreenProfile.h"
#include "platform/device/SystemError.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace device {

class SqliteDatabase;

enum class DisplayPower { Off = 0, On = 1 };
enum class InputPanel { Down = 0, Up = 1 };

// Wave volume: the left channel in the high 16 bits, the right channel in the low 16 bits.
inline constexpr uint32_t kFullWaveVolume = 0xFFFFFFFF;

class DeviceState {
public:
    static std::unique_ptr<DeviceState> Open(const DeviceRoot& root, SystemError* error = nullptr);
    ~DeviceState();
    DeviceState(const DeviceState&) = delete;
    DeviceState& operator=(const DeviceState&) = delete;

    // Each getter gives nullopt only when the state cannot be read.
    std::optional<DisplayPower> GetDisplayPower();
    bool SetDisplayPower(DisplayPower power);
    std::optional<InputPanel> GetInputPanel();
    // Setting the state the panel is in already changes nothing and announces nothing.
    bool SetInputPanel(InputPanel panel);
    // The screen the device was set to; none when it never was (the programs then take their own
    // default) or the state cannot be read.
    std::optional<ScreenProfile> GetScreenProfile();
    bool SetScreenProfile(const ScreenProfile& screen);
    std::optional<uint32_t> GetWaveVolume();
    bool SetWaveVolume(uint32_t volume);

private:
    DeviceState(const DeviceRoot& root, std::unique_ptr<SqliteDatabase> db);
    std::optional<int64_t> Read(const char* name, int64_t fallback);
    bool Write(const char* name, int64_t value);
    DeviceRoot m_root;
    std::unique_ptr<SqliteDatabase> m_db;
};

} // namespace device
