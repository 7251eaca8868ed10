/*
 * Turns browse key events into the note to show: KeyDown swaps a repeat for the held key and lets
 * a step helper do the wrapping, and KeyUp clears the held key, the only state kept.
 */
#include "app/core/BrowseKeys.h"

namespace {

std::optional<uint16_t> NextNote(uint16_t current, uint16_t count)
{
    // The sum is an int, so 0xFFFF becomes 65536, fails the test and wraps to the first note.
    if (current + 1 < count)
        return static_cast<uint16_t>(current + 1);
    if (count >= 2)
        return uint16_t{0};
    return std::nullopt;
}

std::optional<uint16_t> PreviousNote(uint16_t current, uint16_t count)
{
    // A position past the end (the note file shrank under it) counts from the end as well.
    if (current != 0 && current <= count)
        return static_cast<uint16_t>(current - 1);
    if (count >= 2)
        return static_cast<uint16_t>(count - 1);
    return std::nullopt;
}

} // namespace

std::optional<uint16_t> BrowseKeys::KeyDown(BrowseKey key, uint16_t current, uint16_t count,
                                            bool& handled)
{
    handled = true;
    // With no key held this yields Other: handled stays true but no note is returned.
    if (key == BrowseKey::Repeat)
        key = m_heldKey;
    else if (key == BrowseKey::Up || key == BrowseKey::Down)
        m_heldKey = key;
    else
        handled = false;

    if (key == BrowseKey::Up)
        return NextNote(current, count);
    if (key == BrowseKey::Down)
        return PreviousNote(current, count);
    return std::nullopt;
}

bool BrowseKeys::KeyUp(BrowseKey key)
{
    if (key == BrowseKey::Up || key == BrowseKey::Down) {
        m_heldKey = BrowseKey::Other;
        return true;
    }
    return key == BrowseKey::Repeat;
}
