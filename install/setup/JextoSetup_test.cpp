// The setup library as the package installer meets it: the real library loaded from the build and
// called through its four entry points on a temporary device.

#include "platform/device/DeviceRoot.h"
#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"
#include "platform/device/SettingChange.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"
#include "platform/testsupport/ListeningWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using device::RegistryHive;
using device::RegistryType;

// Spelled out again instead of taken from JextoSetup.h, so a changed constant in the library makes
// these tests fail.
constexpr char16_t kTaskSwitch[] = u"Software\\Microsoft\\Shell\\TaskSwitch";
constexpr char16_t kTovik[] = u"\\Windows\\Start Menu\\Programs\\Tovik.lnk";
constexpr char16_t kFilePaths[] = u"Software\\Quorvane\\Jexto\\FilePaths";

// One registry value to set up. A string with empty bytes is written from data; otherwise bytes
// are stored as they are, which allows numbers and strings with a chosen byte count.
struct TaskValue {
    std::u16string name;
    RegistryType type;
    std::u16string data; // for a string value; raw bytes below otherwise
    std::vector<uint8_t> bytes = {};
};

class SetupLibraryTest : public ::testing::Test {
protected:
    // The library finds its device through the environment, so the variable must be set before an
    // entry point is called. The fixture's own registry opens the same file, which lets the tests
    // prepare and inspect what the library sees.
    void SetUp() override
    {
        setenv("JEXTO_DEVICE_ROOT", m_folder.Path().c_str(), 1);
        m_registry = device::Registry::Open(m_root.RegistryFile());
        ASSERT_TRUE(m_registry);
        m_library = device::PluginLibrary::Load(JEXTO_SETUP);
        ASSERT_TRUE(m_library);
        m_installInit = m_library->Find<device::InstallInitEntry>(device::kSetupInstallInit);
        m_installExit = m_library->Find<device::InstallExitEntry>(device::kSetupInstallExit);
        m_uninstallInit = m_library->Find<device::UninstallInitEntry>(device::kSetupUninstallInit);
        m_uninstallExit = m_library->Find<device::UninstallExitEntry>(device::kSetupUninstallExit);
        // All four entries must be exported under the names the installer looks up, or no test
        // here runs.
        ASSERT_TRUE(m_installInit && m_installExit && m_uninstallInit && m_uninstallExit);
    }
    void TearDown() override { unsetenv("JEXTO_DEVICE_ROOT"); }

    void SetTaskValues(const std::vector<TaskValue>& values)
    {
        auto key = m_registry->CreateKey(RegistryHive::CurrentUser, kTaskSwitch);
        for (const TaskValue& value : values) {
            // An empty string still goes through SetString, so it is stored as a string value and
            // counts as a free entry.
            if (value.bytes.empty() &&
                (value.type == RegistryType::String || value.type == RegistryType::ExpandString)) {
                key->SetString(value.name, value.data, value.type);
            } else {
                key->SetValue(value.name, value.type, value.bytes);
            }
        }
    }

    // The string data of each value, in the list's order.
    std::vector<std::u16string> TaskStrings()
    {
        // The key must exist, since it is used without a test. A number is read as text too: the
        // four zero bytes of a DWORD 0 come out as an empty string.
        std::vector<std::u16string> strings;
        auto key = m_registry->OpenKey(RegistryHive::CurrentUser, kTaskSwitch);
        for (uint32_t i = 0;; ++i) {
            // These limits lie well above the library's 128 characters and 128 bytes, so entries
            // the library has to skip are still listed here.
            const auto value = key->EnumerateValue(i, 1024, 4096);
            if (value.status != device::RegistryStatus::Ok)
                break;
            strings.push_back(device::StringFromUtf16Bytes(value.data));
        }
        return strings;
    }

    // The five zeros are the counts of failed folders, files, registry keys, registry values and
    // shortcuts: a flawless install.
    int InstallExit() { return m_installExit(nullptr, u"\\Program Files\\Jexto", 0, 0, 0, 0, 0); }

    // For paths that are known to map onto the device; the result is dereferenced without a test.
    std::filesystem::path Host(std::u16string_view devicePath)
    {
        return *m_root.ToHostPath(devicePath);
    }

    // Order matters: m_root is built from m_folder's path, and members are destroyed in reverse,
    // so the library and the registry go before the folder that holds the registry file.
    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root{m_folder.Path()};
    std::unique_ptr<device::Registry> m_registry;
    std::unique_ptr<device::PluginLibrary> m_library;
    // These point into the loaded library and are valid only while m_library holds it.
    device::InstallInitEntry m_installInit = nullptr;
    device::InstallExitEntry m_installExit = nullptr;
    device::UninstallInitEntry m_uninstallInit = nullptr;
    device::UninstallExitEntry m_uninstallExit = nullptr;
};

// Runs each list through the install calls and compares the whole list afterwards, so a write to
// the wrong entry shows as well as a missing one.
TEST_F(SetupLibraryTest, InstallPutsTovikIntoTheLastFreeEntryUnlessListed)
{
    const std::u16string other = u"\\Windows\\Start Menu\\Programs\\Calendar.lnk";
    // 200 characters exceed the name limit of 128, so reading this entry reports MoreData and the
    // scan has to go on.
    const std::u16string longName(200, u'n');
    const std::u16string longData(100, u'd'); // 202 bytes: more than a value may hold
    // A string that ends in "Tovik.lnk" within its byte count, with more characters behind it.
    std::vector<uint8_t> cutShort = device::TerminatedUtf16Bytes(u"\\Tovik.lnkXYZ");
    // The text has 13 characters, 28 bytes with its terminator. Without the last 8 bytes, 20
    // remain: exactly the 10 characters of "\Tovik.lnk", with no terminator. The entry must
    // therefore count as already listed.
    cutShort.resize(cutShort.size() - 8);
    struct Case {
        const char* what;
        std::vector<TaskValue> values;
        std::vector<std::u16string> after;
    };
    // Each case gives the list before and the strings expected after. The scan covers indexes 0 to
    // 11, so in the case with 13 entries the empty one at index 12 stays empty. The DWORD case
    // expects an empty string because that is how TaskStrings shows a zero number; the number
    // itself must not be taken for a free entry.
    const std::vector<Case> cases = {
        {"already listed",
         {{u"0", RegistryType::String, kTovik}, {u"1", RegistryType::String, u""}},
         {kTovik, u""}},
        {"listed under another folder",
         {{u"0", RegistryType::ExpandString, u"\\Storage\\Tovik.lnk"},
          {u"1", RegistryType::String, u""}},
         {u"\\Storage\\Tovik.lnk", u""}},
        {"the later of two free entries",
         {{u"0", RegistryType::String, other},
          {u"1", RegistryType::String, u""},
          {u"2", RegistryType::String, u""}},
         {other, u"", kTovik}},
        {"no free entry",
         {{u"0", RegistryType::String, other}, {u"1", RegistryType::String, other}},
         {other, other}},
        {"a free number is no free entry",
         {{u"0", RegistryType::Dword, u"", device::DwordBytes(0)},
          {u"1", RegistryType::String, other}},
         {u"", other}},
        {"free entries past the twelfth are not looked at",
         {{u"0", RegistryType::String, other},
          {u"1", RegistryType::String, other},
          {u"2", RegistryType::String, other},
          {u"3", RegistryType::String, other},
          {u"4", RegistryType::String, other},
          {u"5", RegistryType::String, other},
          {u"6", RegistryType::String, other},
          {u"7", RegistryType::String, other},
          {u"8", RegistryType::String, other},
          {u"9", RegistryType::String, other},
          {u"10", RegistryType::String, other},
          {u"11", RegistryType::String, other},
          {u"12", RegistryType::String, u""}},
         {other, other, other, other, other, other, other, other, other, other, other, other, u""}},
        {"an over-long name does not end the scan",
         {{longName, RegistryType::String, other}, {u"1", RegistryType::String, u""}},
         {other, kTovik}},
        {"over-long data does not end the scan",
         {{u"0", RegistryType::String, longData}, {u"1", RegistryType::String, u""}},
         {longData, kTovik}},
        {"a value ends at its byte count",
         {{u"0", RegistryType::String, u"", cutShort}, {u"1", RegistryType::String, u""}},
         {u"\\Tovik.lnk", u""}},
    };
    for (const Case& c : cases) {
        // Without this, values of the case before would remain in the key and shift the list.
        m_registry->DeleteKey(RegistryHive::CurrentUser, kTaskSwitch);
        SetTaskValues(c.values);
        // Called in the installer's order, first Install_Init, then Install_Exit, although the
        // former changes nothing.
        EXPECT_EQ(m_installInit(nullptr, 1, 0, u"\\Program Files\\Jexto"), 0) << c.what;
        EXPECT_EQ(InstallExit(), 0) << c.what;
        EXPECT_EQ(TaskStrings(), c.after) << c.what;
    }
    const auto written =
        m_registry->OpenKey(RegistryHive::CurrentUser, kTaskSwitch)->QueryValue(u"1", 128);
    EXPECT_EQ(written.type, RegistryType::String);
}

// "\Windows\Start Menu\Programs\Tovik.lnk" has 38 characters; with the terminator that is 39 units
// of two bytes, so 78. A size of 76 would mean the terminator was not stored.
TEST_F(SetupLibraryTest, WrittenShortcutIsAStringOf78Bytes)
{
    // The value's name is not a number, which shows that entries are found by position and type,
    // not by name.
    SetTaskValues({{u"only", RegistryType::String, u""}});
    EXPECT_EQ(InstallExit(), 0);
    const auto value =
        m_registry->OpenKey(RegistryHive::CurrentUser, kTaskSwitch)->QueryValue(u"only", 128);
    EXPECT_EQ(value.type, RegistryType::String);
    EXPECT_EQ(value.size, 78u);
}

// The library opens the list but does not create it, so a device without one still has none after
// the install.
TEST_F(SetupLibraryTest, InstallWithoutTaskSwitchListWritesNothing)
{
    EXPECT_EQ(InstallExit(), 0);
    EXPECT_FALSE(m_registry->OpenKey(RegistryHive::CurrentUser, kTaskSwitch));
}

TEST_F(SetupLibraryTest, RemovalRetiresTheTodayLibraryOverAnEarlierOne)
{
    // InstallDir names the real folder while the call below passes another one. The rename can
    // only succeed if the library follows the registry.
    m_registry->CreateKey(RegistryHive::CurrentUser, kFilePaths)
        ->SetString(u"InstallDir", u"\\Program Files\\Jexto");
    std::filesystem::create_directories(Host(u"\\Program Files\\Jexto"));
    testsupport::WriteFileText(Host(u"\\Program Files\\Jexto\\JextoToday.dll"), "today");
    testsupport::WriteFileText(Host(u"\\Program Files\\Jexto\\Null.dll"), "earlier");
    EXPECT_EQ(m_uninstallInit(nullptr, u"\\Somewhere Else"), 0);
    EXPECT_FALSE(std::filesystem::exists(Host(u"\\Program Files\\Jexto\\JextoToday.dll")));
    // The content tells the files apart: "today" under the retired name means the earlier Null.dll
    // was replaced and the Today library moved, not deleted.
    EXPECT_EQ(testsupport::ReadFileText(Host(u"\\Program Files\\Jexto\\Null.dll")), "today");
    EXPECT_EQ(m_uninstallExit(nullptr), 0);
}

// The folder passed to the call is the right one in both halves, yet nothing may be renamed,
// because only the registry value counts.
TEST_F(SetupLibraryTest, RemovalWithoutInstallFolderRenamesNothing)
{
    std::filesystem::create_directories(Host(u"\\Program Files\\Jexto"));
    testsupport::WriteFileText(Host(u"\\Program Files\\Jexto\\JextoToday.dll"), "today");
    EXPECT_EQ(m_uninstallInit(nullptr, u"\\Program Files\\Jexto"), 0);
    EXPECT_TRUE(std::filesystem::exists(Host(u"\\Program Files\\Jexto\\JextoToday.dll")));
    // An install folder of another type is no install folder.
    m_registry->CreateKey(RegistryHive::CurrentUser, kFilePaths)->SetDword(u"InstallDir", 7);
    EXPECT_EQ(m_uninstallInit(nullptr, u"\\Program Files\\Jexto"), 0);
    EXPECT_TRUE(std::filesystem::exists(Host(u"\\Program Files\\Jexto\\JextoToday.dll")));
}

// The shell hears of a change after an install and before a removal, with or without an install
// folder; the other two steps tell nobody.
TEST_F(SetupLibraryTest, InstallExitAndUninstallInitTellTheWindowsTheShellsSettingsChanged)
{
    testsupport::ListeningWindow listener(m_root);
    ASSERT_TRUE(listener.Listening());
    struct Case {
        const char* what;
        std::function<int()> step;
        bool told;
    };
    const Case cases[] = {
        {"Install_Init", [&] { return m_installInit(nullptr, 1, 0, u"\\Program Files\\Jexto"); },
         false},
        {"Install_Exit", [&] { return InstallExit(); }, true},
        {"Uninstall_Init without install folder",
         [&] { return m_uninstallInit(nullptr, u"\\Program Files\\Jexto"); }, true},
        {"Uninstall_Init",
         [&] {
             m_registry->CreateKey(RegistryHive::CurrentUser, kFilePaths)
                 ->SetString(u"InstallDir", u"\\Program Files\\Jexto");
             return m_uninstallInit(nullptr, u"\\Program Files\\Jexto");
         },
         true},
        {"Uninstall_Exit", [&] { return m_uninstallExit(nullptr); }, false},
    };
    using Heard = std::vector<std::optional<device::SettingAnnouncement>>;
    const Heard shellSettings = {
        device::SettingAnnouncement{device::SettingChange::ShellSettings, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.step(), 0) << c.what;
        EXPECT_EQ(listener.Announcements(), c.told ? shellSettings : Heard{}) << c.what;
    }
}

} // namespace

namespace {

TEST(PackageInstallerTest, InstallRegistersAndCallsTheSetupLibraryAndUninstallLeavesNoEmptyKeys)
{
    testsupport::TestFolder folder;
    const device::DeviceRoot root(folder.Path());
    {
        // The device shell's own task-switch list, with a free entry.
        auto registry = device::Registry::Open(root.RegistryFile());
        registry->CreateKey(device::RegistryHive::CurrentUser, kTaskSwitch)->SetString(u"0", u"");
    }
    const auto tool = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all{"--root", folder.Path().string()};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::RunProgram(JEXTO_DEVICE_TOOL, all);
    };
    const auto install = tool({"install", "--from", JEXTO_PROGRAM_FOLDER});
    ASSERT_EQ(install.exitCode, 0) << install.errors;
    auto registry = device::Registry::Open(root.RegistryFile());
    const auto menu = registry->OpenKey(
        device::RegistryHive::LocalMachine,
        u"Software\\Microsoft\\Shell\\Extensions\\NewMenu\\{6D1F3A52-8C47-4E0B-9A3D-2F5B7C1E4A90}");
    ASSERT_TRUE(menu);
    EXPECT_EQ(device::DwordFromBytes(menu->QueryValue(u"Enabled", 4).data), 1u);
    const auto task =
        registry->OpenKey(device::RegistryHive::CurrentUser, kTaskSwitch)->QueryValue(u"0", 128);
    EXPECT_EQ(device::StringFromUtf16Bytes(task.data), kTovik);

    testsupport::WriteFileText(*root.ToHostPath(u"\\Program Files\\Jexto\\JextoToday.dll"),
                               "today");
    const auto uninstall = tool({"uninstall"});
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.errors;
    EXPECT_TRUE(std::filesystem::exists(*root.ToHostPath(u"\\Program Files\\Jexto\\Null.dll")));
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::LocalMachine,
                                   u"Software\\Microsoft\\Shell\\Extensions"));
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::ClassesRoot, u"CLSID"));
    // The package made every key of the machine's hive, so none is left.
    EXPECT_TRUE(registry->SubkeyNames(device::RegistryHive::LocalMachine, u"").empty());
    // The task-switch entry stays: the list is the shell's.
    EXPECT_TRUE(registry->OpenKey(device::RegistryHive::CurrentUser, kTaskSwitch));
}

} // namespace

namespace {

TEST(PackageInstallerTest, OnAFreshDeviceTovikIsListedInAFreePlaceOfTheShellsList)
{
    testsupport::TestFolder folder;
    const auto install =
        testsupport::RunProgram(JEXTO_DEVICE_TOOL, {"--root", folder.Path().string(), "install",
                                                    "--from", JEXTO_PROGRAM_FOLDER});
    ASSERT_EQ(install.exitCode, 0) << install.errors;
    auto registry = device::Registry::Open(device::DeviceRoot(folder.Path()).RegistryFile());
    const auto list = registry->OpenKey(device::RegistryHive::CurrentUser, kTaskSwitch);
    ASSERT_TRUE(list);
    std::vector<std::u16string> places;
    for (uint32_t i = 0;; ++i) {
        const auto value = list->EnumerateValue(i, 128, 128);
        if (value.status != device::RegistryStatus::Ok)
            break;
        places.push_back(device::StringFromUtf16Bytes(value.data));
    }
    // The scan remembers the last free place it passed.
    ASSERT_EQ(places.size(), 8u);
    EXPECT_EQ(places.back(), kTovik);
    EXPECT_EQ(std::count(places.begin(), places.end(), u""), 7);
}

} // namespace
