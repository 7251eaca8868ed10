/*
 * Sends boxes through MessageLog and reads them back with ReadMessageLog, so the writer and the
 * reader are checked against each other, then gives the reader hand-written lines that break the
 * format.
 */
#include "platform/device/MessageBox.h"

#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace device
