#pragma once
// The device's sound: one wave file at a time, played once or looping, with the device's wave volume
// applied to its samples, over SDL's audio. Where no sound card can be opened the player plays into
// SDL's silent driver, so a program behaves alike with or without one. One player per process; the
// end of a one-time play is told to whoever asked through the callback it gave.

#include "platform/device/DeviceRoot.h"
#include "platform/device/SystemError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace device {

enum class PlayMode { Once, Loop };

class SoundPlayer {
public:
    explicit SoundPlayer(DeviceRoot root);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Plays the device's wave file from its start in place of what plays now. A file that cannot be
    // read or decoded gives the reason and leaves whatever plays alone. `ended` runs once, on the
    // player's own thread, when a one-time play reached its end (not after Stop or a replacing
    // Play); it must only hand the news over (post a message) and never call the player.
    SystemError Play(std::u16string_view devicePath, PlayMode mode,
                     std::function<void()> ended = {});
    void Stop();
    bool IsPlaying() const;

    // The device's wave volume, shared by every process of the device: the left channel in the
    // high 16 bits, the right channel in the low 16 bits. Each play starts at the volume the device
    // has then; a change made here also reaches the sound that plays.
    std::optional<uint32_t> GetWaveVolume();
    bool SetWaveVolume(uint32_t volume);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// One 16-bit sample at a channel volume: 0xFFFF keeps it, 0 silences it.
int16_t ScaleSample(int16_t sample, uint16_t channelVolume);

} // namespace device
