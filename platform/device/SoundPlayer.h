#pragma once
// The device's sound: one wave file at a time, played once or looping, with the device's wave volume
// applied to its samples, and recordings from its microphone into wave files, over SDL's audio.
// Where no sound card can be opened the player plays into SDL's silent driver, so a program behaves
// alike with or without one; recording then is refused with a reason. One player per process; the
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

// The sound the device plays for a sound file it cannot play.
inline constexpr char16_t kDefaultSoundPath[] = u"\\Windows\\Default.wav";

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
    // The same, but a file that cannot be played gives the device's default sound in its place, as
    // the device's own player does; the reason is the default sound's when that fails too.
    SystemError PlayOrDefault(std::u16string_view devicePath, PlayMode mode,
                              std::function<void()> ended = {});
    void Stop();
    bool IsPlaying() const;

    // The device's wave volume, shared by every process of the device: the left channel in the
    // high 16 bits, the right channel in the low 16 bits. Each play starts at the volume the device
    // has then; a change made here also reaches the sound that plays.
    std::optional<uint32_t> GetWaveVolume();
    bool SetWaveVolume(uint32_t volume);

    // ---- Recording ----
    // Recordings are 16-bit mono at kRecordingRate samples a second; a microphone of another kind
    // is converted to it.
    static constexpr int kRecordingRate = 22050;
    // The longest recording kept; the microphone stops being heard there.
    static constexpr int kMaxRecordingSeconds = 300;

    // Whether the device's microphone opens now; the reason when it does not.
    SystemError CheckMicrophone();
    // Starts hearing the microphone for a recording that StopRecording writes to the device's file.
    // The file is not touched until then. A recording that runs is discarded first.
    SystemError StartRecording(std::u16string_view devicePath);
    // Ends the recording and writes it whole to a side file in the same folder, which then takes
    // the file's place: a recording that cannot be written in full leaves the file as it was and
    // no side file behind.
    SystemError StopRecording();
    // Ends the recording and keeps nothing of it.
    void CancelRecording();
    // The microphone is being heard (a recording started and has not reached its longest).
    bool IsRecording() const;
    // A recording was started and not yet stopped or cancelled.
    bool HasRecordingOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// One 16-bit sample at a channel volume: 0xFFFF keeps it, 0 silences it.
int16_t ScaleSample(int16_t sample, uint16_t channelVolume);

} // namespace device
