#include "platform/devicetool/DeviceToolTesting.h"

#include "platform/device/TextEncoding.h"

#include <unistd.h>

namespace devicetool {

std::vector<std::string> EmptyKeys(device::Registry& registry, device::RegistryHive hive,
                                   const std::u16string& path)
{
    std::vector<std::string> empty;
    for (const std::u16string& name : registry.SubkeyNames(hive, path)) {
        const std::u16string key = path.empty() ? name : path + u"\\" + name;
        const bool hasValue =
            registry.OpenKey(hive, key)->EnumerateValue(0, 1024, 1 << 20).status !=
            device::RegistryStatus::NoMoreItems;
        if (!hasValue && registry.SubkeyNames(hive, key).empty())
            empty.push_back(device::ToUtf8(key));
        for (std::string& below : EmptyKeys(registry, hive, key))
            empty.push_back(std::move(below));
    }
    return empty;
}

testsupport::ProgramRun DeviceToolFixture::Tool(std::vector<std::string> args)
{
    args.insert(args.begin(), {"--root", m_root.HostFolder().string()});
    return testsupport::RunProgram(m_tool, args);
}

std::filesystem::path DeviceToolFixture::Host(std::u16string_view devicePath) const
{
    return *m_root.ToHostPath(devicePath);
}

std::filesystem::path DeviceToolFixture::FakeBuiltPrograms(const std::string& version)
{
    const auto folder = m_folder.Path() / ("built" + version);
    for (const PackageFile& file : m_package.files) {
        testsupport::WriteFileText(folder / file.built,
                                   std::string("program ") + file.built + version);
    }
    return folder;
}

std::vector<std::string> DeviceToolFixture::LeftoversBesidePrograms() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             Host(m_package.files.front().devicePath).parent_path())) {
        if (entry.path().filename().string().starts_with("."))
            names.push_back(entry.path().filename());
    }
    return names;
}

void DeviceToolFixture::InstallStub(const char* stub, std::u16string_view devicePath)
{
    std::filesystem::create_directories(Host(devicePath).parent_path());
    std::filesystem::copy_file(stub, Host(devicePath));
}

void DeviceToolFixture::ExpectInstalled(const std::string& version)
{
    for (const PackageFile& file : m_package.files) {
        // Compared as a truth: an old program is a binary nobody wants printed.
        EXPECT_TRUE(testsupport::ReadFileText(Host(file.devicePath)) ==
                    std::string("program ") + file.built + version)
            << file.built << " is not the one built";
        EXPECT_EQ(access(Host(file.devicePath).c_str(), X_OK), 0);
    }
    auto registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(registry);
    for (const PackageValue& value : m_package.values) {
        auto key = registry->OpenKey(value.hive, value.key);
        ASSERT_TRUE(key) << device::ToUtf8(value.key);
        const auto query = key->QueryValue(value.name, 1024);
        EXPECT_EQ(query.data, value.text ? device::TerminatedUtf16Bytes(value.text)
                                         : device::DwordBytes(value.number));
    }
    for (const PackageSound& sound : m_package.sounds) {
        EXPECT_EQ(testsupport::ReadFileText(Host(sound.devicePath)).substr(0, 4), "RIFF");
    }
    for (const char16_t* folder : m_package.folders) {
        EXPECT_TRUE(std::filesystem::is_directory(Host(folder))) << device::ToUtf8(folder);
    }
}

void DeviceToolFixture::ExpectNothingOfThePackageLeft()
{
    for (const auto& entry : std::filesystem::directory_iterator(m_root.HostFolder())) {
        EXPECT_EQ(entry.path().filename(), ".device") << "left behind: " << entry.path();
    }
    auto registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(registry);
    for (const auto hive : {device::RegistryHive::LocalMachine, device::RegistryHive::CurrentUser,
                            device::RegistryHive::ClassesRoot}) {
        EXPECT_EQ(EmptyKeys(*registry, hive), std::vector<std::string>{});
    }
}

} // namespace devicetool
