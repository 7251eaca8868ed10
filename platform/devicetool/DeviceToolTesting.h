#pragma once
// What the device tool's tests share, whichever package the tool under test lays out: a device in
// a temporary folder, the tool run on it, stand-ins for the package's built programs, and the
// registry's empty keys.

#include "platform/device/DeviceRoot.h"
#include "platform/device/Registry.h"
#include "platform/devicetool/Package.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace devicetool {

// The keys below `path` that hold neither a value nor a subkey.
std::vector<std::string> EmptyKeys(device::Registry& registry, device::RegistryHive hive,
                                   const std::u16string& path = u"");

// REQUIRES: `tool` is the device tool built with `package`; both outlive the test.
class DeviceToolFixture : public ::testing::Test {
protected:
    DeviceToolFixture(const char* tool, const Package& package) : m_tool(tool), m_package(package)
    {
    }

    // The tool on this test's device.
    testsupport::ProgramRun Tool(std::vector<std::string> args);
    std::filesystem::path Host(std::u16string_view devicePath) const;
    // A folder of stand-ins for the built programs, each with its own content.
    std::filesystem::path FakeBuiltPrograms(const std::string& version = "");
    // Files an install left half-made in the folder of the package's first program.
    std::vector<std::string> LeftoversBesidePrograms() const;
    // A copy of `stub` at the device path.
    void InstallStub(const char* stub, std::u16string_view devicePath);
    // Every file of the package is the one built (`version` as FakeBuiltPrograms) and can run,
    // and every value of the package is in the registry.
    void ExpectInstalled(const std::string& version = "");
    // Only the device's own folder is left, and no key that holds nothing.
    void ExpectNothingOfThePackageLeft();

    const char* m_tool;
    const Package& m_package;
    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root{m_folder.Path() / "device"};
};

} // namespace devicetool
