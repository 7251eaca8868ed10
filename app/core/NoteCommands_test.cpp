/*
 * Checks the note commands with tables of inputs and expected results. Positions are tried at both
 * ends of the 16-bit range, each command id goes through both lookups, and the title is formatted
 * with a fixed clock that is installed for one case at a time.
 */
#include "app/core/NoteCommands.h"

#include "app/resources/ResourceIds.h"

#include "platform/device/DateTimeText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

constexpr std::optional<uint16_t> kNone = std::nullopt;

TEST(NoteCommands, TheNoteAfterADeleteIsTheFollowingOneElseThePreviousOne)
{
    // In the last case, 0xFFFE + 1 equals the count 0xFFFF, so no note follows and the result
    // steps back to 0xFFFD.
    struct Case {
        uint16_t deleted, count;
        std::optional<uint16_t> expected;
    } const cases[] = {
        {1, 3, 1}, // the third note, now second
        {2, 3, 1}, // the last: the new last note
        {0, 3, 0}, {0, 1, kNone}, {0xFFFE, 0xFFFF, 0xFFFD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteAfterDelete(c.deleted, c.count), c.expected)
            << c.deleted << " of " << c.count;
}

TEST(NoteCommands, NextAndPreviousStopAtTheEnds)
{
    EXPECT_EQ(NextNote(0, 3), std::optional<uint16_t>(1));
    EXPECT_EQ(NextNote(2, 3), kNone);
    EXPECT_EQ(NextNote(0xFFFE, 0xFFFF), kNone);
    // An empty file has no next note, even from position 0.
    EXPECT_EQ(NextNote(0, 0), kNone);
    EXPECT_EQ(PreviousNote(2), std::optional<uint16_t>(1));
    EXPECT_EQ(PreviousNote(0), kNone);
}

TEST(NoteCommands, EachPopUpCommandStoresItsValue)
{
    struct Case {
        int command;
        // Both columns are checked for every command, so an ink command that also gave a pen tool
        // would fail.
        std::optional<uint16_t> ink, pen;
    } const cases[] = {
        {ID_INK_WHITE, 0, kNone},    {ID_INK_BLACK, 1, kNone},         {ID_INK_YELLOW, 2, kNone},
        {ID_INK_PALEBLUE, 3, kNone}, {ID_INK_PURPLE, 4, kNone},        {ID_INK_BLUE, 5, kNone},
        {ID_INK_GREEN, 6, kNone},    {ID_INK_RED, 7, kNone},           {ID_PEN_THIN, kNone, 0},
        {ID_PEN_MEDIUM, kNone, 4},   {ID_PEN_THICK, kNone, 1},         {ID_PEN_ERASER, kNone, 2},
        {ID_PEN_TEXT, kNone, 3},     {ID_NOTE_NEWSMALL, kNone, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InkColourOfCommand(c.command), c.ink) << c.command;
        EXPECT_EQ(PenToolOfCommand(c.command), c.pen) << c.command;
    }
}

// One evening, 21:05:59 on 7 March 2026, in the locale's patterns.
class EveningClock : public device::Clock {
public:
    EveningClock(std::string date, std::string time)
        : m_date(std::move(date)), m_time(std::move(time))
    {
    }
    int64_t Now() const override { return 1772917559; }
    // Ignores its argument and returns fixed fields, which keeps the result independent of the
    // time zone of the machine.
    device::LocalTime ToLocal(int64_t) const override { return {2026, 3, 7, 21, 5, 59}; }
    std::optional<int64_t> ToUtc(const device::LocalTime&) const override { return Now(); }
    std::string ShortDatePattern() const override { return m_date; }
    std::string TimePattern() const override { return m_time; }

private:
    std::string m_date;
    std::string m_time;
};

TEST(NoteCommands, ANewNotesTitleIsTheShortDateAndThe24HourTime)
{
    // The time pattern supplies the separator, as "%H.%M" gives 21.05, while 12-hour forms and
    // seconds are dropped.
    struct Case {
        const char* datePattern;
        const char* timePattern;
        const char* title;
    } const cases[] = {
        {"%d/%m/%Y", "%I:%M:%S %p", "07/03/2026 - 21:05"},
        {"%m/%d/%y", "%H:%M:%S", "03/07/26 - 21:05"},
        {"%Y-%m-%d", "%r", "2026-03-07 - 21:05"},
        // Longer than 19 characters: nothing is cut.
        {"%A, %d %B %Y", "%H.%M", "Saturday, 07 March 2026 - 21.05"},
    };
    for (const Case& c : cases) {
        const EveningClock clock(c.datePattern, c.timePattern);
        device::UseClock(&clock);
        EXPECT_EQ(FormatTimestamp(), c.title) << c.datePattern << " " << c.timePattern;
        // The clock was installed by address and ends with this pass, so it has to be taken out
        // first. EXPECT_EQ does not leave the loop early, so this line is reached after a mismatch
        // too.
        device::UseClock(nullptr);
    }
}

} // namespace
