// The shell window's menus on a display, over a device in a temporary folder: the New menu loads the
// package's own New-menu server from its registered path and a person's tap starts a stand-in
// main program with "New"; the Start menu and the task-switch list start and switch programs.

#include "platform/shell/ShellMenus.h"

#include "platform/device/MessageBox.h"
#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"
#include "platform/device/WindowStation.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/shell/ShellWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace shell {
namespace {

using device::RegistryHive;
using testsupport::ReadFileText;
using testsupport::WriteFileText;

std::vector<std::string> Texts(ui::Menu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < menu.Count(); ++i)
        texts.push_back(menu.Item(i).kind == ui::MenuItem::Kind::Separator ? "-"
                                                                           : menu.Item(i).text);
    return texts;
}

class ShellMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::SetScreenProfile({480, 640, 192});
        setenv("JEXTO_DEVICE_ROOT", m_folder.Path().c_str(), 1);
        setenv("JEXTO_STUB_RECORD", Record().c_str(), 1);
        setenv("JEXTO_MESSAGE_LOG", (m_folder.Path() / "server-messages.log").c_str(), 1);
        ui::UseMessagePresenter(&m_messages);
        m_registry = device::Registry::Open(m_root.RegistryFile());
        ASSERT_TRUE(m_registry);
        ASSERT_TRUE(m_host.Create());
        m_host.Show(true);
        ui::testing::Flush();
    }
    void TearDown() override
    {
        ui::UseMessagePresenter(nullptr);
        unsetenv("JEXTO_STUB_RECORD");
        unsetenv("JEXTO_MESSAGE_LOG");
        ui::testing::Flush();
    }

    std::filesystem::path Record() const { return m_folder.Path() / "stub.txt"; }
    std::filesystem::path Host(std::u16string_view devicePath) const
    {
        return *m_root.ToHostPath(devicePath);
    }
    void InstallStub(std::u16string_view devicePath)
    {
        std::filesystem::create_directories(Host(devicePath).parent_path());
        std::filesystem::copy_file(JEXTO_DEVICE_STUB, Host(devicePath));
    }
    // The package's main program (a stand-in) and its New-menu server, registered by the server
    // itself as the installer has it do.
    void InstallJexto()
    {
        InstallStub(u"\\Program Files\\Jexto\\Jexto.exe");
        testsupport::CopyDeviceLibrary(JEXTO_NEW_ITEM,
                                       Host(u"\\Program Files\\Jexto\\JextoNewItem.dll"));
        m_registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Quorvane\\Jexto\\FilePaths")
            ->SetString(u"AppName", u"Jexto.exe");
        m_registry->CreateKey(RegistryHive::LocalMachine, u"SOFTWARE\\Apps\\Quorvane Jexto")
            ->SetString(u"InstallDir", u"\\Program Files");
        auto server =
            device::PluginLibrary::Load(Host(u"\\Program Files\\Jexto\\JextoNewItem.dll"));
        ASSERT_TRUE(server);
        ASSERT_EQ(server->Find<device::DllRegisterServerEntry>(device::kComRegisterServer)(),
                  device::kOk);
    }
    // Taps `opener` (screen coordinates) as a person opens a menu, saves the screen as `shot` once
    // the menu is up and taps the item at `position`; then waits until the menu has gone.
    void OpenAndChoose(gdi::Point opener, int position, const std::string& shot)
    {
        bool chosen = false;
        ui::testing::Script script;
        script.When([] { return !ui::OpenPopupItemRects().empty(); },
                    [&] {
                        if (!shot.empty()) {
                            EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) +
                                                                    "/" + shot));
                        }
                        const auto rects = ui::OpenPopupItemRects();
                        chosen = true;
                        if (position >= static_cast<int>(rects.size())) {
                            ADD_FAILURE() << "the menu has " << rects.size() << " items";
                            ui::DismissOpenPopups();
                            return;
                        }
                        ui::testing::Tap(ui::testing::Centre(rects[position]));
                    });
        script.Start();
        ui::testing::Tap(opener);
        EXPECT_TRUE(
            ui::testing::RunUntil([&] { return chosen && ui::OpenPopupItemRects().empty(); }));
        ui::testing::Flush();
    }
    std::string WaitForRecord(const std::string& expected)
    {
        testsupport::WaitUntil([&] { return ReadFileText(Record()) == expected; },
                               std::chrono::seconds(10));
        return ReadFileText(Record());
    }
    std::vector<std::u16string> Told()
    {
        const auto boxes = device::ReadMessageLog(m_folder.Path() / "shell.log");
        std::vector<std::u16string> texts;
        if (boxes) {
            for (const device::MessageRequest& box : *boxes)
                texts.push_back(box.text);
        }
        return texts;
    }
    gdi::Point Caption()
    {
        return {m_host.ScreenRect().left + 20, m_host.ClientToScreen({0, 0}).y - 10};
    }
    gdi::Point SoftKey(int key)
    {
        ui::SoftKeyBar& bar = m_host.SoftKeys();
        return ui::testing::Centre(bar.KeyRect(key).Offset(bar.ClientToScreen({0, 0})));
    }

    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root{m_folder.Path()};
    device::MessageLog m_messages{m_folder.Path() / "shell.log"};
    std::unique_ptr<device::Registry> m_registry;
    ShellWindow m_host{m_root};
};

TEST_F(ShellMenusTest, ChoosingJextoNoteInTheNewMenuStartsJextoWithNew)
{
    ui::Menu empty = m_host.Menus().NewMenu();
    EXPECT_EQ(Texts(empty), std::vector<std::string>{"Nothing to make"});
    EXPECT_FALSE(empty.Item(0).enabled);

    InstallJexto();
    // A server registered but switched off is not offered.
    auto off = m_registry->CreateKey(RegistryHive::LocalMachine,
                                     std::u16string(device::kNewMenuExtensionsKey) +
                                         u"\\{00000000-0000-0000-0000-0000000000AA}");
    off->SetString(u"", u"Switched off");
    off->SetDword(u"Enabled", 0);
    ui::Menu menu = m_host.Menus().NewMenu();
    EXPECT_EQ(Texts(menu), std::vector<std::string>{"Jexto Note"});

    OpenAndChoose(SoftKey(0), 0, "shell-new-menu.png");
    EXPECT_EQ(WaitForRecord("1:New\n"), "1:New\n");
    EXPECT_TRUE(Told().empty());
}

TEST_F(ShellMenusTest, ANewMenuServerWhoseLibraryIsGoneIsSaid)
{
    InstallJexto();
    std::filesystem::remove(Host(u"\\Program Files\\Jexto\\JextoNewItem.dll"));
    OpenAndChoose(SoftKey(0), 0, "");
    EXPECT_EQ(Told(), std::vector<std::u16string>{
                          u"Jexto Note could not be made: its library \\Program "
                          u"Files\\Jexto\\JextoNewItem.dll is missing. Installing its program "
                          u"again may mend it."});
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(ShellMenusTest, TheStartMenuStartsTheChosenShortcutsProgramOrSaysWhyNot)
{
    InstallStub(u"\\Program Files\\Jexto\\Tovik.exe");
    const std::u16string programs = device::kStartMenuProgramsFolder;
    WriteFileText(Host(programs + u"\\Tovik.lnk"), "32#\"\\Program Files\\Jexto\\Tovik.exe\"");
    WriteFileText(Host(programs + u"\\calculator.lnk"), "19#\"\\Windows\\calc.exe\"");
    WriteFileText(Host(programs + u"\\Pictures & Videos.lnk"), "21#\"\\Windows\\pimg.exe\"");
    ui::Menu menu = m_host.Menus().StartMenu();
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"calculator", "Pictures && Videos", "Tovik"}));

    OpenAndChoose(Caption(), 2, "shell-start-menu.png");
    EXPECT_EQ(WaitForRecord("0:\n"), "0:\n") << "Tovik started without a command line";

    OpenAndChoose(Caption(), 0, "");
    EXPECT_EQ(Told(),
              std::vector<std::u16string>{u"calculator could not be started: No such file "
                                          u"or directory. Installing it again may mend it."});
}

TEST_F(ShellMenusTest, TheCaptionShowsAStartControlAndATapOnItOpensTheStartMenu)
{
    InstallStub(u"\\Program Files\\Jexto\\Tovik.exe");
    WriteFileText(Host(std::u16string(device::kStartMenuProgramsFolder) + u"\\Tovik.lnk"),
                  "32#\"\\Program Files\\Jexto\\Tovik.exe\"");
    const gdi::Rect start = m_host.CaptionStartControlRect();
    ASSERT_FALSE(start.IsEmpty()) << "the shell's caption shows its start control";
    const gdi::Rect caption = ui::LayOutScreen(ui::CurrentScreenProfile()).title;
    EXPECT_LE(start.bottom, caption.bottom);
    EXPECT_LT(start.right, caption.left + caption.Width() / 4) << "at the caption's left end";
    // Its bars stand out from the strip, which shows between them.
    const gdi::Colour strip = ui::testing::ScreenPixel({start.left - 2, start.top + 2});
    const int bar = static_cast<int>(start.Height()) / 5;
    EXPECT_NE(ui::testing::ScreenPixel({start.left + 2, start.top}), strip);
    EXPECT_EQ(ui::testing::ScreenPixel({start.left + 2, start.top + bar + bar / 2}), strip);
    EXPECT_NE(ui::testing::ScreenPixel({start.right - 3, start.top + 4 * bar}), strip);
    EXPECT_TRUE(
        ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/shell-start-control.png"));

    OpenAndChoose(ui::testing::Centre(start), 0, "");
    EXPECT_EQ(WaitForRecord("0:\n"), "0:\n") << "Tovik started from the Start menu";
}

TEST_F(ShellMenusTest, TheTaskSwitchListBringsARunningProgramToTheFrontAndStartsListedOnes)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t program = testsupport::RunInChild([&] {
        auto station = device::WindowStation::Open(m_root);
        const char byte = station && station->AddWindow(u"Calendar") ? 1 : 0;
        return write(ready[1], &byte, 1) == 1 ? (pause(), 0) : 1;
    });
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    auto station = device::WindowStation::Open(m_root);
    const auto front = station->AddWindow(u"Jexto");
    ASSERT_TRUE(front);
    InstallStub(u"\\Program Files\\Jexto\\Tovik.exe");
    WriteFileText(Host(u"\\Windows\\Start Menu\\Programs\\Tovik.lnk"),
                  "32#\"\\Program Files\\Jexto\\Tovik.exe\"");
    auto list = m_registry->CreateKey(RegistryHive::CurrentUser, device::kTaskSwitchKey);
    list->SetString(u"0", u"\\Windows\\Start Menu\\Programs\\Tovik.lnk");
    list->SetString(u"1", u"");

    // The shell's own window is no program to switch to.
    ui::Menu menu = m_host.Menus().TaskMenu();
    EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Calendar", "-", "Tovik"}));
    station->RemoveWindow(*front);
    OpenAndChoose(SoftKey(1), 0, "shell-task-list.png");
    ASSERT_TRUE(station->ForegroundWindow());
    EXPECT_EQ(station->ForegroundWindow()->title, u"Calendar");

    OpenAndChoose(SoftKey(1), 2, "");
    EXPECT_EQ(WaitForRecord("0:\n"), "0:\n");

    // A program that ended while its entry was shown.
    m_host.Menus().TaskMenu();
    kill(program, SIGKILL);
    testsupport::WaitForChild(program);
    EXPECT_TRUE(m_host.Menus().Carry(kFirstTaskItemCommand));
    EXPECT_EQ(Told(), std::vector<std::u16string>{u"Calendar is not running any more."});
}

} // namespace
} // namespace shell
