// The decisions of the commands that act on whole notes, apart from any window: which note is
// current after a delete, where Next and Previous go, and which preference an ink or pen command
// stores. Note positions are the note file's 16-bit record numbers.
#pragma once

#include <cstdint>
#include <optional>

// After note `deleted` of `count` is gone: the note that followed it (now at the same position),
// else the one before; none when it was the only note.
std::optional<uint16_t> NoteAfterDelete(uint16_t deleted, uint16_t count);

// The note Next or Previous goes to from `current` of `count`; none at either end.
std::optional<uint16_t> NextNote(uint16_t current, uint16_t count);
std::optional<uint16_t> PreviousNote(uint16_t current);

// The ink colour or pen tool a pop-up command stores; none for another command.
std::optional<uint16_t> InkColourOfCommand(int command);
std::optional<uint16_t> PenToolOfCommand(int command);
