// The hardware Up and Down keys that step through the notes in the note view: Up goes to the next
// note and wraps to the first, Down to the previous one and wraps to the last, and the repeat key
// acts as the browse key that is held down. With fewer than two notes the keys go nowhere.
#pragma once

#include <cstdint>
#include <optional>

enum class BrowseKey {
    Up,     // VK_UP
    Down,   // VK_DOWN
    Repeat, // VK_PRIOR: what the device sends while a browse key stays down
    Other,
};

class BrowseKeys {
public:
    // A key went down on note `current` of `count`: the note to switch to, if any. `handled` is
    // false for keys that are not browse keys, which go on to the default handling.
    std::optional<uint16_t> KeyDown(BrowseKey key, uint16_t current, uint16_t count, bool& handled);
    // A key came up; false for keys that are not browse keys.
    bool KeyUp(BrowseKey key);

    // The browse key last pressed and not yet released (Up, Down or Other for none).
    BrowseKey HeldKey() const { return m_heldKey; }

private:
    BrowseKey m_heldKey = BrowseKey::Other;
};
