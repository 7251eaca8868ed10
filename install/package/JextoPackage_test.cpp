/*
 * Runs the real device tool against a device folder made for the test and checks what install,
 * uninstall and status leave in its files and registry. The fixture supplies the device root, the
 * fake built programs and the general checks; the tests add what is particular to Jexto's package.
 * They cover a repeated install and removal, a damaged registry, an install over a running
 * program, and the status listing.
 */
#include "install/package/JextoPackage.h"

#include "Shared/ProgramContract.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/Registry.h"
#include "platform/device/TimedStart.h"
#include "platform/devicetool/DeviceToolTesting.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using testsupport::ReadFileText;

// jexto-device, which lays out Jexto's package.
class JextoDeviceTest : public devicetool::DeviceToolFixture {
protected:
    // The fixture gets the package's tables too, so its general checks look for the same files and
    // keys that the tool lays out.
    JextoDeviceTest() : DeviceToolFixture(JEXTO_DEVICE_TOOL, JextoPackage()) {}
};

TEST_F(JextoDeviceTest, InstallLaysOutThePackageAndUninstallRemovesIt)
{
    const auto built = FakeBuiltPrograms();
    // The second pass installs over the first and must end in the same state, which shows that
    // existing files and keys do not stop an install.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first install" : "installed again");
        const auto run = Tool({"install", "--from", built.string()});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectInstalled();
        auto registry = device::Registry::Open(m_root.RegistryFile());
        ASSERT_TRUE(registry);
        EXPECT_TRUE(registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey));
        // The number before # counts the characters after it: 30 for the path and 2 for the quotes
        // make 32. A longer install path changes both parts.
        EXPECT_EQ(ReadFileText(Host(u"\\Windows\\Start Menu\\Programs\\Tovik.lnk")),
                  "32#\"\\Program Files\\Jexto\\Tovik.exe\"");
        EXPECT_TRUE(std::filesystem::exists(Host(u"\\Windows\\Default.wav")));
        EXPECT_TRUE(std::filesystem::is_directory(Host(u"\\Windows\\Temp")));
    }

    // A key from outside the package is added so that the uninstall can be seen to leave it alone.
    auto registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(registry->CreateKey(device::RegistryHive::CurrentUser, u"Software\\Other")
                    ->SetDword(u"Kept", 1) == device::RegistryStatus::Ok);
    auto starts = device::TimedStarts::Open(m_root);
    // The entry at index 1 of the files is JextoNotifier. A start registered for it must disappear
    // with the program, or the device would be left with a start for a file that is gone.
    ASSERT_TRUE(
        starts->Register(JextoPackage().files[1].devicePath, std::chrono::sys_seconds(100s)));

    const auto run = Tool({"uninstall"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectNothingOfThePackageLeft();
    // These keys are looked up through the registry object opened before the uninstall, so it has
    // to see the changes the tool made in the meantime.
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::CurrentUser, kFilePathsKey));
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey));
    EXPECT_FALSE(registry->OpenKey(device::RegistryHive::LocalMachine, kInstallKey));
    // The shell's key goes with its last value, or keeps the others without this one.
    const auto shell = registry->OpenKey(device::RegistryHive::CurrentUser, kShellKey);
    EXPECT_TRUE(!shell ||
                shell->QueryValue(u"HasKeyboard", 4).status == device::RegistryStatus::NotFound);
    EXPECT_TRUE(registry->OpenKey(device::RegistryHive::CurrentUser, u"Software\\Other"));
    EXPECT_TRUE(starts->List().empty()) << "the removed notifier is not started any more";
}

// Goes through three installs over a damaged registry: refused without --new-registry, refused
// with it while a program of the device runs, and accepted once that program is gone.
TEST_F(JextoDeviceTest, AnUnreadableRegistryIsMovedAsideOnlyWhenAskedAndNothingOfTheDeviceRuns)
{
    const auto built = FakeBuiltPrograms();
    ASSERT_EQ(Tool({"install", "--from", built.string()}).exitCode, 0);
    // The notes lie in the install folder but are no file of the package, so they must come
    // through the replacement unchanged.
    const auto notes = Host(u"\\Program Files\\Jexto\\Notes.jxn");
    testsupport::WriteFileText(notes, "the notes");
    // A run of one letter has no database header, so opening it fails with "file is not a
    // database". Its exact content is compared later to show that the file was left alone and then
    // moved whole.
    const std::string damage(8192, 'Z');
    testsupport::WriteFileText(m_root.RegistryFile(), damage);

    // The refusal has to give the reason and also the command that gets past it, as both texts are
    // checked.
    const auto refused = Tool({"install", "--from", built.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.errors.find("cannot open the registry: " + m_root.RegistryFile().string() +
                                  ": file is not a database\n"),
              std::string::npos)
        << refused.errors;
    EXPECT_NE(refused.errors.find("run: jexto-device install --new-registry\n"), std::string::npos)
        << refused.errors;

    {
        // A program of the device holds its channel open.
        device::ChannelError error;
        // The channel file is named after this test's own process, and that is the process number
        // the tool must report. The channel closes at the end of the block, which lets the last
        // install go ahead.
        auto channel = device::ProcessChannel::Open(
            m_root.SystemFile("channel-" + std::to_string(getpid())).string(), error);
        ASSERT_TRUE(channel) << error.text;
        const auto running = Tool({"install", "--from", built.string(), "--new-registry"});
        EXPECT_EQ(running.exitCode, 1);
        EXPECT_NE(running.errors.find("left as it is because a program of the device runs "
                                      "(process " +
                                      std::to_string(getpid()) + ")"),
                  std::string::npos)
            << running.errors;
    }
    // The refused attempts must not have touched the damaged file, not even by moving it.
    EXPECT_EQ(ReadFileText(m_root.RegistryFile()), damage);

    const auto replaced = Tool({"install", "--from", built.string(), "--new-registry"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.errors;
    // The name of the moved file has a part after the prefix that the test does not know, so the
    // folder is searched. Exactly one match shows that the refused installs moved nothing aside.
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(m_root.SystemFile("")))
        if (entry.path().filename().string().starts_with("registry.db.damaged-"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFileText(aside.front()), damage);
    EXPECT_NE(replaced.output.find("moved the registry that could not be opened to " +
                                   aside.front().string() + "\n"),
              std::string::npos)
        << replaced.output;
    // A new registry must be in place and already hold the package's keys, not just be an empty
    // database.
    auto registry = device::Registry::Open(m_root.RegistryFile());
    ASSERT_TRUE(registry);
    EXPECT_TRUE(registry->OpenKey(device::RegistryHive::CurrentUser, kFilePathsKey));
    EXPECT_EQ(ReadFileText(notes), "the notes");
}

TEST_F(JextoDeviceTest, InstallingAgainWhileAProgramRunsReplacesEveryProgram)
{
    // The running program is a real one started from its device path, as Jexto is under tools/run.
    const auto first = FakeBuiltPrograms("1");
    // The fake Jexto is replaced by a real executable, because the test has to start it from its
    // device path.
    std::filesystem::copy_file(JEXTO_DEVICE_STUB, first / "Jexto",
                               std::filesystem::copy_options::overwrite_existing);
    // A real program needs the platform's real libraries beside it.
    for (const devicetool::PackageFile& file : JextoPackage().files) {
        // Only names that start with "lib" are taken from the stub's own folder; the other
        // programs and the plug-ins stay fakes.
        const auto built = std::filesystem::path(JEXTO_DEVICE_STUB).parent_path() / file.built;
        if (std::string_view(file.built).starts_with("lib"))
            std::filesystem::copy_file(built, first / file.built,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_EQ(Tool({"install", "--from", first.string()}).exitCode, 0);
    const auto record = m_folder.Path() / "record.txt";
    // The program must still be running after the second install, so it is given an event name
    // that is never set and a delay of 60000 ms, far longer than the test needs.
    testsupport::BackgroundProgram running(Host(u"\\Program Files\\Jexto\\Jexto.exe"), {},
                                           {{"JEXTO_STUB_RECORD", record.string()},
                                            {"JEXTO_STUB_EVENT", "Never_Set"},
                                            {"JEXTO_STUB_DELAY_MS", "60000"},
                                            {"JEXTO_DEVICE_ROOT", m_root.HostFolder().string()}});
    // The record file shows that the program has really started; installing before that would not
    // test replacing a file in use.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(record); }));

    const auto run = Tool({"install", "--from", FakeBuiltPrograms("2").string()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The builds are marked "1" and "2", so a file left over from the first install would be
    // noticed here.
    ExpectInstalled("2");
    EXPECT_TRUE(LeftoversBesidePrograms().empty());
    // Signal 0 delivers nothing; kill then only tells whether the process exists.
    EXPECT_EQ(kill(running.Pid(), 0), 0) << "the running copy goes on with its old program";
}

TEST_F(JextoDeviceTest, StatusShowsTheRegistryValuesTheProgramsUse)
{
    ASSERT_EQ(Tool({"install", "--from", FakeBuiltPrograms().string()}).exitCode, 0);
    auto run = Tool({"status"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(
        run.output.find(
            "HKEY_CURRENT_USER\\Software\\Quorvane\\Jexto\\FilePaths\\AppName = \"Jexto.exe\"\n"),
        std::string::npos)
        << run.output;
    // After the uninstall the value must still be listed, now as (missing), so status shows what
    // is absent instead of dropping the line.
    ASSERT_EQ(Tool({"uninstall"}).exitCode, 0);
    run = Tool({"status"});
    EXPECT_NE(run.output.find(
                  "HKEY_CURRENT_USER\\Software\\Quorvane\\Jexto\\FilePaths\\AppName = (missing)\n"),
              std::string::npos)
        << run.output;
}

} // namespace
