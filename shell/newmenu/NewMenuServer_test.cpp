// The New-menu server as the shell meets it: the real library loaded from a device, its class
// object asked for through DllGetClassObject, its registration read back from the device registry.

#include "platform/device/Com.h"
#include "platform/device/DeviceRoot.h"
#include "platform/device/MessageBox.h"
#include "platform/device/NewMenu.h"
#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"
#include "platform/device/SqliteDatabase.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

namespace {

using namespace std::chrono_literals;
using device::Guid;
using device::HResult;
using device::RegistryHive;

// Written out again instead of taken from the server's header, so a changed class id there makes
// these tests fail.
constexpr Guid kServerClass{
    0x6D1F3A52, 0x8C47, 0x4E0B, {0x9A, 0x3D, 0x2F, 0x5B, 0x7C, 0x1E, 0x4A, 0x90}};
// The literal form also pins how the id is spelled in the registry: braces, hyphens and upper-case
// hex digits.
constexpr char16_t kClassKey[] = u"CLSID\\{6D1F3A52-8C47-4E0B-9A3D-2F5B7C1E4A90}";
constexpr char16_t kMenuKey[] =
    u"Software\\Microsoft\\Shell\\Extensions\\NewMenu\\{6D1F3A52-8C47-4E0B-9A3D-2F5B7C1E4A90}";
// Serves twice: SetUp copies the library to this place, and registration is expected to write this
// same device path back.
constexpr char16_t kLibraryPath[] = u"\\Program Files\\Jexto\\JextoNewItem.dll";
constexpr Guid kOtherId{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

class NewMenuServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("JEXTO_DEVICE_ROOT", m_folder.Path().c_str(), 1);
        setenv("JEXTO_MESSAGE_LOG", (m_folder.Path() / "messages.log").c_str(), 1);
        setenv("JEXTO_STUB_RECORD", (m_folder.Path() / "stub.txt").c_str(), 1);
        const auto library = *m_root.ToHostPath(kLibraryPath);
        std::filesystem::create_directories(library.parent_path());
        testsupport::CopyDeviceLibrary(JEXTO_NEW_ITEM, library);
        m_registry = device::Registry::Open(m_root.RegistryFile());
        ASSERT_TRUE(m_registry);
        device::SystemError error;
        m_library = device::PluginLibrary::Load(library, &error);
        ASSERT_TRUE(m_library) << error.text;
        m_getClassObject =
            m_library->Find<device::DllGetClassObjectEntry>(device::kComGetClassObject);
        m_canUnloadNow = m_library->Find<device::DllCanUnloadNowEntry>(device::kComCanUnloadNow);
        m_register = m_library->Find<device::DllRegisterServerEntry>(device::kComRegisterServer);
        m_unregister =
            m_library->Find<device::DllRegisterServerEntry>(device::kComUnregisterServer);
        ASSERT_TRUE(m_getClassObject && m_canUnloadNow && m_register && m_unregister);
    }

    // The environment belongs to the whole process, so the variables are removed lest a later test
    // inherit a folder that is no longer its own.
    void TearDown() override
    {
        unsetenv("JEXTO_DEVICE_ROOT");
        unsetenv("JEXTO_MESSAGE_LOG");
        unsetenv("JEXTO_STUB_RECORD");
    }

    // The factory comes with one reference, which the caller must release.
    device::IClassFactory* Factory()
    {
        void* out = nullptr;
        EXPECT_EQ(m_getClassObject(kServerClass, device::kIidClassFactory, &out), device::kOk);
        return static_cast<device::IClassFactory*>(out);
    }

    // Writes the two registry values that the program path is built from. With InstallDir
    // "\Program Files" and AppName "Jexto.exe", the path expected is \Program
    // Files\Jexto\Jexto.exe. Passing false leaves the values in place but no file behind them,
    // which makes the start itself fail.
    void InstallMainProgram(bool withFile)
    {
        m_registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Quorvane\\Jexto\\FilePaths")
            ->SetString(u"AppName", u"Jexto.exe");
        m_registry->CreateKey(RegistryHive::LocalMachine, u"SOFTWARE\\Apps\\Quorvane Jexto")
            ->SetString(u"InstallDir", u"\\Program Files");
        if (withFile) {
            std::filesystem::copy_file(JEXTO_DEVICE_STUB,
                                       *m_root.ToHostPath(u"\\Program Files\\Jexto\\Jexto.exe"));
        }
    }

    // A missing key and a failed query both give nullopt, so comparing the result with a text
    // fails in either case.
    std::optional<std::u16string> DefaultValue(RegistryHive hive, std::u16string_view key)
    {
        auto open = m_registry->OpenKey(hive, key);
        if (!open)
            return std::nullopt;
        const auto query = open->QueryValue(u"", 1024);
        if (query.status != device::RegistryStatus::Ok)
            return std::nullopt;
        // The data is bytes of UTF-16 with a closing null. "Jexto Note" takes 22 bytes, and 22 / 2
        // - 1 gives its 10 characters. Data of fewer than two bytes would wrap the length around,
        // so this suits values written as strings.
        return std::u16string(reinterpret_cast<const char16_t*>(query.data.data()),
                              query.data.size() / 2 - 1);
    }

    testsupport::TestFolder m_folder;
    // Initialised from m_folder, so it must stay declared after it. Members are destroyed in
    // reverse order, which also unloads m_library before m_folder goes away.
    device::DeviceRoot m_root{m_folder.Path()};
    std::unique_ptr<device::Registry> m_registry;
    std::unique_ptr<device::PluginLibrary> m_library;
    device::DllGetClassObjectEntry m_getClassObject = nullptr;
    device::DllCanUnloadNowEntry m_canUnloadNow = nullptr;
    device::DllRegisterServerEntry m_register = nullptr;
    device::DllRegisterServerEntry m_unregister = nullptr;
};

TEST_F(NewMenuServerTest, ClassObjectIsGivenOnlyForItsClassAndItsInterfaces)
{
    struct Case {
        const char* what;
        Guid clsid;
        Guid iid;
        HResult result;
    };
    const Case cases[] = {
        {"another class", kOtherId, device::kIidClassFactory, device::kClassNotAvailable},
        {"the factory", kServerClass, device::kIidClassFactory, device::kOk},
        {"the factory's IUnknown", kServerClass, device::kIidUnknown, device::kOk},
        {"the server's interface from the factory", kServerClass, device::kIidNewMenuItemServer,
         device::kNoInterface},
    };
    for (const Case& c : cases) {
        // Starts as a non-null dummy, so finding null after a refused request proves that the call
        // cleared it.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(m_getClassObject(c.clsid, c.iid, &out), c.result) << c.what;
        EXPECT_EQ(out != nullptr, c.result == device::kOk) << c.what;
        if (out) {
            // Given with one reference: one more and two releases end it.
            auto* unknown = static_cast<device::IUnknown*>(out);
            EXPECT_EQ(unknown->AddRef(), 2u) << c.what;
            EXPECT_EQ(unknown->Release(), 1u) << c.what;
            EXPECT_EQ(unknown->Release(), 0u) << c.what;
        }
    }
    EXPECT_EQ(m_getClassObject(kServerClass, device::kIidClassFactory, nullptr), device::kPointer);
}

TEST_F(NewMenuServerTest, FactoryRefusesAggregationAndForeignInterfacesAndCountsLiveObjects)
{
    device::IClassFactory* factory = Factory();
    ASSERT_TRUE(factory);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<device::IUnknown*>(&out),
                                      device::kIidNewMenuItemServer, &out),
              device::kClassNoAggregation);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, device::kIidClassFactory, &out),
              device::kNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, device::kIidNewMenuItemServer, nullptr),
              device::kPointer);
    // The factory is still held here, yet the library may unload: factories are not counted, and
    // the three refused calls created no server.
    EXPECT_EQ(m_canUnloadNow(), device::kOk);

    ASSERT_EQ(factory->CreateInstance(nullptr, device::kIidNewMenuItemServer, &out), device::kOk);
    auto* server = static_cast<device::INewMenuItemServer*>(out);
    EXPECT_EQ(m_canUnloadNow(), device::kFalse);
    void* again = nullptr;
    EXPECT_EQ(server->QueryInterface(device::kIidClassFactory, &again), device::kNoInterface);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(server->QueryInterface(device::kIidUnknown, nullptr), device::kPointer);
    // Reaching 0 at the first release shows that CreateInstance dropped its own reference and that
    // the failed queries above added none.
    EXPECT_EQ(server->Release(), 0u);
    EXPECT_EQ(m_canUnloadNow(), device::kOk);

    // No server is alive at this point, so the lock alone accounts for the kFalse that follows.
    EXPECT_EQ(factory->LockServer(true), device::kOk);
    EXPECT_EQ(m_canUnloadNow(), device::kFalse);
    EXPECT_EQ(factory->LockServer(false), device::kOk);
    EXPECT_EQ(m_canUnloadNow(), device::kOk);
    factory->Release();
}

TEST_F(NewMenuServerTest, RegistersItsFourEntriesOnceAndUnregistersThemOnce)
{
    // The second round runs over keys that already exist: registering again must succeed and leave
    // the same values. The four entries are three default texts and the Enabled number.
    for (int time = 0; time < 2; ++time) {
        ASSERT_EQ(m_register(), device::kOk) << time;
        EXPECT_EQ(DefaultValue(RegistryHive::ClassesRoot, kClassKey), u"Jexto New Menu Extension");
        EXPECT_EQ(DefaultValue(RegistryHive::ClassesRoot,
                               std::u16string(kClassKey) + u"\\InProcServer32"),
                  kLibraryPath);
        EXPECT_EQ(DefaultValue(RegistryHive::LocalMachine, kMenuKey), u"Jexto Note");
        const auto enabled =
            m_registry->OpenKey(RegistryHive::LocalMachine, kMenuKey)->QueryValue(u"Enabled", 4);
        EXPECT_EQ(enabled.type, device::RegistryType::Dword);
        EXPECT_EQ(device::DwordFromBytes(enabled.data), 1u);
    }
    EXPECT_EQ(m_unregister(), device::kOk);
    EXPECT_FALSE(m_registry->OpenKey(RegistryHive::ClassesRoot, kClassKey));
    EXPECT_FALSE(m_registry->OpenKey(RegistryHive::LocalMachine, kMenuKey));
    // The class key went with the first unregister, so deleting it again fails.
    EXPECT_EQ(m_unregister(), device::kFail);
}

TEST_F(NewMenuServerTest, RegistrationThatCannotBeWrittenIsReportedAsFailure)
{
    // The fixture lets go of its registry before the file is replaced by a folder of the same
    // name. The library opens the registry on each call, so m_register meets the folder, and
    // whether opening or writing fails, the result is kFail.
    m_registry.reset();
    std::filesystem::remove(m_root.RegistryFile());
    std::filesystem::create_directories(m_root.RegistryFile());
    EXPECT_EQ(m_register(), device::kFail);
}

// A registry that takes some writes and refuses one: every key and value is needed, so each
// refusal is a failed registration.
TEST_F(NewMenuServerTest, EachKeyOrValueThatCannotBeWrittenFailsTheRegistration)
{
    struct Case {
        const char* what;
        const char* refused; // the trigger's table and condition
    };
    const Case cases[] = {
        {"the class key", "registry_keys WHEN NEW.path GLOB 'CLSID\\{*}'"},
        {"the class name", "registry_values WHEN NEW.name = '' AND NEW.key_id IN (SELECT id FROM "
                           "registry_keys WHERE path GLOB 'CLSID\\{*}')"},
        {"the server key", "registry_keys WHEN NEW.path GLOB '*\\InProcServer32'"},
        {"the server's file name",
         "registry_values WHEN NEW.name = '' AND NEW.key_id IN (SELECT id FROM registry_keys WHERE "
         "path GLOB '*\\InProcServer32')"},
        {"the menu key", "registry_keys WHEN NEW.path GLOB '*\\NewMenu\\{*}'"},
        {"the menu text", "registry_values WHEN NEW.name = '' AND NEW.key_id IN (SELECT id FROM "
                          "registry_keys WHERE path GLOB '*\\NewMenu\\{*}')"},
        {"Enabled", "registry_values WHEN NEW.name = 'Enabled'"},
    };
    for (const Case& c : cases) {
        m_registry->DeleteKey(RegistryHive::ClassesRoot, kClassKey);
        m_registry->DeleteKey(RegistryHive::LocalMachine, kMenuKey);
        auto db = device::SqliteDatabase::Open(m_root.RegistryFile(), "", nullptr);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Execute(std::string("DROP TRIGGER IF EXISTS refuse; CREATE TRIGGER refuse "
                                            "BEFORE INSERT ON ") +
                                c.refused + " BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            << c.what;
        EXPECT_EQ(m_register(), device::kFail) << c.what;
    }
    device::SqliteDatabase::Open(m_root.RegistryFile(), "", nullptr)
        ->Execute("DROP TRIGGER refuse");
    EXPECT_EQ(m_register(), device::kOk);
}

class NewMenuEntryTest : public NewMenuServerTest {
protected:
    // Chooses the entry as the shell does: factory, server, CreateNewItem, releases.
    HResult ChooseEntry()
    {
        device::IClassFactory* factory = Factory();
        void* out = nullptr;
        EXPECT_EQ(factory->CreateInstance(nullptr, device::kIidNewMenuItemServer, &out),
                  device::kOk);
        auto* server = static_cast<device::INewMenuItemServer*>(out);
        // Null is enough here because CreateNewItem ignores its argument.
        const HResult hr = server->CreateNewItem(nullptr);
        server->Release();
        factory->Release();
        return hr;
    }

    // What the started program wrote, once its line is whole; "" when nothing started.
    std::string StubRecord()
    {
        const auto file = m_folder.Path() / "stub.txt";
        std::string record;
        testsupport::WaitUntil(
            [&] {
                std::error_code ec;
                record = std::filesystem::exists(file, ec) ? testsupport::ReadFileText(file) : "";
                return !record.empty() && record.back() == '\n';
            },
            10s);
        return record;
    }
};

TEST_F(NewMenuEntryTest, StartsTheMainProgramWithNew)
{
    InstallMainProgram(true);
    EXPECT_EQ(ChooseEntry(), device::kOk);
    EXPECT_EQ(StubRecord(), "1:New\n");
    // No log means that the start-failure message was not shown.
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "messages.log"));
}

TEST_F(NewMenuEntryTest, MissingProgramShowsTheSystemsTextCaptionedError)
{
    // With the registry values present, the path lookup succeeds and the failure comes from
    // StartProgram, the one case that shows a message. The entry still returns kOk.
    InstallMainProgram(false);
    EXPECT_EQ(ChooseEntry(), device::kOk);
    const auto boxes = device::ReadMessageLog(m_folder.Path() / "messages.log");
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->size(), 1u);
    EXPECT_EQ((*boxes)[0].caption, u"Error");
    EXPECT_EQ((*boxes)[0].icon, device::MessageIcon::Information);
    // This is the host system's own wording for a missing file, passed through from the start
    // error unchanged.
    EXPECT_EQ((*boxes)[0].text, u"No such file or directory");
}

TEST_F(NewMenuEntryTest, WithoutRegistryEntriesNothingStartsAndNothingShows)
{
    // InstallMainProgram is not called, so GetMainProgramPath finds nothing and CreateNewItem
    // returns kOk before it tries to start anything.
    EXPECT_EQ(ChooseEntry(), device::kOk);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "messages.log"));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "stub.txt"));
}

// The device's shell as host: it finds the registration the installer made, loads the server from
// its registered path and makes a new item through it.
TEST_F(NewMenuEntryTest, TheShellsNewMenuFindsTheEntryAndStartsJextoWithNew)
{
    InstallMainProgram(true);
    ASSERT_EQ(m_register(), device::kOk);
    // Another class registered for the same library is not one the library serves.
    const std::u16string foreign = u"{12345678-1234-1234-0102-030405060708}";
    m_registry->CreateKey(RegistryHive::ClassesRoot, u"CLSID\\" + foreign + u"\\InProcServer32")
        ->SetString(u"", kLibraryPath);
    auto menu =
        m_registry->CreateKey(RegistryHive::LocalMachine,
                              std::u16string(device::kNewMenuExtensionsKey) + u"\\" + foreign);
    menu->SetString(u"", u"Stranger");
    menu->SetDword(u"Enabled", 1);

    const device::NewMenuServers found = device::FindNewMenuServers(*m_registry, m_root);
    ASSERT_EQ(found.entries.size(), 2u);
    EXPECT_EQ(found.entries[0].text, u"Jexto Note");
    device::NewMenuHost host(m_root);
    const device::NewItemResult made = host.CreateNewItem(found.entries[0], nullptr);
    EXPECT_TRUE(made.made) << made.problem;
    EXPECT_EQ(StubRecord(), "1:New\n");
    EXPECT_EQ(m_canUnloadNow(), device::kOk);

    const device::NewItemResult refused = host.CreateNewItem(found.entries[1], nullptr);
    EXPECT_FALSE(refused.made);
    EXPECT_EQ(refused.problem, "its library \\Program Files\\Jexto\\JextoNewItem.dll does not "
                               "serve the class it is registered for");
    EXPECT_EQ(testsupport::ReadFileText(m_folder.Path() / "stub.txt"), "1:New\n");
}

} // namespace
