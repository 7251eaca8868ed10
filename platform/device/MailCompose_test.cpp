#include "platform/device/MailCompose.h"

#include "platform/testsupport/MailStandIn.h"
#include "platform/testsupport/TestProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace device {
namespace {

using Arguments = std::vector<std::string>;

// The answer of a compose call whose mail program ends by itself.
SystemError ComposeMail(const MailDraft& draft)
{
    // A start that fails has no process to ask, so its own error is the answer.
    const ProgramStart start = StartComposeMail(draft);
    if (!start)
        return start.error;
    std::optional<SystemError> answer;
    // The lambda keeps each look in `answer`, so the value that ended the wait is still there
    // afterwards.
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return (answer = ComposeAnswer(start.pid)).has_value(); }, std::chrono::seconds(20)));
    return answer.value_or(MakeError(ETIMEDOUT, "no answer"));
}

TEST(ComposeMailTest, HandsOverSubjectBodyAndAttachmentAsTheyAre)
{
    // The texts hold a semicolon, a tilde, a dollar sign, spaces and a line break, which a shell
    // would act on; each must arrive as one unchanged argument. The last row's empty body must
    // still arrive as an empty argument.
    struct Case {
        MailDraft draft;
        Arguments expected;
    } const cases[] = {
        {{"Shopping; rm -rf ~", "milk\nbread $HOME", "/tmp/a b/jexto1.JPG"},
         {"--utf8", "--subject", "Shopping; rm -rf ~", "--body", "milk\nbread $HOME", "--attach",
          "/tmp/a b/jexto1.JPG"}},
        // A note without title or body text still sends its picture.
        {{std::nullopt, std::nullopt, "/tmp/jexto2.JPG"},
         {"--utf8", "--attach", "/tmp/jexto2.JPG"}},
        {{"Größe", "", "/tmp/jexto3.JPG"},
         {"--utf8", "--subject", "Größe", "--body", "", "--attach", "/tmp/jexto3.JPG"}},
    };
    for (const Case& c : cases) {
        testsupport::MailStandIn standIn;
        EXPECT_FALSE(ComposeMail(c.draft));
        EXPECT_EQ(standIn.Arguments(), c.expected);
    }
}

TEST(ComposeMailTest, AMissingOrRefusingMailProgramIsAnError)
{
    const MailDraft draft{"t", "b", "/tmp/jexto.JPG"};
    {
        testsupport::MailStandIn refusing(3);
        const SystemError error = ComposeMail(draft);
        EXPECT_TRUE(error);
        EXPECT_NE(error.text.find("3"), std::string::npos) << error.text;
        EXPECT_TRUE(refusing.Arguments()) << "it was asked";
    }
    // Copied into a string because setenv may invalidate the pointer getenv gave; the copy
    // restores PATH below, before the check.
    const std::string path = std::getenv("PATH");
    setenv("PATH", testsupport::PathWithoutMailProgram().c_str(), 1);
    const SystemError missing = ComposeMail(draft);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(missing.code, ENOENT);
}

// The start gives the user's program back at once: the answer is looked at, never waited for.
TEST(ComposeMailTest, TheStartWaitsForNoAnswer)
{
    testsupport::MailStandIn held(3, true);
    const ProgramStart start = StartComposeMail({"t", "b", "/tmp/jexto.JPG"});
    ASSERT_TRUE(start);
    // Its recorded arguments prove that the program has started, so the empty answer below comes
    // from a running process.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return held.Arguments().has_value(); },
                                       std::chrono::seconds(20)));
    EXPECT_FALSE(ComposeAnswer(start.pid).has_value()) << "it still runs";
    // Only now may the program end, with the code 3 it was given.
    held.Release();
    std::optional<SystemError> answer;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return (answer = ComposeAnswer(start.pid)).has_value(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(*answer) << "its refusal once it ended";
}

} // namespace
} // namespace device
