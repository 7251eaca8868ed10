/*
 * Checks how a Note reads and edits its bytes in memory, and when those bytes reach the file. The
 * first group builds notes from hand-made bytes: an 18-byte header followed by elements, each a
 * tag byte and a body whose length depends on the tag. Finding an element means stepping over
 * everything before it, so many checks place a title last and see whether it is still found. The
 * NoteSavingTest group uses a NoteList on a temporary file to cover saving on destruction and a
 * save that fails.
 */
#include "Shared/Note.h"

#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"

#include <gtest/gtest.h>

namespace {

// An element's body offset points just behind its tag byte. The header has no tag and its body is
// at 0, so it must not be passed here.
uint8_t TagAt(const Note& note, const ElementRef& found)
{
    return note.Bytes()[found.body - 1];
}

// A snooze of 0 means none, while an alarm of 0 gives 0 even with a snooze set. The last case
// needs an unsigned comparison: as a signed number 0x80000000 would be negative and win over 5.
TEST(NoteTest, DueTimeIsTheEarlierOfAlarmAndPendingSnooze)
{
    struct Case {
        uint32_t alarm, snooze, due;
    };
    const Case cases[] = {
        {1000, 900, 900}, {1000, 1100, 1000}, {0, 900, 0}, {1000, 0, 1000}, {0x80000000u, 5, 5}};
    for (const auto& c : cases) {
        auto note = NoteOf(DefaultNoteHeader());
        note->SetAlarmTime(c.alarm);
        note->SetSnoozeTime(c.snooze);
        EXPECT_EQ(note->GetDueTime(), c.due) << c.alarm << "/" << c.snooze;
    }
}

// 256 is 0x0100, whose low byte is 0; 255 is 0xFF, which reads as -1 in a signed byte.
TEST(NoteTest, OnlyTheLowByteOfTheUnlockedWordCounts)
{
    struct Case {
        uint16_t stored;
        int8_t unlocked;
    };
    for (const Case& c : {Case{256, 0}, Case{255, -1}, Case{1, 1}, Case{0, 0}}) {
        auto note = NoteOf(DefaultNoteHeader());
        note->SetUnlocked(c.stored);
        EXPECT_EQ(note->IsUnlocked(), c.unlocked) << c.stored;
    }
}

// Each byte of the two times is different, so a swapped byte order or a shifted field shows. The
// words 0, 1 and 150 in between are defaults that the setters must leave alone.
TEST(NoteTest, HeaderFieldsLandAtTheirOffsets)
{
    auto note = NoteOf(DefaultNoteHeader());
    note->SetAlarmTime(0x04030201);
    note->SetAlarmRepeat(3);
    note->SetColour(7);
    note->SetSnoozeTime(0x0D0C0B0A);
    EXPECT_EQ(BytesOf(*note),
              Cat({U32(0x04030201), U16(3), U16(7), U16(0), U16(1), U16(150), U32(0x0D0C0B0A)}));
    EXPECT_TRUE(note->IsChanged());
}

// Three bytes are too few for the 18-byte header. The setter still reports success but must not
// write into them or extend the note.
TEST(NoteTest, NoteWithoutHeaderGivesZerosAndIgnoresSetters)
{
    auto note = NoteOf(Bytes{1, 2, 3});
    EXPECT_TRUE(note->SetAlarmTime(99));
    EXPECT_EQ(note->GetAlarmTime(), 0u);
    EXPECT_EQ(note->GetDueTime(), 0u);
    Note::Header header{};
    EXPECT_FALSE(note->GetHeader(header));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(BytesOf(*note), (Bytes{1, 2, 3}));
}

TEST(NoteTest, FindElementWalksPastRetiredAndUnknownElements)
{
    const Bytes voice = Element(18, Cat({U32(3), Bytes{1, 2, 3}}));
    auto note =
        NoteOf(Cat({DefaultNoteHeader(), TextElement(9, u"old"), TextElement(6, u"new"), voice}));

    auto live = note->FindElement(NoteElementTag::NoteTitle);
    ASSERT_TRUE(live);
    // The retired element starts at 18 and takes 11 bytes, so the live one has its tag at 29 and
    // its body at 30.
    EXPECT_EQ(live->body, 18u + 11u + 1u);
    auto retired = note->FindElement(NoteElementTag::Retired);
    ASSERT_TRUE(retired);
    EXPECT_EQ(retired->body, 19u);
    auto any = note->FindElement(NoteElementTag::AnyElement);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->body, 19u);
    // The header is found by request only, as a body at 0 without a tag; the AnyElement walk below
    // counts just the three elements behind it.
    auto header = note->FindElement(NoteElementTag::NoteHeader);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->body, 0u);
    EXPECT_EQ(header->size, 18u);

    // The position carries the walk from one call to the next. It starts at 0 and, once nothing
    // more is found, stands at the end of the note.
    int32_t position = 0;
    int found = 0;
    while (note->FindElement(NoteElementTag::AnyElement, &position))
        ++found;
    EXPECT_EQ(found, 3);
    EXPECT_EQ(position, static_cast<int32_t>(note->Bytes().size()));
}

TEST(NoteTest, WalkKnowsTheLengthsOfOlderTags)
{
    // Tag 1: six bytes, then characters up to a zero one, of which the walk steps n + 1 bytes for
    // n characters; here the characters the scan sees run on into the tag 3 element.
    const Bytes elements = Cat({
        Element(1, Cat({Repeat(0, 6), U16('a'), U16('b'), U16('c')})),
        Element(3, Bytes{0x11, 0x22, 0x33, 0x00}),
        Element(0, Repeat(0, 8)),
        Element(2, Cat({Repeat(0, 6), U16(3), Bytes{1, 2, 3}})),
        Element(3, Repeat(0, 4)),
        Element(4, Repeat(0, 4)),
        Element(200, Cat({U16(2), Bytes{9, 9}})),
        TextElement(6, u"title"),
    });
    // In the tag 1 element the scan sees a, b, c, then 03 11 and 22 33 as two more characters,
    // then two zero bytes. That makes n = 5 and a step of 6 bytes, which is just the length of a,
    // b and c, so the walk lands on the tag 3 element.
    auto note = NoteOf(Cat({DefaultNoteHeader(), elements}));
    // The title comes last, so one wrong length before it would make the search miss it.
    auto title = note->FindElement(NoteElementTag::NoteTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->size, 14u);

    EXPECT_FALSE(note->FindElement(static_cast<NoteElementTag>(2))) << "tag 2 answers only to 26";
    auto old = note->FindElement(NoteElementTag::OldTag2Key);
    ASSERT_TRUE(old);
    // Six bytes, a two-byte length of 3, and the three bytes it counts.
    EXPECT_EQ(old->size, 11u);
}

// A bad length must end the walk: it may neither run past the buffer nor pick up again at the
// title behind the damage. In 32-bit arithmetic 0xFFFFFFFF plus the four length bytes wraps to 3,
// a small step that would look valid, so the sum has to be made without wrapping.
TEST(NoteTest, DamagedLengthsEndTheWalkInsideTheBuffer)
{
    const Bytes title = TextElement(6, u"after");
    struct Case {
        const char* what;
        Bytes damaged;
    };
    const Case cases[] = {
        {"text length past the end", Element(8, Cat({U16(5000), Bytes{1, 2}}))},
        {"negative length", Element(5, U16(0x8001))},
        {"voice length that wraps", Element(18, U32(0xFFFFFFFF))},
        {"bitmap length that wraps", Element(16, Cat({U32(0xFFFFFFF0), Repeat(0, 14)}))},
        {"bitmap head cut short", Element(24, Repeat(0, 10))},
        {"tag 1 without a zero character", Element(1, Cat({Repeat(0, 6), U16(65), Bytes{66}}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto note = NoteOf(Cat({DefaultNoteHeader(), c.damaged, title}));
        int32_t position = 0;
        // Also shows that the walk ends; a step of zero or backwards could loop here forever.
        while (note->FindElement(NoteElementTag::AnyElement, &position)) {
        }
        EXPECT_LE(position, static_cast<int32_t>(note->Bytes().size()));
        EXPECT_FALSE(note->GetNoteString(NoteElementTag::NoteTitle));
    }
}

TEST(NoteTest, RetireElementsTouchesOnlyRetirableTags)
{
    const Bytes before =
        Cat({DefaultNoteHeader(), TextElement(6, u"a"), Element(10, Cat({U16(14), Repeat(0, 12)})),
             Element(18, Cat({U32(1), Bytes{7}})), TextElement(6, u"b")});
    for (auto tag :
         {NoteElementTag::TextLabel, NoteElementTag::NoteBitmap, NoteElementTag::Voice}) {
        auto note = NoteOf(before);
        note->RetireElements(tag);
        EXPECT_EQ(BytesOf(*note), before);
    }
    auto note = NoteOf(before);
    // Both titles change their tag from 6 to 9 in place, so the loop below finds two retired
    // elements and no live title.
    note->RetireElements(NoteElementTag::NoteTitle);
    EXPECT_FALSE(note->FindElement(NoteElementTag::NoteTitle));
    int32_t position = 0;
    int retired = 0;
    while (auto found = note->FindElement(NoteElementTag::Retired, &position)) {
        EXPECT_EQ(TagAt(*note, *found), 9);
        ++retired;
    }
    EXPECT_EQ(retired, 2);
}

TEST(NoteTest, RemovingElements)
{
    // The length of 14 counts its own two bytes and the twelve behind it. The fill bytes 1 and 2
    // tell which of the two labels was removed.
    const Bytes labels = Cat(
        {Element(10, Cat({U16(14), Repeat(1, 12)})), Element(10, Cat({U16(14), Repeat(2, 12)}))});
    auto note = NoteOf(Cat({DefaultNoteHeader(), labels, TextElement(6, u"t")}));
    // Removing an element that is not there succeeds and leaves the bytes alone, yet still marks
    // the note as changed.
    EXPECT_TRUE(note->RemoveFirstElement(NoteElementTag::Voice));
    EXPECT_EQ(BytesOf(*note), Cat({DefaultNoteHeader(), labels, TextElement(6, u"t")}));
    EXPECT_TRUE(note->IsChanged());

    EXPECT_TRUE(note->RemoveFirstElement(NoteElementTag::TextLabel));
    EXPECT_EQ(BytesOf(*note), Cat({DefaultNoteHeader(), Element(10, Cat({U16(14), Repeat(2, 12)})),
                                   TextElement(6, u"t")}));
    EXPECT_TRUE(note->RemoveAllElements(NoteElementTag::TextLabel));
    EXPECT_EQ(BytesOf(*note), Cat({DefaultNoteHeader(), TextElement(6, u"t")}));
}

TEST(NoteTest, ResizeElementKeepsTheBytesBehindIt)
{
    auto note = NoteOf(
        Cat({DefaultNoteHeader(), Element(18, Cat({U32(2), Bytes{1, 2}})), TextElement(6, u"x")}));
    auto voice = note->FindElement(NoteElementTag::Voice);
    ASSERT_TRUE(voice);
    size_t body = voice->body;
    // The sizes are those of the whole body: four length bytes plus the sound, from 4 + 2 to 4 +
    // 300.
    ASSERT_TRUE(note->ResizeElement(body, 6, 4 + 300));
    // ResizeElement moves the bytes but leaves the element's own length field to the caller; until
    // it is updated, a walk cannot step correctly to the title. The data pointer is fetched again
    // after each resize, since the buffer may have moved.
    StoreU32(const_cast<uint8_t*>(note->Bytes().data()) + body, 300);
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), u"x");
    ASSERT_TRUE(note->ResizeElement(body, 304, 4));
    StoreU32(const_cast<uint8_t*>(note->Bytes().data()) + body, 0);
    EXPECT_EQ(note->GetNoteString(NoteElementTag::NoteTitle), u"x");
    // Header, then tag and length of the now empty voice element, then the seven-byte title.
    EXPECT_EQ(note->Bytes().size(), 18u + 5u + 7u);
}

class NoteSavingTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.Path("notes.dat");
};

// CreateNote has already saved the header, so the note starts unchanged. The colour is written
// only when the inner scope destroys the note, and the list must still exist then because the note
// saves through it.
TEST_F(NoteSavingTest, DestroyingAChangedNoteSavesIt)
{
    NoteList list(path);
    uint16_t index = 0xFFFF;
    {
        auto note = list.CreateNote(index);
        ASSERT_TRUE(note);
        EXPECT_FALSE(note->IsChanged());
        EXPECT_EQ(BytesOf(*note), DefaultNoteHeader());
        note->SetColour(5);
    }
    auto again = list.LoadNote(index);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetColour(), 5);
}

TEST_F(NoteSavingTest, FailedSaveKeepsTheStoredRecordAndTheChangedFlag)
{
    NoteList list(path);
    uint16_t index = 0xFFFF;
    auto note = list.CreateNote(index);
    ASSERT_TRUE(note);
    note->SetColour(3);
    NoteList holder(path);
    ASSERT_TRUE(holder.Start());
    EXPECT_FALSE(note->SaveRecord());
    EXPECT_TRUE(note->IsChanged());
    EXPECT_EQ(note->GetColour(), 3) << "in-memory work goes on while the file is held";
    // Destroyed while the file is still held, so the save on destruction fails as well. After Stop
    // it would succeed and store colour 3 instead of leaving 0.
    note.reset();
    holder.Stop();
    auto stored = list.LoadNote(index);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetColour(), 0);
}

} // namespace
