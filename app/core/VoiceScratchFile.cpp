/*
 * The flag m_holdsRecording ties the operations together: a load goes ahead only while it is set.
 * A save sets it to its own outcome, a new path clears it, and a successful Remove sets it.
 */
#include "app/core/VoiceScratchFile.h"

#include "Shared/Note.h"

#include <algorithm>
#include <filesystem>

bool IsPlainFileName(std::u16string_view name)
{
    if (name.empty() || std::all_of(name.begin(), name.end(), [](char16_t c) { return c == u'.'; }))
        return false;
    return std::none_of(name.begin(), name.end(), [](char16_t c) {
        return c == u'\\' || c == u'/' || c == u':' || c < 0x20;
    });
}

void VoiceScratchFile::SetPath(std::string path)
{
    // Naming the same path again must keep the flag, or a recording already in the file would no
    // longer be read back.
    if (path == m_path)
        return;
    m_path = std::move(path);
    m_holdsRecording = false;
}

bool VoiceScratchFile::SaveVoiceToTempFile(Note& note)
{
    m_holdsRecording = !m_path.empty() && note.ExportVoice(m_path);
    return m_holdsRecording;
}

bool VoiceScratchFile::LoadVoiceFromTempFile(Note& note)
{
    return m_holdsRecording && !m_path.empty() && note.ImportVoice(m_path);
}

std::error_code VoiceScratchFile::Remove()
{
    namespace fs = std::filesystem;
    if (m_path.empty())
        return std::make_error_code(std::errc::invalid_argument);
    std::error_code error;
    // Links are not followed, so a link at the path is refused below as not regular.
    const fs::file_status status = fs::symlink_status(m_path, error);
    // Tested before error, since a missing file may set error as well.
    if (status.type() == fs::file_type::not_found) {
        FileReplaced();
        return {};
    }
    if (error)
        return error;
    if (status.type() != fs::file_type::regular)
        return std::make_error_code(std::errc::operation_not_permitted);
    fs::remove(m_path, error);
    if (!error)
        FileReplaced();
    return error;
}
