/*
 * Tests registration, name rules, collisions and the filter for messages from other processes. The
 * state behind these functions is shared by the whole process, so the fixture resets it before and
 * after each test. CollidingTable is put behind RegisterMessage to let a test occupy a number of
 * its choice.
 */
#include "platform/ui/Messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ui {
namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMessagesForTest(); }
    void TearDown() override { ResetMessagesForTest(); }
};

TEST_F(MessagesTest, SameNameGivesTheSameNumberInTheRegisteredRange)
{
    MessageId first = RegisterMessage("MSG_JEXTO_SWITCH_NOTE");
    EXPECT_GE(first, kFirstRegisteredMessage);
    EXPECT_LE(first, kLastRegisteredMessage);
    EXPECT_EQ(RegisterMessage("MSG_JEXTO_SWITCH_NOTE"), first);
    // Another process registers the names in another order and still agrees.
    MessageId other = RegisterMessage("MSG_CAPTURE");
    // With the table emptied, the numbers below are worked out from the names again instead of
    // being looked up.
    ResetMessagesForTest();
    EXPECT_EQ(RegisterMessage("MSG_CAPTURE"), other);
    EXPECT_EQ(RegisterMessage("MSG_JEXTO_SWITCH_NOTE"), first);
    EXPECT_EQ(MessageName(first), "MSG_JEXTO_SWITCH_NOTE");
}

TEST_F(MessagesTest, RefusesNamesThatAreNotNames)
{
    // The last two are one character over the limit of 63 and a letter outside ASCII, whose two
    // bytes both fail the character test.
    for (std::string bad : {std::string(), std::string("has space"), std::string("semi;colon"),
                            std::string(64, 'A'), std::string("\xC3\xA9")})
        EXPECT_EQ(RegisterMessage(bad), 0u) << bad;
    EXPECT_NE(RegisterMessage(std::string(63, 'A')), 0u);
}

// A table where every name wants the same number, to see collisions resolved.
class CollidingTable final : public MessageNameTable {
public:
    std::optional<MessageId> Find(std::string_view name) const override
    {
        for (auto& [id, n] : entries)
            if (n == name)
                return id;
        return std::nullopt;
    }
    std::optional<std::string> NameOf(MessageId id) const override
    {
        for (auto& [i, n] : entries)
            if (i == id)
                return n;
        return std::nullopt;
    }
    // The false for a taken number is what sends RegisterMessage on to the next one.
    bool Claim(std::string_view name, MessageId id) override
    {
        if (NameOf(id))
            return false;
        entries.emplace_back(id, std::string(name));
        return true;
    }
    // Public, so a test can insert a pair without going through Claim.
    std::vector<std::pair<MessageId, std::string>> entries;
};

TEST_F(MessagesTest, CollidingNamesGetDistinctNumbers)
{
    CollidingTable table;
    UseMessageNameTable(&table);
    MessageId a = RegisterMessage("A");
    // Puts another name on B's preferred number before B is registered, so the first Claim for B
    // fails and the search has to move on.
    table.entries.emplace_back(PreferredMessageId("B"), "taken");
    MessageId b = RegisterMessage("B");
    EXPECT_NE(b, PreferredMessageId("B"));
    EXPECT_NE(a, b);
    // Find answers this time; the number B was moved to sticks.
    EXPECT_EQ(RegisterMessage("B"), b);
    // The registry keeps just the address of this local table, so it is taken out before the table
    // is destroyed.
    UseMessageNameTable(nullptr);
}

TEST_F(MessagesTest, OnlyAllowedMessagesWithIntegersInRangeComeIn)
{
    MessageId capture = RegisterMessage("MSG_CAPTURE");
    MessageId show = RegisterMessage("MSG_JEXTO_SWITCH_NOTE");
    RegisterMessage("MSG_NEW_NOTE_FROM_CAPTURE");
    AllowFromOtherProcesses(capture, {0, 0}, {0, 0});
    // Both bounds are inclusive: below, 65535 passes while 65536 and -1 are refused. The range {0,
    // 0} for the other message lets nothing but zero through.
    AllowFromOtherProcesses(show, {0, 65535}, {0, 0});
    struct Case {
        const char* name;
        std::int64_t w, l;
        bool accepted;
    } cases[] = {
        {"MSG_CAPTURE", 0, 0, true},
        {"MSG_CAPTURE", 1, 0, false},
        {"MSG_JEXTO_SWITCH_NOTE", 65535, 0, true},
        {"MSG_JEXTO_SWITCH_NOTE", 65536, 0, false},
        {"MSG_JEXTO_SWITCH_NOTE", -1, 0, false},
        {"MSG_NEW_NOTE_FROM_CAPTURE", 0, 0,
         false}, // registered, never allowed: it carries a picture
        {"MSG_UNKNOWN", 0, 0, false},
    };
    for (const Case& c : cases) {
        auto message = CheckIncoming(c.name, c.w, c.l);
        EXPECT_EQ(message.has_value(), c.accepted) << c.name << " " << c.w;
        // A refused case has no message to look into; an accepted one must carry the integer
        // unchanged and no object.
        if (message) {
            EXPECT_EQ(message->wParam, c.w);
            EXPECT_EQ(message->object, nullptr);
        }
    }
}

} // namespace
} // namespace ui
