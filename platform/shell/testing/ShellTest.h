#pragma once
// What the tests of the device's shell share: a device in a temporary folder with its registry, the
// shell's window shown over it on the display, and a person's taps on its menus. Stand-in programs
// the shell starts record their command lines in Record(); the message boxes the shell shows are
// logged, and Told() gives their texts. What a package installs is the test's own to lay out.

#include "platform/device/DeviceRoot.h"
#include "platform/device/MessageBox.h"
#include "platform/device/Registry.h"
#include "platform/gdi/Geometry.h"
#include "platform/shell/ShellWindow.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell::testing {

// A menu's item texts, "-" for a separator.
std::vector<std::string> Texts(ui::Menu& menu);

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Record() const { return m_folder.Path() / "stub.txt"; }
    std::filesystem::path Host(std::u16string_view devicePath) const
    {
        return *m_root.ToHostPath(devicePath);
    }
    // The stand-in program at `devicePath`.
    void InstallStub(std::u16string_view devicePath);
    // A New-menu server registered as the shell reads it: its menu key under the NewMenu
    // extensions key, named by `classId` ("{...}"), and its class's InProcServer32 library.
    void RegisterNewMenuServer(std::u16string_view classId, std::u16string_view text,
                               uint32_t enabled, std::u16string_view library);

    // Taps `opener` (screen coordinates) as a person opens a menu, saves the screen as `shot` (when
    // named) once the menu is up and taps the item at `position`; then waits until the menu has
    // gone.
    void OpenAndChoose(gdi::Point opener, int position, const std::string& shot);
    // The record once it reads `expected`, or as it stands after a generous wait.
    std::string WaitForRecord(const std::string& expected);
    // The texts of the message boxes the shell has shown.
    std::vector<std::u16string> Told();
    // A point of the shell window's caption, and the centre of soft key `key`.
    gdi::Point Caption();
    gdi::Point SoftKey(int key);

    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root{m_folder.Path()};
    device::MessageLog m_messages{m_folder.Path() / "shell.log"};
    std::unique_ptr<device::Registry> m_registry;
    ShellWindow m_host{m_root};
};

} // namespace shell::testing
