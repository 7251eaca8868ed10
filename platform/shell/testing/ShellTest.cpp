/*
 * Sets up a device in a temporary folder with the shell window shown over it, and works its menus
 * through simulated taps. SetUp prepares the environment and the message presenter before it
 * creates the window, and TearDown takes the presenter away again. OpenAndChoose makes a choice in
 * a menu, while WaitForRecord and Told read the outcome back from files in the folder.
 */
#include "platform/shell/testing/ShellTest.h"

#include "platform/device/NewMenu.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SoftKeyBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <chrono>
#include <cstdlib>

namespace shell::testing {

std::vector<std::string> Texts(ui::Menu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < menu.Count(); ++i)
        texts.push_back(menu.Item(i).kind == ui::MenuItem::Kind::Separator ? "-"
                                                                           : menu.Item(i).text);
    return texts;
}

void ShellTest::SetUp()
{
    ui::SetScreenProfile({480, 640, 192});
    // The variables are set before the window is created, so programs started from then on inherit
    // them.
    setenv("JEXTO_DEVICE_ROOT", m_folder.Path().c_str(), 1);
    setenv("JEXTO_STUB_RECORD", Record().c_str(), 1);
    setenv("JEXTO_MESSAGE_LOG", (m_folder.Path() / "server-messages.log").c_str(), 1);
    // Installed before the window is created, so a message box shown during creation is logged as
    // well.
    ui::UseMessagePresenter(&m_messages);
    m_registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(m_registry);
    ASSERT_TRUE(m_host.Create());
    m_host.Show(true);
    ui::testing::Flush();
}

void ShellTest::TearDown()
{
    // The presenter is a member of this fixture and must not stay installed after the fixture is
    // destroyed.
    ui::UseMessagePresenter(nullptr);
    unsetenv("JEXTO_STUB_RECORD");
    unsetenv("JEXTO_MESSAGE_LOG");
    ui::testing::Flush();
}

void ShellTest::InstallStub(std::u16string_view devicePath)
{
    std::filesystem::create_directories(Host(devicePath).parent_path());
    // copy_file throws when the target exists, so a device path can be given a stub only once per
    // test.
    std::filesystem::copy_file(JEXTO_DEVICE_STUB, Host(devicePath));
}

void ShellTest::RegisterNewMenuServer(std::u16string_view classId, std::u16string_view text,
                                      uint32_t enabled, std::u16string_view library)
{
    auto menu = m_registry->CreateKey(device::RegistryHive::LocalMachine,
                                      std::u16string(device::kNewMenuExtensionsKey) + u"\\" +
                                          std::u16string(classId));
    // A failed assertion here ends this helper alone; the test that called it goes on, marked as
    // failed.
    ASSERT_TRUE(menu);
    menu->SetString(u"", text);
    menu->SetDword(u"Enabled", enabled);
    auto server = m_registry->CreateKey(device::RegistryHive::ClassesRoot,
                                        u"CLSID\\" + std::u16string(classId) + u"\\InProcServer32");
    ASSERT_TRUE(server);
    server->SetString(u"", library);
}

void ShellTest::OpenAndChoose(gdi::Point opener, int position, const std::string& shot)
{
    bool chosen = false;
    ui::testing::Script script;
    // The script is started before the tap on the opener, so it is already watching when the menu
    // appears.
    script.When([] { return !ui::OpenPopupItemRects().empty(); },
                [&] {
                    if (!shot.empty()) {
                        EXPECT_TRUE(
                            ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/" + shot));
                    }
                    const auto rects = ui::OpenPopupItemRects();
                    // Set before the position is checked, so the wait below can also end when the
                    // item does not exist. With 3 items, position 3 records a failure and
                    // dismisses the menu.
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
    // No open menu is also the state before the tap takes effect, so the wait needs `chosen` as
    // well.
    EXPECT_TRUE(ui::testing::RunUntil([&] { return chosen && ui::OpenPopupItemRects().empty(); }));
    ui::testing::Flush();
}

std::string ShellTest::WaitForRecord(const std::string& expected)
{
    testsupport::WaitUntil([&] { return testsupport::ReadFileText(Record()) == expected; },
                           std::chrono::seconds(10));
    // Read again whether or not the wait succeeded, so a failed comparison shows what was really
    // recorded.
    return testsupport::ReadFileText(Record());
}

std::vector<std::u16string> ShellTest::Told()
{
    const auto boxes = device::ReadMessageLog(m_folder.Path() / "shell.log");
    std::vector<std::u16string> texts;
    // A log that cannot be read gives an empty list, the same as no boxes shown.
    if (boxes) {
        for (const device::MessageRequest& box : *boxes)
            texts.push_back(box.text);
    }
    return texts;
}

gdi::Point ShellTest::Caption()
{
    // The caption lies above the client area: with the client origin at y 40, the tap lands at y
    // 30.
    return {m_host.ScreenRect().left + 20, m_host.ClientToScreen({0, 0}).y - 10};
}

gdi::Point ShellTest::SoftKey(int key)
{
    ui::SoftKeyBar& bar = m_host.SoftKeys();
    // The key's rectangle is relative to the bar, so it is moved by the bar's origin on the
    // screen.
    return ui::testing::Centre(bar.KeyRect(key).Offset(bar.ClientToScreen({0, 0})));
}

} // namespace shell::testing
