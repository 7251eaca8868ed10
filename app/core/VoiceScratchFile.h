// The voice scratch file: the one file that holds the current note's recording while a note view
// shows it, for the recorder to play and record into. It is written from the note whenever a note
// is shown and read back into the note when the views store their state. A file that could not be
// written does not hold the note's recording, so it is never read back: the note keeps its own
// until the file is written again or replaced on purpose. One instance lives as long as the program.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

class Note;

// Whether the install's name for the scratch file is a plain file name: no folder, drive or way
// up, so that the file lies in the install folder itself and nothing else is ever written or deleted.
bool IsPlainFileName(std::u16string_view name);

class VoiceScratchFile {
public:
    // With no path (the install names no scratch file) nothing is ever written, read or deleted,
    // and every operation fails: the note keeps its own recording.
    explicit VoiceScratchFile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }
    // The install may name another file: one that was never written from the note is not read back.
    void SetPath(std::string path);

    // The file is deleted and, when the note holds a recording, written with it. False when that
    // failed; the file is then not read back until it is written again or replaced.
    bool SaveVoiceToTempFile(Note& note);

    // The note's recording becomes the file's bytes, or is removed when there is no file. False,
    // and the note unchanged, when the file could not be read or was not written from the note.
    bool LoadVoiceFromTempFile(Note& note);

    // The file was recorded into, or deleted, on the user's word: from now on it is what the
    // note's recording should be.
    void FileReplaced() { m_holdsRecording = true; }

    // Deletes the file when it is a regular file (a missing one is no error) and, on success,
    // counts as FileReplaced. Anything else at the path is left alone and reported.
    std::error_code Remove();

private:
    std::string m_path;
    bool m_holdsRecording = true;
};
