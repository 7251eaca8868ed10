/*
 * Checks the decisions behind the note commands from plain numbers, with no window or note file:
 * which note is current after a delete, where Next and Previous stop, and which value a pop-up
 * command stores. An empty optional means no answer throughout, which keeps it apart from note 0
 * and stored value 0.
 */
#include "NoteCommands.h"

#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

constexpr std::optional<uint16_t> kNone = std::nullopt;

TEST(NoteCommands, TheNoteAfterADeleteIsTheFollowingOneElseThePreviousOne)
{
    // The last row is the largest count 16 bits hold: with position 65534 of 65535 deleted, 65533
    // is the new last note.
    struct Case {
        uint16_t deleted, count;
        std::optional<uint16_t> expected;
    } const cases[] = {
        {1, 3, 1},   // the third note, now second
        {2, 3, 1},   // the last: the new last note
        {0, 3, 0},
        {0, 1, kNone},
        {0xFFFE, 0xFFFF, 0xFFFD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteAfterDelete(c.deleted, c.count), c.expected) << c.deleted << " of " << c.count;
}

TEST(NoteCommands, NextAndPreviousStopAtTheEnds)
{
    EXPECT_EQ(NextNote(0, 3), std::optional<uint16_t>(1));
    EXPECT_EQ(NextNote(2, 3), kNone);
    EXPECT_EQ(NextNote(0xFFFE, 0xFFFF), kNone);
    // An empty list has no next note; a limit reckoned as count - 1 in 16 bits would wrap to
    // 65535.
    EXPECT_EQ(NextNote(0, 0), kNone);
    EXPECT_EQ(PreviousNote(2), std::optional<uint16_t>(1));
    EXPECT_EQ(PreviousNote(0), kNone);
}

TEST(NoteCommands, EachPopUpCommandStoresItsValue)
{
    struct Case {
        int command;
        std::optional<uint16_t> ink, pen;
    } const cases[] = {
        {ID_INK_WHITE, 0, kNone},  {ID_INK_BLACK, 1, kNone}, {ID_INK_YELLOW, 2, kNone},
        {ID_INK_PALEBLUE, 3, kNone}, {ID_INK_PURPLE, 4, kNone}, {ID_INK_BLUE, 5, kNone},
        {ID_INK_GREEN, 6, kNone},  {ID_INK_RED, 7, kNone},   {ID_PEN_THIN, kNone, 0},
        {ID_PEN_MEDIUM, kNone, 4}, {ID_PEN_THICK, kNone, 1}, {ID_PEN_ERASER, kNone, 2},
        {ID_PEN_TEXT, kNone, 3},   {ID_NOTE_NEWSMALL, kNone, kNone},
    };
    // Each command is put to both functions, so an ink command that also gave a pen tool would
    // fail.
    for (const Case& c : cases) {
        EXPECT_EQ(InkColourOfCommand(c.command), c.ink) << c.command;
        EXPECT_EQ(PenToolOfCommand(c.command), c.pen) << c.command;
    }
}

} // namespace
