/*
 * Builds the English sentences that tell the user about trouble with the note file; nothing here
 * shows a box, touches a file or keeps state. The texts that report a failed write share one
 * frame, CannotWriteText, which joins what failed, the file, the cause and what happens next. The
 * cause comes from NoteFileProblemReason, which turns a StoreProblem into a clause that fits into
 * the middle of a sentence. Many texts promise what the program does next, so the caller has to
 * choose the one that matches what it really does. Tests compare several of them word for word.
 */
#include "app/document/NoteFileMessages.h"

#include "platform/device/TextEncoding.h"

namespace {

std::string FileName(const std::u16string& devicePath)
{
    // Only the beginning of a sentence, without a full stop, so that callers can go on with
    // "cannot be read" or "is damaged".
    return "The note file " + device::ToUtf8(devicePath);
}

// What failed, why, and what stays.
std::string CannotWriteText(const std::string& failed, const std::u16string& devicePath,
                            const StoreProblem& problem, const std::string& afterwards)
{
    // `failed` and `afterwards` are whole sentences with their own full stops, while the reason
    // gets its full stop here. With a full disk this gives "A new note could not be made. The note
    // file \Notes.jxn cannot be written: the disk is full. The note on the screen stays as it
    // was."
    return failed + " " + FileName(devicePath) +
           " cannot be written: " + NoteFileProblemReason(problem) + ". " + afterwards;
}

} // namespace

// Returns a clause in lower case without a full stop, since callers place it after a colon and end
// the sentence themselves. The kind is looked at first, then the system error, and the kind once
// more when there is no error.
std::string NoteFileProblemReason(const StoreProblem& problem)
{
    using Kind = StoreProblem::Kind;
    // These first two kinds are explained by themselves, so an error code that comes with them is
    // not looked at.
    if (problem.kind == Kind::NotANoteFile)
        return "it is not a note file, or its beginning is damaged";
    if (problem.kind == Kind::Replaced)
        return "another program replaced or changed it while Jexto was running";
    const std::error_code& error = problem.error;
    // Comparing with std::errc matches by meaning, so a system code such as EBUSY is recognised as
    // well as a code made with std::make_error_code.
    if (error == std::errc::device_or_resource_busy)
        return "another program is using it";
    if (error == std::errc::is_a_directory)
        return "a folder has its name";
    if (error == std::errc::no_such_file_or_directory)
        return "its folder does not exist";
    // Systems report a refusal with either of two codes, EACCES or EPERM; for the user they mean
    // the same.
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return "Jexto is not allowed to change it";
    if (error == std::errc::read_only_file_system)
        return "it lies on a disk that cannot be written";
    if (error == std::errc::no_space_on_device)
        return "the disk is full";
    // Must stay below the known codes, or they would end here. The words come from the system, so
    // they differ between platforms and do not belong in an exact comparison.
    if (error)
        return "the system says \"" + error.message() + "\"";
    // Reached only when the error code is zero, so the kind is all that is left to go by.
    return problem.kind == Kind::CannotWrite ? "it could not be written" : "it could not be opened";
}

std::string CannotReadNoteFileText(const std::u16string& devicePath, const StoreProblem& problem)
{
    // For the start only, because it says that the program ends; CannotReadNotesText is the one
    // for a program that goes on.
    return FileName(devicePath) + " cannot be read: " + NoteFileProblemReason(problem) +
           ". It was left as it is, and Jexto ends now. Start Jexto again once the file can be "
           "read.";
}

std::string NoteFileHeldAtStartText(const std::u16string& devicePath, bool alarmDue)
{
    return FileName(devicePath) + " is being used by another program. Jexto waits for it and " +
           (alarmDue ? "sounds the alarm that is due as soon as the file is free."
                     : "starts as soon as the file is free.");
}

std::string DamagedNoteFileText(const std::u16string& devicePath, uint16_t readableNotes)
{
    // The parameter is a count, and the text numbers notes from 1. With 2 readable notes, records
    // 0 and 1, it says "after note 2". With 0 there is no note to name, so it speaks of all of
    // them.
    const std::string which =
        readableNotes == 0 ? "Its notes" : "The notes after note " + std::to_string(readableNotes);
    return FileName(devicePath) + " is damaged. " + which +
           " could not be read; they are kept in the file as they are, and new notes are added "
           "before them.";
}

std::string CannotStoreNoteText(const std::u16string& devicePath, const StoreProblem& problem)
{
    // True only while the caller keeps the unstored note current and tries to store it again
    // later.
    return CannotWriteText("Your note could not be stored.", devicePath, problem,
                           "Nothing was lost: the note stays on the screen and is stored as soon "
                           "as the file can be written again.");
}

std::string CannotStorePreferencesText(const std::u16string& devicePath,
                                       const StoreProblem& problem)
{
    return CannotWriteText("Your preferences could not be stored.", devicePath, problem,
                           "Preferences opens with the values you accepted, so you can accept "
                           "them again once the file can be written.");
}

std::string CannotStoreInkColourText(const std::u16string& devicePath, const StoreProblem& problem)
{
    // The caller must leave the old colour in use after the failure, or this text would be wrong.
    return CannotWriteText("The ink colour could not be stored.", devicePath, problem,
                           "The pen keeps the colour it had; choose the ink colour again once "
                           "the file can be written.");
}

std::string CannotStorePenText(const std::u16string& devicePath, const StoreProblem& problem)
{
    return CannotWriteText("The pen could not be stored.", devicePath, problem,
                           "The pen stays as it was; choose it again once the file can be "
                           "written.");
}

std::string CannotDeleteNoteText(const std::u16string& devicePath, const StoreProblem& problem)
{
    return CannotWriteText("The note could not be deleted.", devicePath, problem,
                           "It stays as it was.");
}

std::string CannotMakeNoteText(const std::u16string& devicePath, const StoreProblem& problem)
{
    return CannotWriteText("A new note could not be made.", devicePath, problem,
                           "The note on the screen stays as it was.");
}

// `problem` is read only for NotAdded; for the other two outcomes the caller can leave it at its
// default.
std::string ReplacedNoteFileText(const std::u16string& devicePath, ReplacedNote note,
                                 const StoreProblem& problem)
{
    const std::string said = FileName(devicePath) +
                             " was replaced or changed by another program while Jexto was "
                             "running, so Jexto wrote nothing into it. ";
    switch (note) {
    case ReplacedNote::Unchanged:
        return said + "Your note had no changes of its own, so nothing was lost; Jexto now shows "
                      "the notes of the file in its place.";
    case ReplacedNote::Added:
        return said + "Your note was added to the end of that file as a new note, so nothing was "
                      "lost.";
    // Leaves the switch for the return at the end, which also gives the function a result on every
    // path.
    case ReplacedNote::NotAdded:
        break;
    }
    return said + "Your note could not be added to that file: " + NoteFileProblemReason(problem) +
           ". It stays on the screen, and Jexto adds it at the next store that can write.";
}

std::string NoteKeptAtTheEndText(const std::u16string& devicePath, const StoreProblem& problem,
                                 const std::u16string& keptPath)
{
    // Two files are named: `devicePath` is the one that could not be written, and the reason
    // belongs to it; `keptPath` is the one that now holds the note.
    return CannotWriteText("Your note could not be stored as Jexto ended.", devicePath, problem,
                           "The note was kept whole in " + device::ToUtf8(keptPath) +
                               ", a note file of its own. To bring it back, start Jexto once the "
                               "note file can be written and answer Yes when it offers to add "
                               "the kept note to your notes.");
}

std::string NoteNotKeptAtTheEndText(const std::u16string& devicePath, const StoreProblem& problem)
{
    // The reason given is that of the note file; why the other file could not be written is not
    // told.
    return CannotWriteText("Your note could not be stored as Jexto ended.", devicePath, problem,
                           "No other file could be written for it either, so the note could not "
                           "be kept.");
}

std::string OfferKeptNoteText(const std::u16string& keptPath)
{
    // Ends with a question and explains the answer No, so it needs a box with Yes and No. After No
    // the caller must leave the kept file in place, because the text promises to ask again.
    return "When Jexto last ended, a note it could not store was kept in " +
           device::ToUtf8(keptPath) +
           ". Add it to the end of your notes now? If you answer No, the file stays as it is and "
           "Jexto asks again at its next start.";
}

std::string CannotAddKeptNoteText(const std::u16string& devicePath, const StoreProblem& problem,
                                  const std::u16string& keptPath)
{
    // The last sentence begins with the bare path of the kept file, which sets it apart from the
    // note file named before it. That file must not be removed after this failure.
    return CannotWriteText("The kept note could not be added.", devicePath, problem,
                           device::ToUtf8(keptPath) +
                               " stays as it is, and Jexto asks again at its next start.");
}

std::string CannotReadNotesText(const std::u16string& devicePath, const StoreProblem& problem)
{
    // "Just now" marks a failure that may pass: the program keeps running with the note it shows,
    // unlike after CannotReadNoteFileText.
    return FileName(devicePath) + " cannot be read just now: " + NoteFileProblemReason(problem) +
           ". Nothing was lost: the note on the screen stays, and the other notes stay in the "
           "file.";
}
