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
// A choice the note file keeps could not be stored: the preferences accepted (they stay in the
// dialog), the ink colour, the pen.
std::string CannotStorePreferencesText(const std::u16string& devicePath,
                                       const StoreProblem& problem);
std::string CannotStoreInkColourText(const std::u16string& devicePath, const StoreProblem& problem);
std::string CannotStorePenText(const std::u16string& devicePath, const StoreProblem& problem);
// Delete: the note stays.
std::string CannotDeleteNoteText(const std::u16string& devicePath, const StoreProblem& problem);
// A new note could not be made: the note shown stays.
std::string CannotMakeNoteText(const std::u16string& devicePath, const StoreProblem& problem);
// The note file in place is not the one the current note was read from: what became of the note.
enum class ReplacedNote { Unchanged, Added, NotAdded };
std::string ReplacedNoteFileText(const std::u16string& devicePath, ReplacedNote note,
                                 const StoreProblem& problem = {});
// At the end: the note that could not be stored was kept in a file of its own, or could not be.
std::string NoteKeptAtTheEndText(const std::u16string& devicePath, const StoreProblem& problem,
                                 const std::u16string& keptPath);
std::string NoteNotKeptAtTheEndText(const std::u16string& devicePath, const StoreProblem& problem);
// At the next start: the question, and its answer when the note file takes no more.
std::string OfferKeptNoteText(const std::u16string& keptPath);
std::string CannotAddKeptNoteText(const std::u16string& devicePath, const StoreProblem& problem,
                                  const std::u16string& keptPath);
std::string CannotReadNotesText(const std::u16string& devicePath, const StoreProblem& problem);
