// What the user is told when the note file lets them down: at the start (it cannot be read, or its
// last part is damaged) and while the program runs (a note could not be stored, or the file could
// not be read). Each text names the file by its device path, says what went wrong in plain words,
// what was kept, and what the user can do.
#pragma once

#include "Shared/RecordStore.h"

#include <cstdint>
#include <string>

// The reason in plain words ("another program is using it").
std::string NoteFileProblemReason(const StoreProblem& problem);

// The start ends: the note file was left as it is.
std::string CannotReadNoteFileText(const std::u16string& devicePath, const StoreProblem& problem);
// The start waits until another program lets go of the note file; `alarmDue` when an alarm waits
// with it.
std::string NoteFileHeldAtStartText(const std::u16string& devicePath, bool alarmDue);
// The start goes on with the first `readableNotes` notes; the rest stay in the file.
std::string DamagedNoteFileText(const std::u16string& devicePath, uint16_t readableNotes);
// While running: the current note stays on the screen and in memory.
std::string CannotStoreNoteText(const std::u16string& devicePath, const StoreProblem& problem);
std::string CannotReadNotesText(const std::u16string& devicePath, const StoreProblem& problem);
