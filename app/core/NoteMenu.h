// The note menu follows the current note: its Lock item reads "&Unlock" while the note is locked,
// and its voice item offers to erase the recording the note holds or to add one it lacks, with the
// command to match. Items it does not know are left as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct NoteMenuItem {
    std::string text;
    int command = 0;
    friend bool operator==(const NoteMenuItem&, const NoteMenuItem&) = default;
};

// What an item with this text and command becomes for the note; none when it stays.
std::optional<NoteMenuItem> RelabelNoteMenuItem(std::string_view text, int command, bool locked,
                                                bool hasVoice);
