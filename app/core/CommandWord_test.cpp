#include "app/core/CommandWord.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandWordTest, WordsAreReadWholeAndCaseSensitively)
{
    struct Case {
        const char* text;
        StartWord kind;
        int note;
    } const cases[] = {
        {"Capture", StartWord::Capture, 0},
        {"capture", StartWord::Ordinary, 0},
        {"Notified", StartWord::Notified, 0},
        {"New", StartWord::New, 0},
        {"New ", StartWord::Ordinary, 0},
        {"12Index", StartWord::Index, 12},
        {"Index", StartWord::Index, 0},
        {"Index7", StartWord::Index, 0},
        {"0Index", StartWord::Index, 0},
        {"index", StartWord::Ordinary, 0},
        {"-1", StartWord::Ordinary, 0},
        {"-1Index", StartWord::Index, 0},
        {"", StartWord::Ordinary, 0},
        // A number that overflows is no note number: note 0.
        {"99999999999999999999Index", StartWord::Index, 0},
        {"2147483648Index", StartWord::Index, 0},
        {"2147483647Index", StartWord::Index, 2147483647},
        // Words that are not UTF-8 are no command, whatever they hold.
        {"12Index\xff", StartWord::Ordinary, 0},
        {"New\xc3", StartWord::Ordinary, 0},
        {"\xc0\xaf"
         "Capture",
         StartWord::Ordinary, 0},
        {"3Index\xc3\xa9", StartWord::Index, 3},
    };
    for (const Case& c : cases) {
        const CommandWord word = ParseCommandWord(c.text);
        EXPECT_EQ(word.kind, c.kind) << '"' << c.text << '"';
        EXPECT_EQ(word.noteNumber, c.note) << '"' << c.text << '"';
        EXPECT_EQ(word.text, c.text);
    }
}

TEST(CommandWordTest, TheEarlyStageHandsTheWordToARunningCopyAndEnds)
{
    struct Case {
        const char* text;
        RunningCopy running;
        int pauseMs;
        EarlyMessage message;
        bool toRunning;
        bool idleCheck;
    } const cases[] = {
        {"12Index", RunningCopy::None, 0, EarlyMessage::SwitchNote, false, false},
        {"12Index", RunningCopy::InBackground, 0, EarlyMessage::SwitchNote, true, false},
        {"Notified", RunningCopy::None, 500, EarlyMessage::None, false, true},
        {"Notified", RunningCopy::InFront, 1000, EarlyMessage::ShowElapsedAlarm, true, false},
        {"Notified", RunningCopy::InBackground, 500, EarlyMessage::ShowElapsedAlarm, true, false},
        {"Capture", RunningCopy::None, 500, EarlyMessage::None, false, true},
        {"Capture", RunningCopy::InFront, 0, EarlyMessage::Capture, true, false},
        {"New", RunningCopy::None, 500, EarlyMessage::None, false, true},
        {"New", RunningCopy::InFront, 500, EarlyMessage::None, false, true},
        {"-1", RunningCopy::None, 500, EarlyMessage::None, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " running " << static_cast<int>(c.running));
        const EarlyStartPlan plan = PlanEarlyStart(ParseCommandWord(c.text), c.running);
        EXPECT_EQ(plan.pauseMs, c.pauseMs);
        EXPECT_EQ(plan.message, c.message);
        EXPECT_EQ(plan.toRunningCopy, c.toRunning);
        EXPECT_EQ(plan.requestElapsedAlarmCheck, c.idleCheck);
        EXPECT_EQ(plan.endThisCopy, c.running != RunningCopy::None);
        EXPECT_EQ(plan.openedWithIndex, ParseCommandWord(c.text).kind == StartWord::Index);
    }
}

TEST(CommandWordTest, TheMainStageActsOnNewIndexAndCapture)
{
    const MainStartPlan index = PlanMainStart(ParseCommandWord("12Index"));
    EXPECT_TRUE(index.openedWithIndex);
    EXPECT_EQ(index.noteNumber, 12);
    EXPECT_TRUE(PlanMainStart(ParseCommandWord("New")).newNote);
    const MainStartPlan capture = PlanMainStart(ParseCommandWord("Capture"));
    EXPECT_TRUE(capture.captureFirst);
    EXPECT_TRUE(capture.newNoteFromCapture);
    const MainStartPlan ordinary = PlanMainStart(ParseCommandWord("Notified"));
    EXPECT_FALSE(ordinary.captureFirst || ordinary.newNote || ordinary.openedWithIndex);
}

} // namespace
