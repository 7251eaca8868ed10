/*
 * Tests program starts by running a real stub program that writes what it received to a record
 * file. The fixture installs the stub under a temporary device root and passes the record's path
 * through the environment, which the started program inherits. Since starts do not wait, the tests
 * poll that file, an event or the process state before they check. The last test runs a host shell
 * instead and reads back the arguments it was given.
 */
#include "platform/device/Process.h"

#include "platform/device/NamedEvent.h"
#include "platform/device/ProcessIdentity.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

namespace device {
namespace {

using namespace std::chrono_literals;
using testsupport::ReadFileText;
using testsupport::TestFolder;

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_record = m_folder.Path() / "record.txt";
        // Set in the test's own environment, which StartProgram copies for the child apart from
        // the device root.
        setenv("JEXTO_STUB_RECORD", m_record.c_str(), 1);
        // Cleared so that a name set by an earlier test in this process does not reach the next
        // stub.
        unsetenv("JEXTO_STUB_EVENT");
        InstallStub(m_folder.Path() / "Programs" / "stub.exe");
    }
    static void InstallStub(const std::filesystem::path& where)
    {
        std::filesystem::create_directories(where.parent_path());
        std::filesystem::copy_file(JEXTO_DEVICE_STUB, where);
    }
    // Each recorded start ends with a newline, so the newline count tells how many have finished
    // writing. The text is returned whether or not the count was reached, and the caller's
    // comparison shows what is missing.
    std::string WaitForRecord(size_t lines)
    {
        testsupport::WaitUntil([&] {
            const std::string text = ReadFileText(m_record);
            return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines;
        });
        return ReadFileText(m_record);
    }

    TestFolder m_folder;
    // Built from m_folder, so it must stay declared after it; members are initialized in
    // declaration order.
    DeviceRoot m_root{m_folder.Path()};
    std::filesystem::path m_record;
};

TEST_F(ProcessTest, TheProgramGetsTheWholeCommandLineAsItsOneArgument)
{
    struct Case {
        const char16_t* commandLine;
        const char* recorded;
    } const cases[] = {
        {u"Capture", "1:Capture\n"},
        {u"", "0:\n"},
        {u"12Index", "1:12Index\n"},
        {u"two words \"quoted\" $HOME;|&", "1:two words \"quoted\" $HOME;|&\n"},
    };
    std::string expected;
    // The record grows across cases, and each start waits for its line before the next begins,
    // which keeps the lines in order.
    for (const Case& c : cases) {
        const ProgramStart start = StartProgram(m_root, u"\\Programs\\stub.exe", c.commandLine);
        ASSERT_TRUE(start) << start.error.text;
        expected += c.recorded;
        EXPECT_EQ(WaitForRecord(std::count(expected.begin(), expected.end(), '\n')), expected);
    }
}

TEST_F(ProcessTest, AStartThatCannotRunFailsAtOnceWithTheReason)
{
    std::filesystem::create_directories(m_folder.Path() / "Folder");
    testsupport::WriteFileText(m_folder.Path() / "plain.txt", "not a program");
    testsupport::WriteFileText(m_folder.Path() / "junk.exe", "\x01\x02 not a program either");
    // The execute bit lets this file pass the check made before the start, so its error has to
    // come from posix_spawn itself.
    chmod((m_folder.Path() / "junk.exe").c_str(), 0755);
    // The codes come from three stages: EINVAL from mapping the path, ENOENT, EISDIR and EACCES
    // from the file check, and ENOEXEC from the spawn.
    struct Case {
        const char16_t* path;
        int code;
    } const cases[] = {
        {u"\\Program Files\\Jexto\\Jexto.exe", ENOENT},
        {u"\\Folder", EISDIR},
        {u"\\plain.txt", EACCES},
        {u"\\junk.exe", ENOEXEC},
        {u"\\..\\Programs\\stub.exe", EINVAL},
    };
    for (const Case& c : cases) {
        const ProgramStart start = StartProgram(m_root, c.path, u"Capture");
        EXPECT_FALSE(start);
        EXPECT_EQ(start.pid, 0);
        EXPECT_EQ(start.error.code, c.code) << start.error.text;
        EXPECT_FALSE(start.error.text.empty());
    }
    EXPECT_EQ(ReadFileText(m_record), "") << "nothing ran";
}

TEST_F(ProcessTest, TheProgramRunsOnTheSameDevice)
{
    TestFolder elsewhere;
    // The caller's environment deliberately names another root, which the started program must not
    // see.
    setenv(kDeviceRootVariable, elsewhere.Path().c_str(), 1);
    setenv("JEXTO_STUB_EVENT", "Ready", 1);
    auto ready = NamedEvent::CreateOrOpen(m_root, u"Ready", EventReset::Manual, false);
    ASSERT_TRUE(ready);
    ASSERT_TRUE(StartProgram(m_root, u"\\Programs\\stub.exe", u""));
    // The event was created under m_root, so the stub can signal it only if it was given that
    // root.
    EXPECT_EQ(ready->Wait(30s), WaitResult::Signalled);
    // The variable belongs to the whole test process, so it is removed before other tests run.
    unsetenv(kDeviceRootVariable);
}

TEST_F(ProcessTest, EndedProgramsAreReaped)
{
    std::vector<pid_t> started;
    for (int i = 0; i < 3; ++i) {
        const ProgramStart start = StartProgram(m_root, u"\\Programs\\stub.exe", u"x");
        ASSERT_TRUE(start);
        started.push_back(start.pid);
    }
    WaitForRecord(3);
    for (pid_t pid : started) {
        // IsAlive is already false for a zombie, so this waits for the program to end, not for it
        // to be reaped.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !IsAlive(IdentityOf(pid)); }));
    }
    // Later starts may have reaped the earlier programs, but the last one depends on this call.
    ReapEndedPrograms();
    for (pid_t pid : started) {
        // Signal 0 sends nothing and still succeeds on a zombie, so ESRCH proves the status was
        // collected.
        EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH)
            << "process " << pid << " left as a zombie";
    }
}

TEST(StartHostProgramTest, PassesEachArgumentAsItIsAndSaysWhenTheProgramIsMissing)
{
    testsupport::TestFolder folder;
    const std::filesystem::path out = folder.Path() / "args.txt";
    // Quotes, a space and a semicolon would make a shell run touch and create the file, if one
    // ever parsed this text.
    const std::string weird =
        "https://x.example/a b;touch '" + (folder.Path() / "owned").string() + "'";
    // After the script, sh takes the next argument as $0, here the output file, and the rest as
    // "$@". printf repeats its format for each, so two arguments give two parts, each ending in a
    // bar.
    const ProgramStart start = StartHostProgram(
        "sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", out.string(), weird, "$HOME"});
    ASSERT_TRUE(start) << start.error.text;
    int status = 0;
    // The test collects this status itself; the next start then gets ECHILD for the pid and drops
    // it from the list.
    ASSERT_EQ(waitpid(start.pid, &status, 0), start.pid);
    EXPECT_EQ(testsupport::ReadFileText(out), weird + "|$HOME|");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "owned")) << "no shell read the argument";

    const ProgramStart missing = StartHostProgram("no-such-program-anywhere", {"x"});
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error.code, ENOENT);
}

} // namespace
} // namespace device
