/*
 * Keeps the alarm sounds and the reported registry values as constant tables and hands each out as
 * a span. The spans view static storage, so a caller may hold them for the whole run without
 * copying a row.
 */
#include "platform/devicetool/Package.h"

#include "platform/device/SoundPlayer.h"

namespace devicetool {
namespace {

// 880 Hz for 180 ms, 60 ms of silence, then 660 Hz for 260 ms: half a second in all.
constexpr ToneSegment kDefaultTones[] = {{880, 180}, {0, 60}, {660, 260}};
constexpr ToneSegment kChimeTones[] = {{1320, 120}, {990, 120}, {660, 300}};
constexpr ToneSegment kAlertTones[] = {{440, 100}, {0, 80}, {440, 100}, {0, 80}, {440, 100}};

constexpr PackageSound kSounds[] = {
    {device::kDefaultSoundPath, kDefaultTones},
    {u"\\Windows\\Chime.wav", kChimeTones},
    {u"\\Windows\\Alert.wav", kAlertTones},
};

// A row is identified by hive, key and name together: InstallDir is listed once for the current
// user and once for the local machine.
constexpr SystemValue kSystemValues[] = {
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"InstallDir"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"AppName"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"NoteFileName"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"NotifierAppName"},
    {device::RegistryHive::CurrentUser, kFilePathsKey, u"TempNoteWavFileName"},
    {device::RegistryHive::LocalMachine, kInstallKey, u"InstallDir"},
    {device::RegistryHive::CurrentUser, kTodayKey, u"NextAlarmTime"},
    {device::RegistryHive::CurrentUser, kTodayKey, u"NextAlarmId"},
    {device::RegistryHive::CurrentUser, kShellKey, u"HasKeyboard"},
};

} // namespace

std::span<const PackageSound> PackageSounds()
{
    return kSounds;
}

std::span<const SystemValue> SystemValues()
{
    return kSystemValues;
}

} // namespace devicetool
