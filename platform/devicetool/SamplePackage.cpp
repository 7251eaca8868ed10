/*
 * Assembles one compile-time Package from file-local tables and returns a reference to it. Package
 * holds only pointers and spans, so the tables are namespace-scope constants that last as long as
 * the program.
 */
#include "platform/devicetool/SamplePackage.h"

namespace devicetool {
namespace {

using device::RegistryHive;

// Each path is written once and shared: kProgram is both a file row and the shortcut's target,
// kServer a file row and a server to register, kSetup a file row and the setup library.
constexpr char16_t kProgram[] = u"\\Program Files\\Sample\\Sample.exe";
constexpr char16_t kServer[] = u"\\Program Files\\Sample\\SampleServer.dll";
constexpr char16_t kSetup[] = u"\\Program Files\\Sample\\SampleSetup.dll";
constexpr char16_t kKey[] = u"Software\\Sample";

constexpr PackageFile kFiles[] = {
    {"sample-program", kProgram},
    {"sample-server.dll", kServer},
    {"sample-setup.dll", kSetup},
};
constexpr const char16_t* kComServers[] = {kServer};
constexpr PackageKey kRegistrationParents[] = {{RegistryHive::LocalMachine, u"Software\\Samples"}};
// Name carries text; Count passes nullptr as its text, so its number 1 is the value.
constexpr PackageValue kValues[] = {
    {RegistryHive::CurrentUser, kKey, u"Name", u"Sample"},
    {RegistryHive::CurrentUser, kKey, u"Count", nullptr, 1},
};
// This key lies under kKey, which kOwnedKeys lists too.
constexpr PackageKey kKeys[] = {{RegistryHive::CurrentUser, u"Software\\Sample\\State"}};
constexpr PackageKey kOwnedKeys[] = {{RegistryHive::CurrentUser, kKey}};
constexpr PackageShortcut kShortcuts[] = {
    {u"\\Windows\\Start Menu\\Programs\\Sample.lnk", kProgram}};
constexpr const char16_t* kFolders[] = {u"\\Windows\\Temp"};
constexpr ToneSegment kTones[] = {{440, 50}};
constexpr PackageSound kSounds[] = {{u"\\Windows\\Sample.wav", kTones}};
constexpr SystemValue kSystemValues[] = {{RegistryHive::CurrentUser, kKey, u"Name"}};

constexpr Package kPackage{
    .files = kFiles,
    .setupBuilt = "sample-setup.dll",
    .setupLibrary = kSetup,
    .installFolder = u"\\Program Files\\Sample",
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

const Package& SamplePackage()
{
    return kPackage;
}

} // namespace devicetool
