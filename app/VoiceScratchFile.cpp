/*
 * Carries a note's voice through the file at m_path; loading first requires m_holdsRecording,
 * which saving sets from the export's result.
 */
#include "VoiceScratchFile.h"

#include "Note.h"

#include <filesystem>

bool VoiceScratchFile::SaveVoiceToTempFile(Note& note)
{
    m_holdsRecording = note.ExportVoice(m_path);
    return m_holdsRecording;
}

bool VoiceScratchFile::LoadVoiceFromTempFile(Note& note)
{
    return m_holdsRecording && note.ImportVoice(m_path);
}

std::error_code VoiceScratchFile::Remove()
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(m_path, error);
    // Tested before error, since a missing file may set error too.
    if (status.type() == fs::file_type::not_found) {
        FileReplaced();
        return {};
    }
    if (error)
        return error;
    // Symbolic links, left unfollowed above, and directories are refused.
    if (status.type() != fs::file_type::regular)
        return std::make_error_code(std::errc::operation_not_permitted);
    fs::remove(m_path, error);
    if (!error)
        FileReplaced();
    return error;
}
