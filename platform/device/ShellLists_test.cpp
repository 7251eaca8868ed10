// The shell's lists without a window: the Start menu's shortcuts, the task-switch list and the
// New-menu servers found or passed over, each read from a device in a temporary folder.

#include "platform/device/NewMenu.h"
#include "platform/device/Shortcut.h"
#include "platform/device/StartMenu.h"
#include "platform/device/TaskSwitchList.h"
#include "platform/device/TextEncoding.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

namespace device {
namespace {

using testsupport::ReadFileText;
using testsupport::WriteFileText;

class ShellListsTest : public ::testing::Test {
protected:
    std::filesystem::path Host(std::u16string_view devicePath) const
    {
        return *m_root.ToHostPath(devicePath);
    }
    Registry& TheRegistry()
    {
        if (!m_registry)
            m_registry = Registry::Open(m_root.RegistryFile());
        return *m_registry;
    }

    testsupport::TestFolder m_folder;
    DeviceRoot m_root{m_folder.Path()};
    std::unique_ptr<Registry> m_registry;
};

TEST(ShortcutTest, TheCommandIsTheQuotedProgramAndWhatFollowsIt)
{
    struct Case {
        std::string text;
        std::optional<ShortcutCommand> command;
    };
    const Case cases[] = {
        {"32#\"\\Program Files\\Tovik\\Tovik.exe\"",
         ShortcutCommand{u"\\Program Files\\Tovik\\Tovik.exe", u""}},
        {"40#\"\\Windows\\Calc.exe\" -mode  sci\r\n",
         ShortcutCommand{u"\\Windows\\Calc.exe", u"-mode  sci"}},
        {"17#\\Windows\\pword.exe x.doc", ShortcutCommand{u"\\Windows\\pword.exe", u"x.doc"}},
        {"#\"\\Windows\\Calc.exe\"", std::nullopt},
        {"3x#\"\\Windows\\Calc.exe\"", std::nullopt},
        {"\\Windows\\Calc.exe", std::nullopt},
        {"20#\"\\Windows\\Calc.exe", std::nullopt},
        {"2#\"\"", std::nullopt},
        {"0#", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseShortcut(c.text), c.command) << c.text;
    }
    EXPECT_EQ(ParseShortcut(ShortcutText(u"\\Program Files\\Tovik\\Tovik.exe")), cases[0].command);
}

TEST_F(ShellListsTest, AShortcutStartsItsProgramWithItsArgumentsOrSaysWhyNot)
{
    std::filesystem::create_directories(Host(u"\\Windows"));
    std::filesystem::copy_file(JEXTO_DEVICE_STUB, Host(u"\\Windows\\Stub.exe"));
    const auto record = m_folder.Path() / "record.txt";
    setenv("JEXTO_STUB_RECORD", record.c_str(), 1);
    WriteFileText(Host(u"\\Windows\\Stub.lnk"), "26#\"\\Windows\\Stub.exe\" NoCapture");
    WriteFileText(Host(u"\\Windows\\Broken.lnk"), "a shortcut of another kind");
    WriteFileText(Host(u"\\Windows\\Huge.lnk"),
                  "19#\"\\Windows\\Stub.exe\"" + std::string(5000, ' '));
    WriteFileText(Host(u"\\Windows\\Gone.lnk"), "19#\"\\Windows\\Gone.exe\"");

    EXPECT_TRUE(StartShortcut(m_root, u"\\Windows\\Stub.lnk"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ReadFileText(record) == "1:NoCapture\n"; }))
        << ReadFileText(record);
    const struct {
        const char16_t* shortcut;
        const char* reason;
    } failures[] = {
        {u"\\Windows\\Missing.lnk", "No such file or directory"},
        {u"\\Windows\\Broken.lnk", "the shortcut does not name a program"},
        {u"\\Windows\\Huge.lnk", "the shortcut does not name a program"},
        {u"\\Windows\\Gone.lnk", "No such file or directory"},
        {u"..\\outside.lnk", "the shortcut lies outside the device"},
    };
    for (const auto& failure : failures) {
        const ProgramStart start = StartShortcut(m_root, failure.shortcut);
        EXPECT_FALSE(start) << ToUtf8(failure.shortcut);
        EXPECT_EQ(start.error.text, failure.reason) << ToUtf8(failure.shortcut);
    }
    unsetenv("JEXTO_STUB_RECORD");
}

TEST_F(ShellListsTest, TheStartMenuListsTheProgramsShortcutsSortedIgnoringCase)
{
    EXPECT_TRUE(ListStartMenuPrograms(m_root).empty());
    const std::u16string programs = kStartMenuProgramsFolder;
    for (const char16_t* file :
         {u"Tovik.lnk", u"calculator.lnk", u"Zeta.LNK", u"Notes.txt", u".lnk"})
        WriteFileText(Host(programs + u"\\" + file), "9#\"\\a.exe\"");
    std::filesystem::create_directories(Host(programs + u"\\Games.lnk"));

    EXPECT_EQ(ListStartMenuPrograms(m_root),
              (std::vector<StartMenuItem>{{u"calculator", programs + u"\\calculator.lnk"},
                                          {u"Tovik", programs + u"\\Tovik.lnk"},
                                          {u"Zeta", programs + u"\\Zeta.LNK"}}));
}

TEST_F(ShellListsTest, TheTaskSwitchListHoldsOtherProgramsWindowsThenTheListedShortcuts)
{
    auto station = WindowStation::Open(m_root);
    ASSERT_TRUE(station);
    ASSERT_TRUE(station->AddWindow(u"Contacts", "channel-1"));
    ASSERT_TRUE(station->AddWindow(u""));
    ASSERT_TRUE(station->AddWindow(u"Calendar"));
    auto key = TheRegistry().CreateKey(RegistryHive::CurrentUser, kTaskSwitchKey);
    ASSERT_TRUE(key);
    key->SetString(u"0", u"\\Windows\\Start Menu\\Programs\\Tovik.lnk");
    key->SetString(u"1", u"");
    key->SetDword(u"2", 7);
    key->SetString(u"3", u"\\" + std::u16string(300, u'x') + u".lnk");
    key->SetString(u"4", u"\\Windows\\Start Menu\\Programs\\Notes", RegistryType::ExpandString);
    key->SetString(u"5", u"\\Windows\\Start Menu\\Programs\\Removed.lnk");
    for (const char16_t* file : {u"Tovik.lnk", u"Notes"})
        WriteFileText(Host(std::u16string(kStartMenuProgramsFolder) + u"\\" + file),
                      "9#\"\\a.exe\"");

    const ProcessIdentity anotherShell{1, 1};
    const auto list = TaskSwitchList(m_root, *station, TheRegistry(), anotherShell);
    std::vector<std::u16string> labels;
    for (const TaskSwitchEntry& entry : list)
        labels.push_back(entry.label);
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"Calendar", u"Contacts", u"Tovik", u"Notes"}));
    ASSERT_EQ(list.size(), 4u);
    ASSERT_TRUE(list[1].window);
    EXPECT_EQ(list[1].window->channel, "channel-1");
    EXPECT_FALSE(list[2].window);
    EXPECT_EQ(list[2].shortcut, u"\\Windows\\Start Menu\\Programs\\Tovik.lnk");

    // The shell's own windows are not programs to switch to.
    EXPECT_EQ(TaskSwitchList(m_root, *station, TheRegistry(), CurrentProcess()).size(), 2u);
}

TEST_F(ShellListsTest, NewMenuServersAreFoundOrPassedOverWithTheReason)
{
    Registry& registry = TheRegistry();
    const std::u16string menuKey = kNewMenuExtensionsKey;
    struct Server {
        const char16_t* key;
        const char16_t* text;
        std::optional<uint32_t> enabled;
        const char16_t* library; // nullptr: no InProcServer32 key
        std::optional<NewMenuSkip> skipped;
    };
    const Server servers[] = {
        {u"{5A3C7E10-2B4D-4F61-8E97-1032547698BA}", u"Sample Note", 1,
         u"\\Program Files\\Sample\\SampleNewItem.dll", std::nullopt},
        {u"{00000000-0000-0000-0000-000000000001}", u"Off", 0, u"\\a.dll", NewMenuSkip::Disabled},
        {u"{00000000-0000-0000-0000-000000000002}", u"Unsaid", std::nullopt, u"\\a.dll",
         NewMenuSkip::Disabled},
        {u"{00000000-0000-0000-0000-000000000003}", u"Pathless", 1, nullptr,
         NewMenuSkip::NoLibrary},
        {u"{00000000-0000-0000-0000-000000000004}", u"Empty path", 1, u"", NewMenuSkip::NoLibrary},
        {u"{00000000-0000-0000-0000-000000000005}", u"Escaping", 1, u"\\..\\..\\etc\\x.so",
         NewMenuSkip::OutsideDevice},
        {u"{00000000-0000-0000-0000-000000000006}", u"", 1, u"\\a.dll", NewMenuSkip::NoText},
        {u"Sample Note", u"Sample Note", 1, u"\\a.dll", NewMenuSkip::NotAClassId},
        // Written in lower case, the id still names its class.
        {u"{0000000a-0000-0000-0000-000000000007}", u"Calendar", 2, u"\\Windows\\cal.dll",
         std::nullopt},
    };
    for (const Server& server : servers) {
        auto key = registry.CreateKey(RegistryHive::LocalMachine, menuKey + u"\\" + server.key);
        ASSERT_TRUE(key);
        key->SetString(u"", server.text);
        if (server.enabled)
            key->SetDword(u"Enabled", *server.enabled);
        const auto id = ParseGuid(server.key);
        if (server.library) {
            const std::u16string classKey =
                u"CLSID\\" + (id ? GuidString(*id) : std::u16string(server.key));
            registry.CreateKey(RegistryHive::ClassesRoot, classKey + u"\\InProcServer32")
                ->SetString(u"", server.library);
        }
    }
    // "Enabled" as a string is not set.
    registry.OpenKey(RegistryHive::LocalMachine, menuKey + u"\\" + servers[2].key)
        ->SetString(u"Enabled", u"1");

    const NewMenuServers found = FindNewMenuServers(registry, m_root);
    ASSERT_EQ(found.entries.size(), 2u);
    EXPECT_EQ(found.entries[0].classId, *ParseGuid(servers[0].key));
    EXPECT_EQ(found.entries[0].text, u"Sample Note");
    EXPECT_EQ(found.entries[0].library, servers[0].library);
    EXPECT_EQ(found.entries[0].libraryFile, Host(servers[0].library));
    EXPECT_EQ(found.entries[1].text, u"Calendar");
    std::vector<std::pair<std::u16string, NewMenuSkip>> skipped;
    for (const auto& skip : found.skipped)
        skipped.emplace_back(skip.key, skip.reason);
    std::vector<std::pair<std::u16string, NewMenuSkip>> expected;
    for (const Server& server : servers) {
        if (server.skipped)
            expected.emplace_back(server.key, *server.skipped);
    }
    EXPECT_EQ(skipped, expected);
}

TEST_F(ShellListsTest, AServerThatCannotBeLoadedMakesNoItemAndSaysWhy)
{
    WriteFileText(Host(u"\\Windows\\NotALibrary.dll"), "text, not a library");
    NewMenuHost host(m_root);
    const struct {
        const char16_t* library;
        const char* problem;
    } cases[] = {
        {u"\\Windows\\Missing.dll", "its library \\Windows\\Missing.dll is missing"},
        {u"\\Windows\\NotALibrary.dll", "its library \\Windows\\NotALibrary.dll cannot be loaded"},
    };
    for (const auto& c : cases) {
        const NewMenuEntry entry{kIidUnknown, u"Thing", c.library, Host(c.library)};
        const NewItemResult result = host.CreateNewItem(entry, nullptr);
        EXPECT_FALSE(result.made);
        EXPECT_TRUE(result.problem.starts_with(c.problem)) << result.problem;
    }
}

} // namespace
} // namespace device
