#include "platform/device/MailCompose.h"

#include "platform/testsupport/MailStandIn.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace device {
namespace {

using Arguments = std::vector<std::string>;

TEST(ComposeMailTest, HandsOverSubjectBodyAndAttachmentAsTheyAre)
{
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
    const std::string path = std::getenv("PATH");
    setenv("PATH", testsupport::PathWithoutMailProgram().c_str(), 1);
    const SystemError missing = ComposeMail(draft);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(missing.code, ENOENT);
}

} // namespace
} // namespace device
