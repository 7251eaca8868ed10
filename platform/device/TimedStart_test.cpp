/*
 * Tests the schedule at three levels: which registrations are due at a given moment, whether they
 * outlive the object that wrote them, and what happens when due programs are really started. The
 * tests pass the moment in as an argument, so none of them waits for a clock. Each works in a
 * temporary folder that serves as the device root.
 */
#include "platform/device/TimedStart.h"

#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/device/TextEncoding.h"

#include <gtest/gtest.h>

namespace device {
namespace {

using namespace std::chrono_literals;
using std::chrono::sys_seconds;
using testsupport::TestFolder;

// An arbitrary fixed instant; the cases depend only on distances from it.
constexpr sys_seconds kNoon{std::chrono::seconds(1'700'000'000)};

class TimedStartTest : public ::testing::Test {
protected:
    // Reports a failed open with EXPECT, since gtest's ASSERT macros work only in functions
    // returning void; callers get the null pointer.
    std::unique_ptr<TimedStarts> OpenStarts()
    {
        SystemError error;
        auto starts = TimedStarts::Open(m_root, &error);
        EXPECT_TRUE(starts) << error.text;
        return starts;
    }
    TestFolder m_folder;
    // Must stay below m_folder: members are initialised in order of declaration, and the root is
    // built from the folder's path.
    DeviceRoot m_root{m_folder.Path()};
};

// Each case registers, cancels and then takes what is due at its own moment. The replacement cases
// use both orders, to show that the latest registration wins whether it moves the start forward or
// back.
TEST_F(TimedStartTest, OneRegistrationPerProgramDueOnlyWhenItsTimeHasCome)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char16_t*, sys_seconds>> registrations;
        std::vector<const char16_t*> cancels;
        sys_seconds now;
        std::vector<std::u16string> due;
    } const cases[] = {
        {"not yet", {{u"\\A.exe", kNoon}}, {}, kNoon - 1s, {}},
        {"exactly at its time", {{u"\\A.exe", kNoon}}, {}, kNoon, {u"\\A.exe"}},
        {"long past", {{u"\\A.exe", kNoon - 86400s}}, {}, kNoon, {u"\\A.exe"}},
        {"a later registration replaces an earlier one",
         {{u"\\A.exe", kNoon - 60s}, {u"\\a.EXE", kNoon + 60s}},
         {},
         kNoon,
         {}},
        {"an earlier registration replaces a later one",
         {{u"\\A.exe", kNoon + 60s}, {u"\\A.exe", kNoon - 60s}},
         {},
         kNoon,
         {u"\\A.exe"}},
        {"cancelled", {{u"\\A.exe", kNoon - 60s}}, {u"\\a.exe"}, kNoon, {}},
        {"cancelling one leaves the others",
         {{u"\\A.exe", kNoon - 60s}, {u"\\B.exe", kNoon - 30s}, {u"\\C.exe", kNoon + 1s}},
         {u"\\A.exe", u"\\Never.exe"},
         kNoon,
         {u"\\B.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that registrations left undue by one case cannot show up
        // in the next.
        TestFolder folder;
        auto starts = TimedStarts::Open(DeviceRoot(folder.Path()));
        ASSERT_TRUE(starts);
        for (const auto& [program, when] : c.registrations) {
            ASSERT_TRUE(starts->Register(program, when));
        }
        // The last case also cancels a program that was never registered, which must succeed as
        // well.
        for (const char16_t* program : c.cancels) {
            ASSERT_TRUE(starts->Cancel(program));
        }
        std::vector<std::u16string> due;
        for (const TimedStart& start : starts->TakeDue(c.now)) {
            due.push_back(start.program);
        }
        EXPECT_EQ(due, c.due);
        // Taking again at the same moment must find nothing, because the first call removed the
        // rows.
        EXPECT_TRUE(starts->TakeDue(c.now).empty()) << "each fires once";
    }
}

TEST_F(TimedStartTest, RegistrationsSurviveReopeningAsUtcInstants)
{
    // The temporary object is destroyed at the end of this statement, so the list below is read by
    // a second object from what was stored on disk.
    ASSERT_TRUE(OpenStarts()->Register(u"\\Program Files\\Jexto\\Notifier.exe", kNoon));
    auto starts = OpenStarts();
    const std::vector<TimedStart> kept = starts->List();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].program, u"\\Program Files\\Jexto\\Notifier.exe");
    EXPECT_EQ(kept[0].when, kNoon);
}

TEST_F(TimedStartTest, DueProgramsStartWithAnEmptyCommandLine)
{
    const auto record = m_folder.Path() / "record.txt";
    setenv("JEXTO_STUB_RECORD", record.c_str(), 1);
    std::filesystem::create_directories(m_folder.Path() / "Programs");
    // Only stub.exe is put in place; missing.exe is registered without a file, to get one failed
    // start beside a good one.
    std::filesystem::copy_file(JEXTO_DEVICE_STUB, m_folder.Path() / "Programs" / "stub.exe");
    auto starts = OpenStarts();
    ASSERT_TRUE(starts->Register(u"\\Programs\\stub.exe", kNoon));
    ASSERT_TRUE(starts->Register(u"\\Programs\\missing.exe", kNoon));

    const std::vector<TimedStartOutcome> outcomes = StartDuePrograms(m_root, *starts, kNoon);
    ASSERT_EQ(outcomes.size(), 2u);
    // Both are due at the same second, so the path decides the order and missing.exe comes before
    // stub.exe.
    EXPECT_EQ(outcomes[0].start.program, u"\\Programs\\missing.exe");
    EXPECT_EQ(outcomes[0].result.error.code, ENOENT);
    EXPECT_TRUE(outcomes[1].result) << outcomes[1].result.error.text;
    // The started program writes its record in its own time, so the test polls for the text
    // instead of reading it once.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::ReadFileText(record) == "0:\n"; }))
        << testsupport::ReadFileText(record);
    // The failed start has used up its registration too.
    EXPECT_TRUE(starts->List().empty());
}

} // namespace
} // namespace device
