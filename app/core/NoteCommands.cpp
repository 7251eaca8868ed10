/*
 * Works out note positions, preference values and the timestamp title without keeping any state.
 * The position functions use only the numbers passed in, the two command functions search a fixed
 * table, and the title is built from the device's current clock.
 */
#include "app/core/NoteCommands.h"

#include "app/resources/ResourceIds.h"

#include "platform/device/DateTimeText.h"
#include "Shared/Note.h"
#include "platform/device/TextEncoding.h"

#include <utility>

namespace {

constexpr std::pair<int, uint16_t> kInkColours[] = {
    {ID_INK_WHITE, 0},  {ID_INK_BLACK, 1}, {ID_INK_YELLOW, 2}, {ID_INK_PALEBLUE, 3},
    {ID_INK_PURPLE, 4}, {ID_INK_BLUE, 5},  {ID_INK_GREEN, 6},  {ID_INK_RED, 7},
};

constexpr std::pair<int, uint16_t> kPenTools[] = {
    {ID_PEN_THIN, 0}, {ID_PEN_MEDIUM, 4}, {ID_PEN_THICK, 1}, {ID_PEN_ERASER, 2}, {ID_PEN_TEXT, 3},
};

template <size_t N>
std::optional<uint16_t> Lookup(const std::pair<int, uint16_t> (&table)[N], int command)
{
    // The first match wins, so a command id should stand only once in a table.
    for (const auto& [id, value] : table) {
        if (id == command)
            return value;
    }
    // Zero is a real value in both tables, so a missing command needs its own result.
    return std::nullopt;
}

} // namespace

std::optional<uint16_t> NoteAfterDelete(uint16_t deleted, uint16_t count)
{
    // The sum is done in int, so 0xFFFF + 1 does not wrap to 0.
    if (deleted + 1 < count)
        return deleted;
    if (deleted > 0)
        return static_cast<uint16_t>(deleted - 1);
    return std::nullopt;
}

std::optional<uint16_t> NextNote(uint16_t current, uint16_t count)
{
    // With a count of 0 the test fails at once and gives none.
    if (current + 1 < count)
        return static_cast<uint16_t>(current + 1);
    return std::nullopt;
}

std::optional<uint16_t> PreviousNote(uint16_t current)
{
    if (current > 0)
        return static_cast<uint16_t>(current - 1);
    return std::nullopt;
}

std::optional<uint16_t> InkColourOfCommand(int command)
{
    return Lookup(kInkColours, command);
}

std::optional<uint16_t> PenToolOfCommand(int command)
{
    return Lookup(kPenTools, command);
}

std::string FormatTimestamp()
{
    const device::Clock& clock = device::CurrentClock();
    // Read once, so that date and time cannot fall on two sides of midnight.
    const int64_t now = clock.Now();
    return device::FormatShortDate(clock, now) + " - " +
           device::FormatTime24WithoutSeconds(clock, now);
}

void SetNoteTitleToTimestamp(Note& note)
{
    const std::u16string title = device::ToUtf16(FormatTimestamp());
    note.SetNoteString(NoteElementTag::NoteTitle, std::u16string_view(title));
}
