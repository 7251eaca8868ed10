// The decisions of the commands that act on whole notes, apart from any window: which note is
// current after a delete, where Next and Previous go, which preference an ink or pen command
// stores, and the date-and-time title a new note gets. Note positions are the note file's 16-bit
// record numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Note;

// After note `deleted` of `count` is gone: the note that followed it (now at the same position),
// else the one before; none when it was the only note.
std::optional<uint16_t> NoteAfterDelete(uint16_t deleted, uint16_t count);

// The note Next or Previous goes to from `current` of `count`; none at either end.
std::optional<uint16_t> NextNote(uint16_t current, uint16_t count);
std::optional<uint16_t> PreviousNote(uint16_t current);

// The ink colour or pen tool a pop-up command stores; none for another command.
std::optional<uint16_t> InkColourOfCommand(int command);
std::optional<uint16_t> PenToolOfCommand(int command);

// The local short date, " - ", then the local time in 24 hours without seconds, from the device's clock.
std::string FormatTimestamp();
// Marks the note changed.
void SetNoteTitleToTimestamp(Note& note);
