// From an alarm's timed start falling due to its sound starting (the alarm volume put on the device
// just before the wave plays), on a device laid out by jexto-device with its services running: with
// Jexto not running, running in front, and running behind another window. Runs the real programs,
// so it needs a display: tools/with-xvfb build/main/bench/alarm_wake_bench
#include "bench/BenchStatistics.h"

#include "platform/device/DeviceRoot.h"
#include "platform/device/DeviceState.h"
#include "platform/device/InstanceLock.h"
#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TimedStart.h"
#include "platform/device/WindowStation.h"

#include <benchmark/benchmark.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The two volumes must differ, since the volume is the only sign the benchmark has that the alarm
// sounds. kAlarmVolume has to be exactly what is put on the device for the alarm.
constexpr uint32_t kUserVolume = 0x12345678;
constexpr uint32_t kAlarmVolume = 0x88888888;
constexpr char16_t kNotifier[] = u"\\Program Files\\Jexto\\JextoNotifier.exe";

enum class Running { No, InFront, Behind };

// A complete device in a temporary folder, with its services running for the life of the object.
// The order of the members matters: m_root is built from m_folder, and destruction in reverse
// closes the station and state before the services object and removes the folder's owner last.
class Device {
public:
    Device() : m_root(m_folder.Path() / "device")
    {
        const auto install =
            testsupport::RunProgram(JEXTO_DEVICE_TOOL, {"--root", m_root.HostFolder().string(),
                                                        "install", "--from", JEXTO_PROGRAM_FOLDER});
        if (install.exitCode != 0)
            throw std::runtime_error("cannot lay out the device: " + install.errors);
        // Passed to the services and to Jexto alike, so both work on the same device. SDL's dummy
        // driver lets the sound play without audio hardware.
        m_environment = {{"JEXTO_DEVICE_ROOT", m_root.HostFolder().string()},
                         {"JEXTO_MESSAGE_LOG", (m_folder.Path() / "messages.log").string()},
                         {"SDL_AUDIODRIVER", "dummy"}};
        // The notes and settings are written and the file closed before the services start, so
        // nothing else is using it yet.
        NoteList list(NoteFile());
        for (int i = 0; i < 3; ++i) {
            uint16_t index = 0xFFFF;
            list.CreateNote(index);
        }
        NoteSettings& settings = list.LoadSettings();
        settings.SetAlarmSoundName(u"Chime");
        // One second of play and no repeats let each alarm end by itself, which the loop in
        // DueToSound waits for before it sets the next.
        settings.PlayTime = 1;
        settings.RepeatCount = 0;
        settings.AlarmVolume = 8;
        settings.VoiceAsAlarm = 0;
        list.SaveSettingsAndClose();
        m_services = std::make_unique<testsupport::BackgroundProgram>(
            JEXTO_DEVICE_TOOL,
            std::vector<std::string>{"--root", m_root.HostFolder().string(), "run"}, m_environment);
        // The first line of output is the sign that the services are up; an empty one counts as a
        // failed start.
        if (m_services->ReadLine().empty())
            throw std::runtime_error("the device services did not start");
        m_state = device::DeviceState::Open(m_root);
        m_station = device::WindowStation::Open(m_root);
    }
    // Jexto is stopped while the services still run, then the services themselves.
    ~Device()
    {
        StopJexto();
        m_services->Stop(SIGTERM);
    }

    std::string NoteFile() const
    {
        return m_root.ToHostPath(u"\\Program Files\\Jexto\\Notes.jxn")->string();
    }

    void StartJexto()
    {
        m_jexto = std::make_unique<testsupport::BackgroundProgram>(
            *m_root.ToHostPath(u"\\Program Files\\Jexto\\Jexto.exe"), std::vector<std::string>{},
            m_environment);
        if (!testsupport::WaitUntil([&] { return FrameUp(); }))
            throw std::runtime_error("Jexto did not come up");
        // Lets the work of starting up settle, so that it does not fall into the first
        // measurement.
        std::this_thread::sleep_for(500ms);
    }
    // Finds the process through the instance lock instead of m_jexto, because Jexto may be running
    // without StartJexto having been called, as in the NotRunning case. Does nothing if the lock
    // is not held.
    void StopJexto()
    {
        std::optional<device::ProcessIdentity> holder;
        if (device::InstanceLock::IsHeld(m_root, "Jexto", &holder) && holder) {
            kill(holder->pid, SIGTERM);
            testsupport::WaitUntil([&] { return !device::InstanceLock::IsHeld(m_root, "Jexto"); });
        }
        m_jexto.reset();
    }
    // A window counts only if it also has a channel. The covering window cannot be mistaken for
    // the frame, as its title does not contain the name.
    bool FrameUp()
    {
        for (const auto& window : m_station->ListWindows())
            if (window.title.find(u"Jexto") != std::u16string::npos && !window.channel.empty())
                return true;
        return false;
    }
    // A window of this process in front of Jexto's.
    void PutAWindowInFront()
    {
        // The first call creates the window; later calls raise the same one again, so windows do
        // not pile up over the iterations.
        if (!m_cover)
            m_cover = m_station->AddWindow(u"Another program");
        else
            m_station->BringToFront(*m_cover);
    }

    // Gives note n an alarm at the next whole second but one and registers the notifier for it.
    std::chrono::system_clock::time_point SetAlarm(uint16_t n)
    {
        // Leaves at least one second and less than two: at 10.3 s the alarm is due at 12 s.
        const auto due =
            std::chrono::ceil<std::chrono::seconds>(std::chrono::system_clock::now()) + 1s;
        const auto seconds = static_cast<uint32_t>(due.time_since_epoch().count());
        // The running program holds the file only inside its own operations.
        const bool written = testsupport::WaitUntil([&] {
            // Each try opens the list anew and closes it on leaving, so the file is free between
            // tries. The && chain stops at the first step that fails, and the whole try is then
            // repeated.
            NoteList list(NoteFile());
            auto note = list.LoadNote(n);
            return note && note->SetAlarmTime(seconds) && note->SetSnoozeTime(0) &&
                   note->SaveRecord();
        });
        // The start is registered only after the alarm is in the file, so the notifier finds it
        // there when it runs.
        auto starts = device::TimedStarts::Open(m_root);
        if (!written || !starts ||
            !starts->Register(kNotifier, std::chrono::sys_seconds(std::chrono::seconds(seconds))))
            throw std::runtime_error("cannot set the alarm");
        return due;
    }
    // Stays true until the user's volume is back. A new measurement begun before that would take
    // the old alarm for the new one.
    bool AlarmSounds() { return m_state->GetWaveVolume() == kAlarmVolume; }
    void UserVolume() { m_state->SetWaveVolume(kUserVolume); }

private:
    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root;
    testsupport::Environment m_environment;
    std::unique_ptr<testsupport::BackgroundProgram> m_services;
    std::unique_ptr<testsupport::BackgroundProgram> m_jexto;
    std::unique_ptr<device::DeviceState> m_state;
    std::unique_ptr<device::WindowStation> m_station;
    std::optional<device::WindowId> m_cover;
};

void DueToSound(benchmark::State& state, Running running)
{
    Device device;
    // Gives the device a volume other than the alarm's before the first measurement.
    device.UserVolume();
    if (running != Running::No)
        device.StartJexto();
    uint16_t note = 0;
    for (auto _ : state) {
        // Repeated in each iteration, because Jexto may have come to the front for the last alarm.
        if (running == Running::Behind)
            device.PutAWindowInFront();
        // Another note each time, never the one the alarm view may still show.
        note = static_cast<uint16_t>(note % 2 + 1);
        // The note number goes 1, 2, 1, 2 and so on, starting from 0.
        const auto due = device.SetAlarm(note);
        std::chrono::system_clock::time_point heard;
        const bool sounded = testsupport::WaitUntil(
            [&] {
                if (!device.AlarmSounds())
                    return false;
                // The time is taken inside the check, at the moment the volume is seen, so the
                // return from WaitUntil adds nothing. The 15 seconds also cover the one to two
                // seconds until the alarm is due.
                heard = std::chrono::system_clock::now();
                return true;
            },
            15s);
        if (!sounded)
            throw std::runtime_error("the alarm did not sound");
        // Only the span from due to heard is reported; setting the alarm and waiting for it to end
        // stay out of the result.
        state.SetIterationTime(std::chrono::duration<double>(heard - due).count());
        // The one-second play period ends and puts the user's volume back.
        testsupport::WaitUntil([&] { return !device.AlarmSounds(); }, 5s);
        // The alarm can leave Jexto running, so it is stopped here to let the next iteration start
        // without it again.
        if (running == Running::No)
            device.StopJexto();
    }
}

void NotRunning(benchmark::State& state)
{
    DueToSound(state, Running::No);
}
void RunningInFront(benchmark::State& state)
{
    DueToSound(state, Running::InFront);
}
void RunningBehind(benchmark::State& state)
{
    DueToSound(state, Running::Behind);
}

// UseManualTime makes the library use the value from SetIterationTime instead of the loop's own
// duration, which would include the wait for the alarm. The other two cases need it for the same
// reason.
BENCHMARK(NotRunning)
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 8); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RunningInFront)
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 8); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RunningBehind)
    ->Apply([](benchmark::internal::Benchmark* b) { PerRunStatistics(b, 8); })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
