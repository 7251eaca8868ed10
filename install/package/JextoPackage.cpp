/*
 * Describes the package purely as constant data: small tables of files, registry rows, folders,
 * shortcuts and sounds, gathered in kPackage and handed out by JextoPackage. No code here acts on
 * a device; the receiver of the package reads the tables. Most key and value names are shared
 * constants, so the tables and the setup library use one spelling.
 */
#include "install/package/JextoPackage.h"

#include "Shared/ProgramContract.h"
#include "install/setup/JextoSetup.h"
#include "platform/device/NewMenu.h"
#include "platform/device/SoundPlayer.h"

namespace {

using device::RegistryHive;
using devicetool::PackageFile;
using devicetool::PackageKey;
using devicetool::PackageShortcut;
using devicetool::PackageSound;
using devicetool::PackageValue;
using devicetool::SystemValue;
using devicetool::ToneSegment;

// The paths below spell this folder out in full, so moving the package means changing each of them
// together with this constant.
constexpr char16_t kInstallFolder[] = u"\\Program Files\\Jexto";
constexpr char16_t kSetupLibrary[] = u"\\Program Files\\Jexto\\JextoSetup.dll";
constexpr char16_t kNewItemLibrary[] = u"\\Program Files\\Jexto\\JextoNewItem.dll";
constexpr char16_t kTodayLibrary[] = u"\\Program Files\\Jexto\\JextoToday.dll";
constexpr char16_t kTovikProgram[] = u"\\Program Files\\Jexto\\Tovik.exe";

// Each row pairs a file's name in the build folder with its path on the device. The package's test
// takes the row at index 1 as the notifier and finds the platform libraries by their "lib" prefix,
// so both must hold when rows are added.
constexpr PackageFile kFiles[] = {
    {"Tovik", kTovikProgram},
    {"JextoNotifier", u"\\Program Files\\Jexto\\JextoNotifier.exe"},
    {"Jexto", u"\\Program Files\\Jexto\\Jexto.exe"},
    {"JextoNewItem.dll", kNewItemLibrary},
    {"JextoToday.dll", kTodayLibrary},
    {"JextoSetup.dll", kSetupLibrary},
    // The platform's shared libraries, which the programs and plug-ins find beside themselves.
    {"libplatform_device.so", u"\\Program Files\\Jexto\\libplatform_device.so"},
    {"libplatform_gdi.so", u"\\Program Files\\Jexto\\libplatform_gdi.so"},
    {"libplatform_imaging.so", u"\\Program Files\\Jexto\\libplatform_imaging.so"},
    {"libplatform_messagebox_wx.so", u"\\Program Files\\Jexto\\libplatform_messagebox_wx.so"},
    {"libplatform_sound.so", u"\\Program Files\\Jexto\\libplatform_sound.so"},
    {"libplatform_ui.so", u"\\Program Files\\Jexto\\libplatform_ui.so"},
};

constexpr const char16_t* kComServers[] = {kNewItemLibrary};

// These are shared places of the system, not keys of Jexto alone, and none of them is listed in
// kOwnedKeys.
constexpr PackageKey kRegistrationParents[] = {
    {RegistryHive::LocalMachine, device::kNewMenuExtensionsKey},
    {RegistryHive::LocalMachine, u"Software\\Microsoft\\Shell\\Extensions"},
    {RegistryHive::ClassesRoot, u"CLSID"},
};

// A row holds either a string or, with nullptr in its place, a number. kInstallDirValue occurs
// twice with different meanings: under kFilePathsKey it is Jexto's own folder, which
// Uninstall_Init reads back, and under kInstallKey it is the parent, "\Program Files".
constexpr PackageValue kValues[] = {
    {RegistryHive::CurrentUser, kFilePathsKey, kInstallDirValue, kInstallFolder},
    {RegistryHive::CurrentUser, kFilePathsKey, kAppNameValue, u"Jexto.exe"},
    {RegistryHive::CurrentUser, kFilePathsKey, kNoteFileNameValue, u"Notes.jxn"},
    {RegistryHive::CurrentUser, kFilePathsKey, kNotifierAppNameValue, u"JextoNotifier.exe"},
    {RegistryHive::CurrentUser, kFilePathsKey, kTempNoteWavFileNameValue, u"TempNote.wav"},
    {RegistryHive::LocalMachine, kInstallKey, kInstallDirValue, u"\\Program Files"},
    {RegistryHive::LocalMachine, kTodayItemKey, u"DLL", kTodayLibrary},
    {RegistryHive::LocalMachine, kTodayItemKey, u"Enabled", nullptr, 1},
    // This machine has a keyboard, so the input panel is not raised for typing.
    {RegistryHive::CurrentUser, kShellKey, u"HasKeyboard", nullptr, 1},
};

// No row of kValues lies in kTodayKey, so it is listed here to exist right after an install,
// before any alarm value is in it.
constexpr PackageKey kKeys[] = {
    {RegistryHive::CurrentUser, kTodayKey},
};

// kShellKey is left out although kValues writes HasKeyboard there: the shell's other settings
// share that key and must outlive an uninstall.
constexpr PackageKey kOwnedKeys[] = {
    {RegistryHive::CurrentUser, kProfileKey},
    {RegistryHive::LocalMachine, kInstallKey},
    {RegistryHive::LocalMachine, kTodayItemKey},
};

// AddScreenGrabToTaskSwitch writes the same kTovikShortcut into the task-switch list, so the entry
// there points at this shortcut.
constexpr PackageShortcut kShortcuts[] = {
    {kTovikShortcut, kTovikProgram},
};

constexpr const char16_t* kFolders[] = {u"\\Windows\\Temp"};

constexpr ToneSegment kDefaultTones[] = {{880, 180}, {0, 60}, {660, 260}};
constexpr ToneSegment kChimeTones[] = {{1320, 120}, {990, 120}, {660, 300}};
constexpr ToneSegment kAlertTones[] = {{440, 100}, {0, 80}, {440, 100}, {0, 80}, {440, 100}};

constexpr PackageSound kSounds[] = {
    {device::kDefaultSoundPath, kDefaultTones},
    {u"\\Windows\\Chime.wav", kChimeTones},
    {u"\\Windows\\Alert.wav", kAlertTones},
};

// The registry values the system reads, for the device's status.
constexpr SystemValue kSystemValues[] = {
    {RegistryHive::CurrentUser, kFilePathsKey, kInstallDirValue},
    {RegistryHive::CurrentUser, kFilePathsKey, kAppNameValue},
    {RegistryHive::CurrentUser, kFilePathsKey, kNoteFileNameValue},
    {RegistryHive::CurrentUser, kFilePathsKey, kNotifierAppNameValue},
    {RegistryHive::CurrentUser, kFilePathsKey, kTempNoteWavFileNameValue},
    {RegistryHive::LocalMachine, kInstallKey, kInstallDirValue},
    {RegistryHive::CurrentUser, kTodayKey, kNextAlarmTimeValue},
    {RegistryHive::CurrentUser, kTodayKey, kNextAlarmIdValue},
    {RegistryHive::CurrentUser, kShellKey, u"HasKeyboard"},
};

// Designated initializers must follow the order in which the struct declares its members. The
// setup library is named here as well as in kFiles, so both its built name and its device path
// have to agree with that row.
constexpr devicetool::Package kPackage{
    .files = kFiles,
    .setupBuilt = "JextoSetup.dll",
    .setupLibrary = kSetupLibrary,
    .installFolder = kInstallFolder,
    .comServers = kComServers,
    .registrationParents = kRegistrationParents,
    .values = kValues,
    .keys = kKeys,
    .ownedKeys = kOwnedKeys,
    .shortcuts = kShortcuts,
    .folders = kFolders,
    .sounds = kSounds,
    .systemValues = kSystemValues,
};

} // namespace

const devicetool::Package& JextoPackage()
{
    return kPackage;
}
