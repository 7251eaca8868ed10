#include "platform/device/SoundPlayer.h"

#include "platform/device/DeviceState.h"
#include "platform/device/FileWrite.h"
#include "platform/device/WaveFile.h"

#include <SDL.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace device {

namespace {

// Every sound is converted to this one format, so the mixing knows its two channels.
constexpr int kRate = 22050;
constexpr int kChannels = 2;
// Signed 16 bits in the machine's own byte order, so Fill can write the stream as int16_t.
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;

struct Output {
    SDL_AudioDeviceID id = 0;
    bool silent = false; // SDL's silent driver, started by hand
};

// The sound library's ALSA driver prints every failed probe of a missing card on stderr; the device
// says once that it has no sound output instead. The handler is set in the one ALSA library the
// process loads, when there is one.
void QuietAlsa(const char*, int, const char*, int, const char*, ...)
{
}
void SilenceAlsaErrors()
{
    // Once a process: the library stays loaded, as the sound library keeps it.
    static const bool silenced = [] {
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        auto set =
            alsa ? reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
        return set && set(&QuietAlsa) == 0;
    }();
    (void)silenced;
}

// The audio subsystem and one open output, the default driver's when it opens, else the silent one.
Output OpenOutput(SDL_AudioCallback callback, void* user)
{
    SilenceAlsaErrors();
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = kFormat;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = callback;
    wanted.userdata = user;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0))
            return {id, false};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No sound card: play nothing, and say so once.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
        std::fputs("device: there is no sound output on this machine; sounds play silently\n",
                   stderr);
    }
    if (SDL_AudioInit("dummy") != 0)
        return {};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!id)
        SDL_AudioQuit();
    return {id, true};
}

// Writes the bytes whole to a new side file beside target and moves it into target's place; on
// any failure the side file goes and target stays as it was.
SystemError ReplaceFileWhole(const std::filesystem::path& target, const std::vector<uint8_t>& bytes)
{
    std::string side = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(side.data());
    if (fd < 0)
        return ErrorFromErrno(errno);
    int error = 0;
    if (fchmod(fd, 0644) != 0)
        error = errno;
    if (!error)
        error = WriteWhole(fd, bytes);
    if (!error && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error && std::rename(side.c_str(), target.c_str()) != 0)
        error = errno;
    if (error) {
        unlink(side.c_str());
        return ErrorFromErrno(error);
    }
    return {};
}

} // namespace

int16_t ScaleSample(int16_t sample, uint16_t channelVolume)
{
    // The product fits 32 bits even at the extreme: -32768 * 65535 is -2147450880. Division
    // truncates toward zero, so -20000 at 0x8000 gives -10000.
    return static_cast<int16_t>(static_cast<int32_t>(sample) * channelVolume / 0xFFFF);
}

struct SoundPlayer::Impl {
    explicit Impl(DeviceRoot r) : root(std::move(r)), state(DeviceState::Open(root)) {}

    static void Fill(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<Impl*>(user);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const size_t count = static_cast<size_t>(length) / sizeof(int16_t);
        // Read once, so a whole buffer plays at one volume and both channels come from the same
        // setting.
        const uint32_t v = self->volume.load();
        const uint16_t left = static_cast<uint16_t>(v >> 16);
        const uint16_t right = static_cast<uint16_t>(v & 0xFFFF);
        std::function<void()> ended;
        for (size_t i = 0; i < count; ++i) {
            if (self->playing && self->position >= self->samples.size()) {
                // An empty sound ends even when looping, since there is no sample to return to.
                if (self->mode == PlayMode::Loop && !self->samples.empty()) {
                    self->position = 0;
                } else {
                    self->playing = false;
                    // Moved out and cleared so that it can run only once; it is called after the
                    // loop, when the buffer is complete.
                    ended = std::move(self->ended);
                    self->ended = nullptr;
                }
            }
            if (!self->playing) {
                out[i] = 0;
                continue;
            }
            // Samples come in left, right pairs.
            out[i] =
                ScaleSample(self->samples[self->position], self->position % 2 == 0 ? left : right);
            ++self->position;
        }
        if (ended)
            ended();
    }

    static void Hear(void* user, Uint8* stream, int length)
    {
        auto* self = static_cast<Impl*>(user);
        const size_t longest = static_cast<size_t>(kRecordingRate) * kMaxRecordingSeconds;
        size_t count = static_cast<size_t>(length) / sizeof(int16_t);
        if (count >= longest - self->recorded.size()) {
            count = longest - self->recorded.size();
            self->recordingFull = true;
        }
        const auto* in = reinterpret_cast<const int16_t*>(stream);
        self->recorded.insert(self->recorded.end(), in, in + count);
    }

    // The output, opened once: it starts the audio driver that recording uses too.
    void EnsureOutput()
    {
        if (triedOutput)
            return;
        triedOutput = true;
        const Output opened = OpenOutput(&Impl::Fill, this);
        output = opened.id;
        silentDriver = opened.silent;
    }

    SystemError OpenMicrophone(SDL_AudioDeviceID& id)
    {
        EnsureOutput();
        if (!output || silentDriver)
            return MakeError(ENODEV, "The device has no sound card to record with.");
        SDL_AudioSpec wanted{};
        wanted.freq = kRecordingRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        wanted.callback = &Impl::Hear;
        wanted.userdata = this;
        id = SDL_OpenAudioDevice(nullptr, 1, &wanted, nullptr, 0);
        if (!id)
            return MakeError(ENODEV, std::string("The device's microphone cannot be opened: ") +
                                         SDL_GetError());
        return {};
    }

    void CloseMicrophone()
    {
        // Closing waits for the device's thread, so nothing is heard afterwards.
        if (microphone)
            SDL_CloseAudioDevice(microphone);
        microphone = 0;
        recordingOpen = false;
    }

    // Declared before state, whose initializer reads it.
    DeviceRoot root;
    std::unique_ptr<DeviceState> state;
    SDL_AudioDeviceID output = 0;
    bool silentDriver = false;
    // Set by the first attempt whether or not it succeeds, so a failed open is not repeated on
    // every Play.
    bool triedOutput = false;
    std::atomic<uint32_t> volume{kFullWaveVolume};
    // Guarded by the output's lock once it is open.
    std::vector<int16_t> samples;
    size_t position = 0;
    PlayMode mode = PlayMode::Once;
    bool playing = false;
    std::function<void()> ended;

    SDL_AudioDeviceID microphone = 0;
    std::filesystem::path recordingTarget;
    bool recordingOpen = false;
    std::atomic<bool> recordingFull{false};
    // Filled by the microphone's thread while it is open; read once it is closed.
    std::vector<int16_t> recorded;
};

SoundPlayer::SoundPlayer(DeviceRoot root) : m_impl(std::make_unique<Impl>(std::move(root)))
{
}

SoundPlayer::~SoundPlayer()
{
    m_impl->CloseMicrophone();
    if (m_impl->output) {
        SDL_CloseAudioDevice(m_impl->output);
        if (m_impl->silentDriver)
            SDL_AudioQuit();
        else
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

SystemError SoundPlayer::Play(std::u16string_view devicePath, PlayMode mode,
                              std::function<void()> ended)
{
    const std::optional<std::filesystem::path> host = m_impl->root.ToHostPath(devicePath);
    if (!host)
        return MakeError(EINVAL, "The sound's path lies outside the device.");
    std::error_code missing;
    if (!std::filesystem::is_regular_file(*host, missing))
        return ErrorFromErrno(ENOENT);

    SDL_AudioSpec loaded{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(host->c_str(), &loaded, &data, &length))
        return MakeError(EILSEQ,
                         std::string("The sound file is not a wave file that can be played: ") +
                             SDL_GetError());
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, loaded.format, loaded.channels, loaded.freq, kFormat, kChannels,
                          kRate) < 0) {
        SDL_FreeWAV(data);
        return MakeError(EILSEQ, std::string("The sound file's format cannot be played: ") +
                                     SDL_GetError());
    }
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(convert.len_mult));
    std::memcpy(bytes.data(), data, length);
    SDL_FreeWAV(data);
    convert.buf = bytes.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0)
        return MakeError(EILSEQ,
                         std::string("The sound file cannot be converted: ") + SDL_GetError());
    const size_t converted = convert.needed ? static_cast<size_t>(convert.len_cvt) : length;
    std::vector<int16_t> samples(converted / sizeof(int16_t) / kChannels * kChannels);
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));

    m_impl->EnsureOutput();
    if (!m_impl->output)
        return {};
    if (std::optional<uint32_t> volume = GetWaveVolume())
        m_impl->volume = *volume;
    SDL_LockAudioDevice(m_impl->output);
    m_impl->samples = std::move(samples);
    m_impl->position = 0;
    m_impl->mode = mode;
    m_impl->playing = true;
    m_impl->ended = std::move(ended);
    SDL_UnlockAudioDevice(m_impl->output);
    SDL_PauseAudioDevice(m_impl->output, 0);
    return {};
}

SystemError SoundPlayer::PlayOrDefault(std::u16string_view devicePath, PlayMode mode,
                                       std::function<void()> ended)
{
    if (!Play(devicePath, mode, ended))
        return {};
    return Play(kDefaultSoundPath, mode, std::move(ended));
}

void SoundPlayer::Stop()
{
    if (!m_impl->output)
        return;
    SDL_LockAudioDevice(m_impl->output);
    m_impl->playing = false;
    // Dropping the callback keeps a stopped sound from reporting an end.
    m_impl->ended = nullptr;
    SDL_UnlockAudioDevice(m_impl->output);
}

bool SoundPlayer::IsPlaying() const
{
    if (!m_impl->output)
        return false;
    SDL_LockAudioDevice(m_impl->output);
    const bool playing = m_impl->playing;
    SDL_UnlockAudioDevice(m_impl->output);
    return playing;
}

std::optional<uint32_t> SoundPlayer::GetWaveVolume()
{
    if (!m_impl->state)
        return std::nullopt;
    return m_impl->state->GetWaveVolume();
}

bool SoundPlayer::SetWaveVolume(uint32_t volume)
{
    if (!m_impl->state || !m_impl->state->SetWaveVolume(volume))
        return false;
    // Updated only after the device state took the value, so the player never runs ahead of the
    // stored setting.
    m_impl->volume = volume;
    return true;
}

// ---- Recording ----

SystemError SoundPlayer::CheckMicrophone()
{
    if (m_impl->microphone)
        return {};
    SDL_AudioDeviceID id = 0;
    if (SystemError error = m_impl->OpenMicrophone(id))
        return error;
    SDL_CloseAudioDevice(id);
    return {};
}

SystemError SoundPlayer::StartRecording(std::u16string_view devicePath)
{
    CancelRecording();
    const std::optional<std::filesystem::path> host = m_impl->root.ToHostPath(devicePath);
    if (!host)
        return MakeError(EINVAL, "The recording's path lies outside the device.");
    SDL_AudioDeviceID id = 0;
    if (SystemError error = m_impl->OpenMicrophone(id))
        return error;
    m_impl->microphone = id;
    m_impl->recorded.clear();
    m_impl->recorded.reserve(static_cast<size_t>(kRecordingRate) * 10);
    m_impl->recordingFull = false;
    m_impl->recordingTarget = *host;
    m_impl->recordingOpen = true;
    SDL_PauseAudioDevice(id, 0);
    return {};
}

SystemError SoundPlayer::StopRecording()
{
    if (!m_impl->recordingOpen)
        return MakeError(EINVAL, "No recording is being made.");
    m_impl->CloseMicrophone();
    std::vector<int16_t> samples = std::move(m_impl->recorded);
    m_impl->recorded = {};
    return ReplaceFileWhole(m_impl->recordingTarget, MonoWaveBytes(samples, kRecordingRate));
}

void SoundPlayer::CancelRecording()
{
    m_impl->CloseMicrophone();
    m_impl->recorded = {};
}

bool SoundPlayer::IsRecording() const
{
    return m_impl->recordingOpen && !m_impl->recordingFull;
}

bool SoundPlayer::HasRecordingOpen() const
{
    return m_impl->recordingOpen;
}

} // namespace device
