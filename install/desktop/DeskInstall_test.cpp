// The desktop launcher as a person starts it: the real program in the package's folder on a
// temporary desktop, with the stand-in application manager registered under App Paths.

#include "install/desktop/DeskInstall.h"
#include "install/desktop/DesktopMachine.h"
#include "platform/device/DeviceRoot.h"
#include "platform/device/MessageBox.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using testsupport::ReadFileText;
using testsupport::WriteFileText;

// Maps to CEAppMgr.exe in m_managerFolder, because the desktop's drive C is the temporary folder;
// the two must stay in step.
constexpr char kManagerPath[] = "C:\\Program Files\\CEAppMgr\\CEAppMgr.exe";

// How far the manager's registration goes: no registry key, a key with no value, a name without a
// folder, a full path whose file is absent, and one whose file is there. The first ends in exit
// code 1 and the next two in 2; Missing passes the registry checks and fails only at the start.
enum class Manager { None, KeyOnly, NoBackslash, Missing, Installed };

// One row states what is set up before the run and what must hold after it. description and
// package say which files are placed in m_package; the two moved flags say which of them end up in
// the manager's folder.
struct Case {
    const char* what;
    Manager manager;
    bool description;
    bool package;
    std::string commandLine;
    int exitCode;
    std::string message; // "" for none
    bool descriptionMoved;
    bool packageMoved;
};

class DeskInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_package);
        std::filesystem::create_directories(m_managerFolder);
    }

    void Register(Manager manager)
    {
        auto registry = m_desktop.OpenRegistry();
        ASSERT_TRUE(registry);
        if (manager == Manager::None)
            return;
        auto key = registry->CreateKey(device::RegistryHive::LocalMachine,
                                       device::ToUtf16(kAppManagerKey));
        if (manager == Manager::NoBackslash)
            key->SetString(u"", u"CEAppMgr.exe");
        if (manager == Manager::Missing || manager == Manager::Installed)
            key->SetString(u"", device::ToUtf16(kManagerPath));
        if (manager == Manager::Installed) {
            // copy_file throws when the target exists, so the manager's folder has to be free of
            // an earlier copy.
            std::filesystem::copy_file(JEXTO_APPMGR, m_managerFolder / "CEAppMgr.exe");
        }
    }

    testsupport::ProgramRun Run(const std::string& commandLine)
    {
        // The launcher works in the folder it was started in.
        const auto before = std::filesystem::current_path();
        // The current folder belongs to the whole test process and the child inherits it, so it is
        // changed just for the run and put back afterwards.
        std::filesystem::current_path(m_package);
        const auto run =
            testsupport::RunProgram(JEXTO_DESKINSTALL, {commandLine},
                                    {{"JEXTO_DESKTOP_ROOT", m_folder.Path().string()},
                                     {"JEXTO_DEVICE_ROOT", (m_folder.Path() / "device").string()},
                                     {"JEXTO_DEVICE_TOOL", JEXTO_DEVICE_TOOL},
                                     {"JEXTO_MESSAGE_LOG", m_messages.string()},
                                     {"JEXTO_APPMGR_LOG", m_managerLog.string()}});
        std::filesystem::current_path(before);
        return run;
    }

    // Leaves the log in place, so a test with several runs has to remove it between them. No box
    // at all gives an empty list.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& box :
             device::ReadMessageLog(m_messages).value_or(std::vector<device::MessageRequest>{})) {
            EXPECT_EQ(box.caption, u"Error");
            texts.push_back(device::ToUtf8(box.text));
        }
        return texts;
    }

    testsupport::TestFolder m_folder;
    DesktopMachine m_desktop{m_folder.Path()};
    std::filesystem::path m_package = m_folder.Path() / "Downloads" / "Jexto";
    std::filesystem::path m_managerFolder = m_folder.Path() / "Program Files" / "CEAppMgr";
    std::filesystem::path m_messages = m_folder.Path() / "messages.log";
    std::filesystem::path m_managerLog = m_folder.Path() / "appmgr.log";
};

// The launcher checks the registry and then the paths, moves the description and then the package,
// and starts the manager last. Moves are not undone: with the package missing the description has
// already moved, and with the manager missing both have.
TEST_F(DeskInstallTest, ExitCodesMessagesAndWhatMoves)
{
    // Behind "C:\Downloads\Jexto\", which has 19 characters, this gives 319, or 320 with the
    // terminator. That is over the limit of 264, so nothing moves.
    const std::string longName(300, 'j');
    const std::vector<Case> cases = {
        {"no App Paths key", Manager::None, true, true, "Jexto.cab", 1, kManagerMissing, false,
         false},
        {"key without file name", Manager::KeyOnly, true, true, "Jexto.cab", 2, kManagerMissing,
         false, false},
        {"file name without folder", Manager::NoBackslash, true, true, "Jexto.cab", 2,
         kManagerMissing, false, false},
        {"description missing", Manager::Installed, false, true, "Jexto.cab", 3,
         kCannotCopyDescription, false, false},
        {"package missing", Manager::Installed, true, false, "Jexto.cab", 3,
         "Unable to copy Jexto.cab", true, false},
        {"package up a folder", Manager::Installed, true, true, "..\\Jexto.cab", 3,
         "Unable to copy ..\\Jexto.cab", false, false},
        {"package in a subfolder", Manager::Installed, true, true, "sub/Jexto.cab", 3,
         "Unable to copy sub/Jexto.cab", false, false},
        {"package on a drive", Manager::Installed, true, true, "D:Jexto.cab", 3,
         "Unable to copy D:Jexto.cab", false, false},
        {"package name overflows", Manager::Installed, true, true, longName, 3,
         "Unable to copy " + longName, false, false},
        {"manager not there", Manager::Missing, true, true, "Jexto.cab", 3, kCannotLaunch, true,
         true},
    };
    for (const Case& c : cases) {
        // Everything is built anew for each case, since the earlier ones leave moved files, a key
        // and messages behind.
        m_desktop.OpenRegistry()->DeleteKey(device::RegistryHive::LocalMachine,
                                            device::ToUtf16(kAppManagerKey));
        std::filesystem::remove_all(m_managerFolder);
        std::filesystem::remove_all(m_package);
        std::filesystem::create_directories(m_managerFolder);
        std::filesystem::create_directories(m_package);
        std::filesystem::remove(m_messages);
        Register(c.manager);
        // A description left by an earlier package goes only once the new one is there.
        WriteFileText(m_managerFolder / "setup.ini", "earlier");
        if (c.description)
            WriteFileText(m_package / "setup.ini", "[Jexto]\nCabFiles = Jexto.cab\n");
        // A name of 300 characters is too long for a file on Linux, so a short one is written
        // instead; the launcher refuses the name before it looks for the file.
        if (c.package)
            WriteFileText(m_package / (c.commandLine.size() < 200 ? c.commandLine : "x.cab"),
                          "package");
        const auto run = Run(c.commandLine);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.errors;
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.message})
            << c.what;
        EXPECT_EQ(ReadFileText(m_managerFolder / "setup.ini"),
                  c.descriptionMoved ? "[Jexto]\nCabFiles = Jexto.cab\n" : "earlier")
            << c.what;
        // The source remains just when it was placed and not moved, so a move that only copied
        // would fail here.
        EXPECT_EQ(std::filesystem::exists(m_package / "setup.ini"),
                  c.description && !c.descriptionMoved)
            << c.what;
        EXPECT_EQ(std::filesystem::exists(m_managerFolder / "Jexto.cab"), c.packageMoved) << c.what;
    }
    // The log lies outside the folders cleared in the loop, so this one check shows that no case
    // started the manager.
    EXPECT_FALSE(std::filesystem::exists(m_managerLog));
}

// The desktop reads the manager's name within 261 bytes, its terminator included.
TEST_F(DeskInstallTest, TheManagersNameIsReadUpTo260Characters)
{
    const struct {
        size_t folderLength; // of the folder below Program Files
        int exitCode;
        std::string message;
    } cases[] = {
        {230, 3, kCannotLaunch},
        {231, 2, kManagerMissing},
    };
    for (const auto& c : cases) {
        const std::string folder(c.folderLength, 'm');
        const std::string manager = "C:\\Program Files\\" + folder + "\\CEAppMgr.exe";
        SCOPED_TRACE(manager.size());
        const auto managerFolder = m_folder.Path() / "Program Files" / folder;
        std::filesystem::create_directories(managerFolder);
        m_desktop.OpenRegistry()
            ->CreateKey(device::RegistryHive::LocalMachine, device::ToUtf16(kAppManagerKey))
            ->SetString(u"", device::ToUtf16(manager));
        std::filesystem::remove(m_messages);
        WriteFileText(m_package / "setup.ini", "[Jexto]\nCabFiles = Jexto.cab\n");
        WriteFileText(m_package / "Jexto.cab", "package");
        const auto run = Run("Jexto.cab");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        // A name that was read is the folder the files go to.
        EXPECT_EQ(std::filesystem::exists(managerFolder / "setup.ini"), c.exitCode == 3);
    }
}

TEST_F(DeskInstallTest, HandsThePackageToTheManagerWhichInstallsItOnTheDevice)
{
    Register(Manager::Installed);
    WriteFileText(m_package / "setup.ini",
                  "[CEAppManager]\nComponent = Jexto\n[Jexto]\nCabFiles = Jexto.cab\n");
    WriteFileText(m_package / "Jexto.cab", std::string(JEXTO_PROGRAM_FOLDER) + "\n");
    const auto run = Run("Jexto.cab");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_NE(run.errors.find("Launching C:\\Program Files\\CEAppMgr\\CEAppMgr.exe \"C:\\Program "
                              "Files\\CEAppMgr\\setup.ini\"\n"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(std::filesystem::exists(m_package / "setup.ini"));
    EXPECT_FALSE(std::filesystem::exists(m_package / "Jexto.cab"));
    const device::DeviceRoot device(m_folder.Path() / "device");
    const auto program = *device.ToHostPath(u"\\Program Files\\Jexto\\Jexto.exe");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(program); }));
    EXPECT_EQ(ReadFileText(m_managerLog), "\"C:\\Program Files\\CEAppMgr\\setup.ini\"\n");
}

TEST_F(DeskInstallTest, TheStandInLaysOutADesktopOnWhichTheLauncherInstallsTheDevice)
{
    const testsupport::Environment desktop{
        {"JEXTO_DESKTOP_ROOT", m_folder.Path().string()},
        {"JEXTO_DEVICE_ROOT", (m_folder.Path() / "device").string()},
        {"JEXTO_MESSAGE_LOG", m_messages.string()}};
    const auto laid = testsupport::RunProgram(JEXTO_APPMGR, {"--lay-out-desktop"}, desktop);
    ASSERT_EQ(laid.exitCode, 0) << laid.errors;
    const std::string packageFolder = (m_folder.Path() / "Downloads" / "Jexto").string();
    EXPECT_NE(laid.output.find("cd '" + packageFolder + "' && JEXTO_DESKTOP_ROOT='"),
              std::string::npos)
        << laid.output;

    // The second command as printed, without naming the device tool: it is beside the programs.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(packageFolder);
    const auto run = testsupport::RunProgram(JEXTO_DESKINSTALL, {"Jexto.cab"}, desktop);
    std::filesystem::current_path(before);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const device::DeviceRoot device(m_folder.Path() / "device");
    const auto program = *device.ToHostPath(u"\\Program Files\\Jexto\\Jexto.exe");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return std::filesystem::exists(program); }));
}

} // namespace
