// Jexto's New-menu server in the device's shell on a display, over a device in a temporary folder:
// the shell loads the package's own server from the path it registered, and a person's tap on its
// entry starts a stand-in main program with "New".

#include "platform/device/Com.h"
#include "platform/device/NewMenu.h"
#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"
#include "platform/shell/testing/ShellTest.h"
#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

namespace {

using device::RegistryHive;
using shell::testing::Texts;

class ShellNewMenuTest : public shell::testing::ShellTest {
protected:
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
};

TEST_F(ShellNewMenuTest, ChoosingJextoNoteInTheNewMenuStartsJextoWithNew)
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

} // namespace
