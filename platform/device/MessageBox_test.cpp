#include "platform/device/MessageBox.h"

#include "platform/device/TextEncoding.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace device {
namespace {

TEST(MessageBoxTest, TheLogRecordsEachBoxAndAnswersWithItsDefaultButton)
{
    testsupport::TestFolder folder;
    const auto file = folder.Path() / "messages.log";
    MessageLog log(file);
    // The cases cover an empty caption, a text with tab, line break and backslash, an empty text,
    // and a default of 5 on a box with two buttons.
    struct Case {
        MessageRequest request;
        MessageAnswer answer;
        std::u16string shownCaption;
    } const cases[] = {
        {{u"", u"Couldn't find registry entries", MessageButtons::Ok, MessageIcon::None, 0},
         MessageAnswer::Ok,
         u"Error"},
        {{u"Jexto", u"Delete this note?\nIt cannot\tcome back \\o/", MessageButtons::YesNo,
          MessageIcon::Question, 1},
         MessageAnswer::No,
         u"Jexto"},
        {{u"Jexto", u"", MessageButtons::YesNoCancel, MessageIcon::Warning, 2},
         MessageAnswer::Cancel,
         u"Jexto"},
        {{u"Jexto", u"out of range default", MessageButtons::OkCancel, MessageIcon::Error, 5},
         MessageAnswer::Ok,
         u"Jexto"},
    };
    EXPECT_EQ(ReadMessageLog(file)->size(), 0u) << "no log yet holds no boxes";
    for (const Case& c : cases) {
        EXPECT_EQ(log.Show(c.request), c.answer);
    }
    const auto logged = ReadMessageLog(file);
    ASSERT_TRUE(logged);
    ASSERT_EQ(logged->size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The log keeps the resolved caption and button, so the expected request is adjusted: the
        // last case goes in with default 5 and comes back with 0.
        MessageRequest expected = cases[i].request;
        expected.caption = cases[i].shownCaption;
        expected.defaultButton = DefaultButtonIndex(cases[i].request);
        EXPECT_EQ((*logged)[i], expected) << i;
    }
}

TEST(MessageBoxTest, AMalformedLogIsReportedNotMisread)
{
    testsupport::TestFolder folder;
    const auto file = folder.Path() / "messages.log";
    // In turn: three fields instead of five, a buttons value of 9 above the highest, 3, and an
    // escape \x that Unescape does not know.
    for (const char* text : {"only\tthree\tfields\n", "a\tb\t9\t0\t0\n", "a\\x\tb\t0\t0\t0\n"}) {
        testsupport::WriteFileText(file, text);
        EXPECT_FALSE(ReadMessageLog(file)) << text;
    }
}

// Programs log their boxes while a test takes them: each box comes out of the takes once, whole.
TEST(MessageBoxTest, BoxesLoggedWhileTheLogIsTakenAreTakenOnceEach)
{
    testsupport::TestFolder folder;
    const auto file = folder.Path() / "messages.log";
    constexpr int kWriters = 4;
    constexpr int kBoxesEach = 300;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(testsupport::RunInChild([&file, w] {
            MessageLog log(file);
            for (int i = 0; i < kBoxesEach; ++i)
                log.Show({u"", ToUtf16(std::to_string(w) + "-" + std::to_string(i))});
            return 0;
        }));
    }
    std::multiset<std::u16string> taken;
    const auto take = [&] {
        const auto boxes = TakeMessageLog(file);
        ASSERT_TRUE(boxes) << "no box is read half written";
        for (const MessageRequest& box : *boxes)
            taken.insert(box.text);
    };
    for (pid_t writer : writers) {
        while (waitpid(writer, nullptr, WNOHANG) == 0)
            take();
    }
    take();
    std::multiset<std::u16string> logged;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kBoxesEach; ++i)
            logged.insert(ToUtf16(std::to_string(w) + "-" + std::to_string(i)));
    EXPECT_EQ(taken.size(), logged.size());
    EXPECT_TRUE(taken == logged);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the last take leaves no log";
}

} // namespace
} // namespace device
