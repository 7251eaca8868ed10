/*
 * Checks the browse keys against tables of expected results. One test gives a single press to a
 * fresh BrowseKeys for each case, covering steps, wraps and very short note files. The other plays
 * whole sequences on one object, because the held key has to survive from one event to the next.
 * Both turn the optional result into a plain int through Target, so that a missing note can be
 * written in the tables as a number.
 */
#include "app/core/BrowseKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lies outside the range of uint16_t, so it can't be mistaken for a note position.
constexpr int kNone = -1;

// For a key that comes up, target has to be kNone, as KeyUp returns no position.
struct Press {
    bool down; // false: the key comes up
    BrowseKey key;
    int target; // the note switched to; kNone: no switch
    bool handled;
};

int Target(const std::optional<uint16_t>& note)
{
    return note ? int{*note} : kNone;
}

TEST(BrowseKeysTest, UpAndDownStepAndWrapOnlyWithTwoNotesOrMore)
{
    struct Case {
        uint16_t current, count;
        BrowseKey key;
        int target;
    };
    const Case cases[] = {
        {0, 3, BrowseKey::Up, 1},
        {1, 3, BrowseKey::Up, 2},
        {2, 3, BrowseKey::Up, 0},
        {2, 3, BrowseKey::Down, 1},
        {0, 3, BrowseKey::Down, 2},
        {0, 2, BrowseKey::Down, 1},
        {0, 1, BrowseKey::Up, kNone},
        {0, 1, BrowseKey::Down, kNone},
        {0, 0, BrowseKey::Up, kNone},
        {0, 0, BrowseKey::Down, kNone},
        // A note that is not in the file: Up starts at the first note, Down at the last.
        {0xFFFF, 3, BrowseKey::Up, 0},
        {0xFFFF, 3, BrowseKey::Down, 2},
    };
    for (const Case& k : cases) {
        BrowseKeys keys;
        // Starts false, so the check below proves that KeyDown set it.
        bool handled = false;
        EXPECT_EQ(Target(keys.KeyDown(k.key, k.current, k.count, handled)), k.target)
            << k.current << " of " << k.count;
        EXPECT_TRUE(handled);
    }
}

TEST(BrowseKeysTest, RepeatActsAsTheHeldKeyUntilItIsReleased)
{
    struct Sequence {
        const char* what;
        std::vector<Press> presses;
    };
    const Sequence sequences[] = {
        {"repeat without a held key", {{true, BrowseKey::Repeat, kNone, true}}},
        {"held Up repeats",
         {{true, BrowseKey::Up, 2, true},
          {true, BrowseKey::Repeat, 2, true},
          {false, BrowseKey::Repeat, kNone, true},
          {false, BrowseKey::Up, kNone, true},
          {true, BrowseKey::Repeat, kNone, true}}},
        {"held Down repeats",
         {{true, BrowseKey::Down, 0, true},
          {true, BrowseKey::Repeat, 0, true},
          {false, BrowseKey::Down, kNone, true},
          {true, BrowseKey::Repeat, kNone, true}}},
        {"the last key pressed is the held one",
         {{true, BrowseKey::Up, 2, true},
          {true, BrowseKey::Down, 0, true},
          {true, BrowseKey::Repeat, 0, true}}},
        {"other keys are not browse keys",
         {{true, BrowseKey::Up, 2, true},
          {true, BrowseKey::Other, kNone, false},
          {false, BrowseKey::Other, kNone, false},
          {true, BrowseKey::Repeat, 2, true}}},
    };
    for (const Sequence& s : sequences) {
        // Shared by all steps of one sequence and new for the next, so no held key carries over.
        BrowseKeys keys;
        int step = 0;
        for (const Press& p : s.presses) {
            // Starts as the opposite of the expected value, so a step fails if KeyDown leaves it
            // unwritten.
            bool handled = !p.handled;
            // Note 1 of 3 throughout: Up gives 2, Down gives 0.
            const int target = p.down ? Target(keys.KeyDown(p.key, 1, 3, handled)) : kNone;
            if (!p.down)
                handled = keys.KeyUp(p.key);
            EXPECT_EQ(target, p.target) << s.what << ", step " << step;
            EXPECT_EQ(handled, p.handled) << s.what << ", step " << step;
            ++step;
        }
    }
}

} // namespace
