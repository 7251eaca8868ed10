// The frame's voice note: Add Voice Note opens the device's recorder over the note at the alarm
// volume, and the recorder's closing notice stores what was recorded into the note (OK) or drops it
// (Cancel, or a recorder that lost its sound device), and in every case puts the user's volume back.
#include "app/core/VoiceScratchFile.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/services/ProgramServices.h"

#include "Shared/Note.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/VoiceRecorder.h"

void CJextoFrameWnd::OnNoteAddvoicenote()
{
    if (!HasVoiceButton() || m_recorder)
        return;
    Note* note = m_doc.GetCurrentNote();
    if (!note)
        return;
    if (note->IsUnlocked() == 0) {
        ui::ShowMessage(kNoteLockedText);
        return;
    }
    device::SoundPlayer* player = m_services.GetSoundPlayer();
    // A missing or unusable file name has been said already.
    const std::u16string file = m_services.GetTempNoteWavDevicePath();
    if (!player || file.empty())
        return;
    ui::RecorderSettings settings;
    settings.file = file;
    settings.playMode = note->HasVoice();
    settings.position = {0, 0};
    settings.controlId = 0;
    SetAlarmVolume();
    auto recorder = std::make_unique<ui::VoiceRecorder>(*player);
    if (const device::SystemError error = recorder->Create(*this, settings)) {
        RestoreWaveVolume();
        ui::ShowMessage("The voice recorder cannot start: " + error.text +
                        " Check the device's microphone and try again.");
        return;
    }
    m_recorder = std::move(recorder);
}

int64_t CJextoFrameWnd::OnControlNotice(ui::Message& message)
{
    const int64_t code = message.lParam;
    if (!m_recorder ||
        (code != ui::kRecorderOk && code != ui::kRecorderCancel && code != ui::kRecorderFailed))
        return 0;
    const bool recorded = m_recorder->HasRecorded();
    m_recorder.reset();
    Note* note = m_doc.GetCurrentNote();
    if (note) {
        VoiceScratchFile& voice = m_services.GetVoiceScratchFile();
        if (code == ui::kRecorderOk) {
            // The new recording is the note's from now on.
            if (recorded)
                voice.FileReplaced();
            m_doc.ChangeCurrentNote({.save = NoteSave::WhenChanged, .news = {.buttons = true}});
        } else if (recorded) {
            // What was recorded goes: the scratch file holds the note's own recording again.
            voice.SaveVoiceToTempFile(*note);
        }
    }
    RestoreWaveVolume();
    return 0;
}
