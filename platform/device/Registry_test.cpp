#include "platform/device/Registry.h"

#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace device {
namespace {

using testsupport::TestFolder;

class RegistryTest : public ::testing::Test {
protected:
    std::filesystem::path Database() const { return m_folder.Path() / "registry.db"; }
    // The check is an EXPECT because an ASSERT can only be used in functions returning void.
    std::unique_ptr<Registry> OpenRegistry() const
    {
        SystemError error;
        auto registry = Registry::Open(Database(), &error);
        EXPECT_TRUE(registry) << error.text;
        return registry;
    }

    // As a fixture member the folder outlives the registries, which are locals of the test bodies,
    // so the database is closed before the folder object is destroyed.
    TestFolder m_folder;
};

// Stores one value of each type and then reads each at, above or below its exact size.
TEST_F(RegistryTest, StoresEachTypeAndQueriesWithinTheByteLimit)
{
    auto registry = OpenRegistry();
    auto key = registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Maker\\App");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetString(u"Name", u"Jexto.exe"), RegistryStatus::Ok);
    ASSERT_EQ(key->SetString(u"Path", u"%Home%", RegistryType::ExpandString), RegistryStatus::Ok);
    ASSERT_EQ(key->SetDword(u"Count", 0x01020304), RegistryStatus::Ok);
    const std::vector<uint8_t> blob{0, 1, 2, 0xFF};
    ASSERT_EQ(key->SetValue(u"Blob", RegistryType::Binary, blob), RegistryStatus::Ok);
    // The data column is NOT NULL, so this succeeds only if an empty span is stored as a blob of
    // zero length and not as NULL.
    ASSERT_EQ(key->SetValue(u"Empty", RegistryType::Binary, {}), RegistryStatus::Ok);

    // Sizes count UTF-16 bytes with the terminator: "Jexto.exe" is 9 characters plus one, 20
    // bytes, and "%Home%" is 6 plus one, 14 bytes. A limit equal to the size must succeed, and one
    // byte less must give MoreData with the full size and no data.
    struct Case {
        const char16_t* name;
        uint32_t limit;
        RegistryStatus status;
        RegistryType type;
        uint32_t size;
        std::vector<uint8_t> data;
    } const cases[] = {
        {u"Name", 256, RegistryStatus::Ok, RegistryType::String, 20,
         TerminatedUtf16Bytes(u"Jexto.exe")},
        {u"name", 20, RegistryStatus::Ok, RegistryType::String, 20,
         TerminatedUtf16Bytes(u"Jexto.exe")},
        {u"NAME", 19, RegistryStatus::MoreData, RegistryType::String, 20, {}},
        {u"Path", 14, RegistryStatus::Ok, RegistryType::ExpandString, 14,
         TerminatedUtf16Bytes(u"%Home%")},
        {u"Count", 4, RegistryStatus::Ok, RegistryType::Dword, 4, {4, 3, 2, 1}},
        {u"Count", 3, RegistryStatus::MoreData, RegistryType::Dword, 4, {}},
        {u"Blob", 100, RegistryStatus::Ok, RegistryType::Binary, 4, blob},
        {u"Empty", 0, RegistryStatus::Ok, RegistryType::Binary, 0, {}},
        {u"Missing", 100, RegistryStatus::NotFound, RegistryType::Binary, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        const RegistryQuery query = key->QueryValue(c.name, c.limit);
        EXPECT_EQ(query.status, c.status);
        // For a missing value the type and size hold only their defaults, so they are not
        // compared.
        if (c.status != RegistryStatus::NotFound) {
            EXPECT_EQ(query.type, c.type);
            EXPECT_EQ(query.size, c.size);
        }
        EXPECT_EQ(query.data, c.data);
    }
}

TEST_F(RegistryTest, ADwordIsReadOnlyFromFourBytesOfThatType)
{
    auto registry = OpenRegistry();
    auto key = registry->CreateKey(RegistryHive::LocalMachine, u"Software\\Maker\\App");
    ASSERT_TRUE(key);
    const std::vector<uint8_t> four{4, 3, 2, 1};
    const std::vector<uint8_t> two{2, 1};
    ASSERT_EQ(key->SetDword(u"Enabled", 0x01020304), RegistryStatus::Ok);
    ASSERT_EQ(key->SetValue(u"Short", RegistryType::Dword, two), RegistryStatus::Ok);
    ASSERT_EQ(key->SetValue(u"Blob", RegistryType::Binary, four), RegistryStatus::Ok);
    ASSERT_EQ(key->SetString(u"Text", u"1"), RegistryStatus::Ok);

    struct Case {
        const char16_t* name;
        std::optional<uint32_t> value;
    } const cases[] = {
        {u"enabled", 0x01020304}, {u"Short", std::nullopt},   {u"Blob", std::nullopt},
        {u"Text", std::nullopt},  {u"Missing", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key->QueryDword(c.name), c.value) << ToUtf8(c.name);
}

TEST_F(RegistryTest, TextIsReadOnlyFromAStringWithinTheLimit)
{
    auto registry = OpenRegistry();
    auto key = registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Maker\\App");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetString(u"Name", u"Jexto.exe"), RegistryStatus::Ok); // 20 bytes
    ASSERT_EQ(key->SetString(u"Path", u"%Home%", RegistryType::ExpandString), RegistryStatus::Ok);
    ASSERT_EQ(key->SetDword(u"Count", 7), RegistryStatus::Ok);

    struct Case {
        const char16_t* name;
        uint32_t limit;
        bool expandable;
        std::optional<std::u16string> text;
    } const cases[] = {
        {u"name", 20, false, u"Jexto.exe"}, {u"Name", 19, false, std::nullopt},
        {u"Path", 14, false, std::nullopt}, {u"Path", 14, true, u"%Home%"},
        {u"Count", 4, true, std::nullopt},  {u"Missing", 100, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key->QueryString(c.name, c.limit, c.expandable), c.text)
            << ToUtf8(c.name) << " within " << c.limit;
}

// Checks lookup rules for keys: case is ignored, parents are created along the way, and each hive
// has its own tree.
TEST_F(RegistryTest, KeysAreFoundIgnoringCaseAndOpenDoesNotCreate)
{
    auto registry = OpenRegistry();
    RegistryStatus status;
    EXPECT_FALSE(registry->OpenKey(RegistryHive::LocalMachine, u"SOFTWARE\\Apps", &status));
    EXPECT_EQ(status, RegistryStatus::NotFound);
    // The repeated open would succeed if the first one had inserted the key.
    EXPECT_FALSE(registry->OpenKey(RegistryHive::LocalMachine, u"SOFTWARE\\Apps", &status))
        << "a failed open leaves nothing behind";

    ASSERT_TRUE(registry->CreateKey(RegistryHive::LocalMachine, u"SOFTWARE\\Apps\\Quorvane Jexto"));
    EXPECT_TRUE(registry->OpenKey(RegistryHive::LocalMachine, u"software\\APPS\\quorvane jexto"));
    EXPECT_TRUE(registry->OpenKey(RegistryHive::LocalMachine, u"SOFTWARE\\Apps"))
        << "parent keys exist as keys";
    EXPECT_TRUE(registry->OpenKey(RegistryHive::LocalMachine, u"")) << "the hive itself";
    EXPECT_FALSE(registry->OpenKey(RegistryHive::CurrentUser, u"SOFTWARE\\Apps"))
        << "hives are separate";

    // One path for each malformed form: a leading, a trailing and a doubled separator. They are
    // refused even when creating, before anything is stored.
    for (const char16_t* bad : {u"\\Software", u"Software\\", u"Software\\\\Apps"}) {
        EXPECT_FALSE(registry->CreateKey(RegistryHive::CurrentUser, bad, &status));
        EXPECT_EQ(status, RegistryStatus::InvalidArgument);
    }
}

TEST_F(RegistryTest, AKeyIsDeletedIfEmptyOnlyWithoutValuesAndSubkeys)
{
    auto registry = OpenRegistry();
    ASSERT_TRUE(registry->CreateKey(RegistryHive::LocalMachine, u"Shell\\Extensions\\NewMenu"));
    // This name begins with "Shell\Extensions" but is a sibling. The subkey check compares the
    // first 17 characters with "Shell\Extensions\", and here the 17th is "m", so it does not count
    // as a child.
    ASSERT_TRUE(registry->CreateKey(RegistryHive::LocalMachine, u"Shell\\Extensionsmore"));
    ASSERT_EQ(registry->CreateKey(RegistryHive::LocalMachine, u"Shell\\Held")->SetDword(u"A", 1),
              RegistryStatus::Ok);
    // The first refusal comes from the subkey NewMenu, the next from the value in Held. Both
    // report NotFound, just as a missing key does.
    EXPECT_EQ(registry->DeleteKeyIfEmpty(RegistryHive::LocalMachine, u"Shell\\Extensions"),
              RegistryStatus::NotFound);
    EXPECT_EQ(registry->DeleteKeyIfEmpty(RegistryHive::LocalMachine, u"Shell\\Held"),
              RegistryStatus::NotFound);
    // The order matters: only once the child is gone does the same call on its parent succeed.
    EXPECT_EQ(registry->DeleteKeyIfEmpty(RegistryHive::LocalMachine, u"shell\\extensions\\newmenu"),
              RegistryStatus::Ok);
    EXPECT_EQ(registry->DeleteKeyIfEmpty(RegistryHive::LocalMachine, u"Shell\\Extensions"),
              RegistryStatus::Ok);
    EXPECT_TRUE(registry->OpenKey(RegistryHive::LocalMachine, u"Shell\\Extensionsmore"));
    EXPECT_TRUE(registry->OpenKey(RegistryHive::LocalMachine, u"Shell\\Held"));
    EXPECT_EQ(registry->DeleteKeyIfEmpty(RegistryHive::LocalMachine, u"Shell\\Extensions"),
              RegistryStatus::NotFound);
}

TEST_F(RegistryTest, SubkeyNamesAreTheDirectChildrenInTheOrderTheyWereMade)
{
    auto registry = OpenRegistry();
    ASSERT_TRUE(registry->CreateKey(RegistryHive::LocalMachine, u"Shell\\NewMenu\\{B}\\Deep"));
    ASSERT_TRUE(registry->CreateKey(RegistryHive::LocalMachine, u"Shell\\NewMenu\\{A}"));
    ASSERT_TRUE(registry->CreateKey(RegistryHive::LocalMachine, u"Shell\\NewMenuMore\\{C}"));
    ASSERT_TRUE(registry->CreateKey(RegistryHive::CurrentUser, u"Shell\\NewMenu\\{D}"));

    RegistryStatus status = RegistryStatus::StorageFailed;
    EXPECT_EQ(registry->SubkeyNames(RegistryHive::LocalMachine, u"shell\\newmenu", &status),
              (std::vector<std::u16string>{u"{B}", u"{A}"}));
    EXPECT_EQ(status, RegistryStatus::Ok);
    EXPECT_EQ(registry->SubkeyNames(RegistryHive::LocalMachine, u""),
              std::vector<std::u16string>{u"Shell"});
    EXPECT_TRUE(
        registry->SubkeyNames(RegistryHive::LocalMachine, u"Shell\\NewMenu\\{A}", &status).empty());
    EXPECT_EQ(status, RegistryStatus::Ok);
    EXPECT_TRUE(registry->SubkeyNames(RegistryHive::LocalMachine, u"Missing", &status).empty());
    EXPECT_EQ(status, RegistryStatus::NotFound);
}

// The handles are made before anything is deleted, so the later checks also show how a handle
// behaves once its key is gone.
TEST_F(RegistryTest, DeletesValuesAndKeysWithTheirSubkeys)
{
    auto registry = OpenRegistry();
    auto app = registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Maker\\App");
    auto child = registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Maker\\App\\Today");
    auto sibling = registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Maker\\Application");
    ASSERT_TRUE(app && child && sibling);
    ASSERT_EQ(app->SetDword(u"A", 1), RegistryStatus::Ok);
    ASSERT_EQ(app->SetDword(u"B", 2), RegistryStatus::Ok);
    ASSERT_EQ(child->SetDword(u"C", 3), RegistryStatus::Ok);
    ASSERT_EQ(sibling->SetDword(u"D", 4), RegistryStatus::Ok);

    EXPECT_EQ(app->DeleteValue(u"a"), RegistryStatus::Ok);
    // The second delete finds no row, which proves that the first removed "A" although it was
    // asked for "a".
    EXPECT_EQ(app->DeleteValue(u"a"), RegistryStatus::NotFound);
    EXPECT_EQ(app->QueryValue(u"B", 4).status, RegistryStatus::Ok);

    EXPECT_EQ(registry->DeleteKey(RegistryHive::CurrentUser, u"SOFTWARE\\maker\\app"),
              RegistryStatus::Ok);
    EXPECT_FALSE(registry->OpenKey(RegistryHive::CurrentUser, u"Software\\Maker\\App\\Today"));
    // The handle is still usable as an object; its lookup by path just finds no key any more.
    EXPECT_EQ(child->QueryValue(u"C", 4).status, RegistryStatus::NotFound);
    // Writing through an old handle must not bring the key back: the insert takes its key id from
    // a row that no longer exists.
    EXPECT_EQ(app->SetDword(u"B", 5), RegistryStatus::NotFound) << "a deleted key takes no values";
    EXPECT_EQ(sibling->QueryValue(u"D", 4).status, RegistryStatus::Ok)
        << "a key whose name merely starts the same stays";
    EXPECT_TRUE(registry->OpenKey(RegistryHive::CurrentUser, u"Software\\Maker"));
    EXPECT_EQ(registry->DeleteKey(RegistryHive::CurrentUser, u"Software\\Maker\\App"),
              RegistryStatus::NotFound);
    EXPECT_EQ(registry->DeleteKey(RegistryHive::CurrentUser, u""), RegistryStatus::InvalidArgument);
}

TEST_F(RegistryTest, EnumeratesInAStableOrderWithNameAndDataLimits)
{
    auto registry = OpenRegistry();
    auto key = registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Maker\\FilePaths");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetString(u"InstallDir", u"\\Program Files\\Jexto"), RegistryStatus::Ok);
    ASSERT_EQ(key->SetString(u"AppName", u"Jexto.exe"), RegistryStatus::Ok);
    ASSERT_EQ(key->SetDword(u"Z", 7), RegistryStatus::Ok);
    // This hits the row of "InstallDir" because names compare without case. The table below
    // therefore expects three values, with the old spelling still at index 0.
    ASSERT_EQ(key->SetString(u"installdir", u"\\Apps"), RegistryStatus::Ok)
        << "an update keeps the value's place and the case of its name";

    // The last three rows test the limits on "AppName": one character too few for the name, or 19
    // bytes for 20 bytes of data, gives MoreData, and the name is still returned.
    struct Case {
        uint32_t index;
        uint32_t nameLimit;
        uint32_t dataLimit;
        RegistryStatus status;
        const char16_t* name;
    } const cases[] = {
        {0, 256, 256, RegistryStatus::Ok, u"InstallDir"},
        {1, 256, 256, RegistryStatus::Ok, u"AppName"},
        {2, 256, 256, RegistryStatus::Ok, u"Z"},
        {3, 256, 256, RegistryStatus::NoMoreItems, u""},
        {1, 8, 256, RegistryStatus::Ok, u"AppName"}, // 7 characters and the terminator fit
        {1, 7, 256, RegistryStatus::MoreData, u"AppName"},
        {1, 256, 19, RegistryStatus::MoreData, u"AppName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const RegistryEnumeration entry = key->EnumerateValue(c.index, c.nameLimit, c.dataLimit);
        EXPECT_EQ(entry.status, c.status);
        EXPECT_EQ(entry.name, c.name);
    }
    // The place and the name are the old ones, but the data must be that of the update.
    const RegistryEnumeration first = key->EnumerateValue(0, 256, 256);
    EXPECT_EQ(first.type, RegistryType::String);
    EXPECT_EQ(first.data, TerminatedUtf16Bytes(u"\\Apps"));
}

TEST_F(RegistryTest, AFileThatCannotBeWrittenIsReadAndRefusesEachWrite)
{
    {
        auto registry = OpenRegistry();
        ASSERT_EQ(registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Maker")
                      ->SetString(u"InstallDir", u"\\Program Files\\App"),
                  RegistryStatus::Ok);
    }
    std::filesystem::permissions(Database(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
    const std::string before = testsupport::ReadFileText(Database());
    const int code = testsupport::WaitForChild(testsupport::RunInChild([this] {
        if (!testsupport::LoseFileOverride())
            return 2;
        SystemError error;
        auto registry = Registry::Open(Database(), &error);
        if (!registry)
            return 3;
        auto key = registry->OpenKey(RegistryHive::CurrentUser, u"Software\\Maker");
        if (!key || key->QueryString(u"InstallDir", 256) != u"\\Program Files\\App")
            return 4;
        if (key->SetDword(u"NextAlarmTime", 5) != RegistryStatus::StorageFailed ||
            registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Other"))
            return 5;
        return 0;
    }));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(testsupport::ReadFileText(Database()), before);
}

TEST_F(RegistryTest, AFileThatIsNoDatabaseIsRefusedWithItsPathAndLeftAsItIs)
{
    testsupport::WriteFileText(Database(), std::string(4096, 'x'));
    SystemError error;
    EXPECT_FALSE(Registry::Open(Database(), &error));
    EXPECT_EQ(error.text, Database().string() + ": file is not a database");
    EXPECT_EQ(testsupport::ReadFileText(Database()), std::string(4096, 'x'));
}

TEST_F(RegistryTest, KeepsValuesAcrossReopening)
{
    {
        // The inner scope closes the first registry, so the value read below has to come from the
        // file and not from an open connection.
        auto registry = OpenRegistry();
        ASSERT_EQ(registry->CreateKey(RegistryHive::ClassesRoot, u"CLSID\\{1}")->SetDword(u"", 9),
                  RegistryStatus::Ok);
    }
    auto registry = OpenRegistry();
    auto key = registry->OpenKey(RegistryHive::ClassesRoot, u"clsid\\{1}");
    ASSERT_TRUE(key);
    // A missing value or one of the wrong size would turn into nullopt here, so this one
    // comparison covers presence, length and content.
    EXPECT_EQ(DwordFromBytes(key->QueryValue(u"", 4).data), 9u);
}

TEST_F(RegistryTest, TwoProcessesWriteAtOnceAndLoseNothing)
{
    constexpr int kValuesEach = 150;
    auto writer = [this](const char16_t* keyName) {
        return [this, keyName] {
            auto registry = Registry::Open(Database());
            if (!registry)
                return 1;
            for (int i = 0; i < kValuesEach; ++i) {
                // Each write opens the key afresh, as separate programs do, and both touch one shared key.
                auto own = registry->CreateKey(RegistryHive::CurrentUser, keyName);
                auto shared = registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Shared");
                const std::string number = std::to_string(i);
                if (!own || !shared ||
                    own->SetDword(ToUtf16("v" + number), static_cast<uint32_t>(i)) !=
                        RegistryStatus::Ok ||
                    shared->SetString(ToUtf16(ToUtf8(keyName) + number), keyName) !=
                        RegistryStatus::Ok) {
                    return 2;
                }
            }
            return 0;
        };
    };
    const pid_t first = testsupport::RunInChild(writer(u"Software\\First"));
    const pid_t second = testsupport::RunInChild(writer(u"Software\\Second"));
    EXPECT_EQ(testsupport::WaitForChild(first), 0);
    EXPECT_EQ(testsupport::WaitForChild(second), 0);

    auto registry = OpenRegistry();
    auto shared = registry->OpenKey(RegistryHive::CurrentUser, u"Software\\Shared");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->EnumerateValue(2 * kValuesEach - 1, 256, 256).status, RegistryStatus::Ok);
    EXPECT_EQ(shared->EnumerateValue(2 * kValuesEach, 256, 256).status,
              RegistryStatus::NoMoreItems);
    for (const char16_t* keyName : {u"Software\\First", u"Software\\Second"}) {
        auto key = registry->OpenKey(RegistryHive::CurrentUser, keyName);
        ASSERT_TRUE(key);
        EXPECT_EQ(DwordFromBytes(key->QueryValue(u"v149", 4).data), 149u);
    }
}

} // namespace
} // namespace device
