#include "app/frame/AlarmController.h"

#include "app/core/AlarmDevice.h"
#include "app/core/PreferenceRules.h"
#include "app/dialogs/AlarmDialog.h"
#include "app/document/JextoDoc.h"
#include "app/services/JextoMessages.h"
#include "app/services/ProgramServices.h"
#include "app/resources/ResourceIds.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/DateTimeText.h"
#include "platform/device/SoundPlayer.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace {

// Ends the pause before the elapsed alarms are looked at again.
constexpr int kShowElapsedTimer = 0x7A10;
// A wake-up within the due second looks again once the second has passed.
constexpr int kElapsedRecheckTimer = 0x7A11;
// Watches a recording played once, to put the volume back when it ends.
constexpr int kVoiceEndTimer = 0x7A12;
// Stores the moved-on alarm and schedules once the note file, held by another program, is free.
constexpr int kHeldFileRetryTimer = 0x7A13;
// Stores an alarm change the note file did not take, until it does.
constexpr int kAlarmStoreRetryTimer = 0x7A14;
constexpr int kAlarmStoreRetryMs = 1000;
constexpr int kShowElapsedPauseMs = 1000;
constexpr int kVoiceEndLookMs = 250;
constexpr int kHeldFileRetryMs = 250;

// A modal loop (a dialog, a message box, a pop-up) must end before an alarm takes the frame.
bool InModalLoop()
{
    return ui::PostedMessages().InModal();
}

} // namespace

AlarmController::AlarmController(CJextoDoc& doc, ProgramServices& services, Frame& frame)
    : m_doc(doc), m_services(services), m_frame(frame)
{
}

AlarmController::~AlarmController() = default;

// ---- Scheduling ----

int AlarmController::FindNextAlarmNote()
{
    NoteList& notes = m_doc.GetNoteList();
    // Opened once for the whole search, not once per note.
    const StoreBracket scope(notes);
    const std::optional<NextAlarm> next =
        FindNextAlarm(NoteFileAlarms(notes), device::CurrentClock().Now());
    return next ? next->index : -1;
}

void AlarmController::ScheduleNextAlarm()
{
    if (!m_services.Root())
        return;
    std::optional<NextAlarm> next;
    {
        NoteList& notes = m_doc.GetNoteList();
        const StoreBracket scope(notes);
        // A file that is held for a moment has lost no alarm: the wake-up and the Today values
        // stay as they are until it can be read.
        if (!scope.Opened()) {
            m_frame.StartAlarmTimer(kHeldFileRetryTimer, kHeldFileRetryMs);
            return;
        }
        next = FindNextAlarm(NoteFileAlarms(notes), device::CurrentClock().Now());
    }
    PublishNextAlarm(next);
}

void AlarmController::PublishNextAlarm(const std::optional<NextAlarm>& next)
{
    AlarmDevice* alarms = Alarms();
    if (alarms && alarms->Publish(m_services.GetNotifierPath(), next).tellFailure)
        ui::ShowMessage(kAlarmNotRegistered);
}

AlarmDevice* AlarmController::Alarms()
{
    if (!m_alarmDevice && m_services.Root())
        m_alarmDevice = std::make_unique<AlarmDevice>(*m_services.Root());
    return m_alarmDevice.get();
}

void AlarmController::AlarmChanged(bool stored, uint32_t dueBefore)
{
    Note* note = !m_doc.HasNoNotes() ? m_doc.GetCurrentNote() : nullptr;
    if (note && !stored) {
        // Shown as not made until a store writes it; the file may still be read (a full disk).
        const uint16_t index = note->GetRecordIndex();
        if (!m_unstoredAlarm || m_unstoredAlarm->note != index) {
            const std::optional<AlarmFields> filed =
                ReadFiledAlarmFields(m_doc.GetNoteList(), index);
            m_unstoredAlarm = UnstoredAlarm{index, filed ? filed->DueTime() : dueBefore};
        }
        m_frame.StartAlarmTimer(kAlarmStoreRetryTimer, kAlarmStoreRetryMs);
    }
    ScheduleSetAlarm();
    SetAlarmCaption(note);
    m_frame.ShowAlarmButton();
}

uint32_t AlarmController::ShownDueTime(Note* note) const
{
    if (!note)
        return 0;
    // A change let go unstored (a deleted note) shows nothing of it either.
    if (m_unstoredAlarm && m_unstoredAlarm->note == note->GetRecordIndex() && note->IsChanged())
        return m_unstoredAlarm->filedDue;
    return note->GetDueTime();
}

void AlarmController::NoteStored(uint16_t n)
{
    if (!m_unstoredAlarm || m_unstoredAlarm->note != n)
        return;
    m_unstoredAlarm.reset();
    m_frame.StopAlarmTimer(kAlarmStoreRetryTimer);
    ScheduleNextAlarm();
    SetAlarmCaption(!m_doc.HasNoNotes() ? m_doc.GetCurrentNote() : nullptr);
    m_frame.ShowAlarmButton();
}

void AlarmController::FollowFiledAlarms(const std::optional<NextAlarm>& next)
{
    Note* note = !m_doc.HasNoNotes() ? m_doc.GetCurrentNote() : nullptr;
    // The alarm on show has moved on here first, and a change waiting to be stored is the
    // user's: the file follows them, not the other way.
    if (note && m_frame.ShownViewKind() != VIEW_ALARM && !m_unstoredAlarm) {
        // Another program changed the note on file: its copy here must not show, or later store,
        // an alarm that is gone.
        const std::optional<AlarmFields> filed =
            ReadFiledAlarmFields(m_doc.GetNoteList(), note->GetRecordIndex());
        if (filed && filed != ReadAlarmFields(*note)) {
            const bool changed = note->IsChanged();
            WriteAlarmFields(*note, *filed);
            if (!changed)
                note->DiscardChanges();
        }
    }
    // Most checks find the file as it was published: nothing to register again.
    if (AlarmDevice* alarms = Alarms(); alarms && !alarms->TellsAlready(next))
        PublishNextAlarm(next);
    SetAlarmCaption(note);
    m_frame.ShowAlarmButton();
}

void AlarmController::ScheduleSetAlarm()
{
    ScheduleNextAlarm();
    // A time that passed while the user was choosing it is no longer next: it is due now.
    Note* note = m_doc.GetCurrentNote();
    if (note && HasElapsed(note->GetDueTime(), device::CurrentClock().Now()))
        m_services.RequestElapsedAlarmCheck();
}

// ---- Showing an elapsed alarm ----

void AlarmController::ShowElapsedAlarm(bool force)
{
    // A dialog, menu or box that is open keeps the frame, but not the alarm's sound: the check
    // runs again once it closes.
    const bool modal = InModalLoop();
    if (modal)
        m_services.RequestElapsedAlarmCheck();
    // Behind it the file is read once for each time a wake-up asks, not at every idle moment.
    if (modal && (m_soundBehindModal || (!force && m_lookedBehindModal)))
        return;
    if (!modal)
        m_lookedBehindModal = false;
    const device::Clock& clock = device::CurrentClock();
    const int64_t now = clock.Now();
    Note* current = m_doc.GetCurrentNote();
    const bool alarmShows = m_frame.ShownViewKind() == VIEW_ALARM && current;
    std::optional<NextAlarm> found;
    std::optional<NextAlarm> next;
    {
        NoteList& notes = m_doc.GetNoteList();
        const StoreBracket scope(notes);
        // A file held by another program hides its elapsed alarms: look again shortly.
        if (!scope.Opened()) {
            m_frame.StartAlarmTimer(kElapsedRecheckTimer, kHeldFileRetryMs);
            return;
        }
        const AlarmSource source = NoteFileAlarms(notes);
        found = FindLatestElapsedAlarm(
            source, now,
            alarmShows ? std::optional<uint16_t>(current->GetRecordIndex()) : std::nullopt);
        if (!found)
            next = FindNextAlarm(source, now);
        m_lookedBehindModal = modal;
        if (!found && !modal)
            FollowFiledAlarms(next);
    }
    if (!found) {
        // What sounded behind a dialog is no longer due once it closed.
        if (!modal && m_soundBehindModal) {
            m_soundBehindModal = false;
            StopAlarmSound();
        }
        // Woken within the due second: the alarm is due once the second has passed.
        if (next && next->dueTime <= now + 1)
            m_frame.StartAlarmTimer(kElapsedRecheckTimer, kShowElapsedPauseMs);
        return;
    }
    if (!ReplacesShownAlarm(found->dueTime, alarmShows, force, m_firedDueTime))
        return;
    if (modal) {
        // The wave sounds, at the alarm's volume; the note's own recording is the current note's
        // alone, so it waits for the alarm view.
        m_soundBehindModal = true;
        ApplySoundStep(m_alarmSound.Start(m_doc.GetNoteList().LoadSettings(), false));
        return;
    }
    m_soundBehindModal = false;
    m_frame.ShowNote(found->index, VIEW_ALARM);
    Note* shown = m_doc.GetCurrentNote();
    if (m_frame.ShownViewKind() != VIEW_ALARM || !shown || shown->GetRecordIndex() != found->index)
        return;
    m_firedDueTime = found->dueTime;
    StartAlarmSound();
    // The note moves on at once, on file and in the document alike, so that whatever saves the
    // shown note later (an answer, another alarm, the end of the program) keeps it moved on once.
    AdvanceAlarm(*shown);
}

void AlarmController::AdvanceAlarm(Note& note)
{
    const std::optional<AlarmFields> fields = ReadAlarmFields(note);
    if (fields)
        WriteAlarmFields(note, ::AdvanceAlarm(*fields, device::CurrentClock()));
    StoreMovedOnAlarm(&note);
}

void AlarmController::StoreMovedOnAlarm(Note* note)
{
    if (note && note->IsChanged() && !note->SaveRecord()) {
        m_frame.StartAlarmTimer(kHeldFileRetryTimer, kHeldFileRetryMs);
        return;
    }
    ScheduleNextAlarm();
}

void AlarmController::OnShowAnyElapsedAlarm()
{
    // The pause lets the view that comes first show before the next alarm replaces it.
    m_frame.StartAlarmTimer(kShowElapsedTimer, kShowElapsedPauseMs);
}

void AlarmController::OnNotifyJexto()
{
    ShowElapsedAlarm(false);
}

bool AlarmController::OnAlarmTimer(int id)
{
    switch (id) {
    case kShowElapsedTimer:
        m_frame.StopAlarmTimer(id);
        ShowElapsedAlarm(true);
        m_services.RequestElapsedAlarmCheck();
        return true;
    case kElapsedRecheckTimer:
        m_frame.StopAlarmTimer(id);
        ShowElapsedAlarm(false);
        return true;
    case kHeldFileRetryTimer: {
        m_frame.StopAlarmTimer(id);
        StoreMovedOnAlarm(m_frame.ShownViewKind() == VIEW_ALARM ? m_doc.GetCurrentNote() : nullptr);
        return true;
    }
    case kAlarmStoreRetryTimer: {
        Note* note = !m_doc.HasNoNotes() ? m_doc.GetCurrentNote() : nullptr;
        // A store of the note since (a switch, a new note) has scheduled it already; a note let go
        // unstored (deleted) has nothing left to store.
        if (!m_unstoredAlarm || !note || note->GetRecordIndex() != m_unstoredAlarm->note ||
            !note->IsChanged()) {
            m_unstoredAlarm.reset();
            m_frame.StopAlarmTimer(id);
        } else {
            m_doc.SaveCurrentNoteQuietly();
        }
        return true;
    }
    case kVoiceEndTimer:
        if (device::SoundPlayer* player = m_services.GetSoundPlayer();
            !player || !player->IsPlaying()) {
            m_frame.StopAlarmTimer(id);
            RestoreWaveVolume();
        }
        return true;
    case kAlarmPlayTimer:
    case kAlarmRepeatTimer: {
        Note* note = m_doc.GetCurrentNote();
        const AlarmTimer expired = id == kAlarmPlayTimer ? AlarmTimer::Play : AlarmTimer::Repeat;
        ApplySoundStep(m_alarmSound.OnTimer(expired, m_doc.GetNoteList().LoadSettings(),
                                            note && note->HasVoice()));
        return true;
    }
    default:
        return false;
    }
}

// ---- The sound ----

void AlarmController::StartAlarmSound()
{
    Note* note = m_doc.GetCurrentNote();
    ApplySoundStep(
        m_alarmSound.Start(m_doc.GetNoteList().LoadSettings(), note && note->HasVoice()));
}

void AlarmController::PlayAlarmSound()
{
    Note* note = m_doc.GetCurrentNote();
    ApplySoundStep(m_alarmSound.Play(m_doc.GetNoteList().LoadSettings(), note && note->HasVoice()));
}

void AlarmController::ApplySoundStep(const SoundStep& step)
{
    if (step.sound == SoundStep::Sound::Keep)
        return;
    // Whatever comes next replaces what ran: never two timers, never two sounds.
    m_frame.StopAlarmTimer(kAlarmPlayTimer);
    m_frame.StopAlarmTimer(kAlarmRepeatTimer);
    m_frame.StopAlarmTimer(kVoiceEndTimer);
    device::SoundPlayer* player = m_services.GetSoundPlayer();
    switch (step.sound) {
    case SoundStep::Sound::Keep:
        break;
    case SoundStep::Sound::Stop:
        if (player)
            player->Stop();
        RestoreWaveVolume();
        break;
    case SoundStep::Sound::PlayVoice:
        SetAlarmVolume();
        if (player)
            player->PlayOrDefault(m_services.GetTempNoteWavDevicePath(), device::PlayMode::Once);
        m_frame.StartAlarmTimer(kVoiceEndTimer, kVoiceEndLookMs);
        break;
    case SoundStep::Sound::PlayWave:
        SetAlarmVolume();
        // A sound file that cannot be played gives the device's default sound, as the device's
        // player does; the periods run all the same.
        if (player)
            player->PlayOrDefault(u"\\Windows\\" +
                                      m_doc.GetNoteList().LoadSettings().AlarmSoundName() + u".wav",
                                  device::PlayMode::Loop);
        break;
    }
    if (step.timer != AlarmTimer::None)
        m_frame.StartAlarmTimer(step.timer == AlarmTimer::Play ? kAlarmPlayTimer
                                                               : kAlarmRepeatTimer,
                                static_cast<int>(std::min<uint32_t>(step.timerMs, INT32_MAX)));
}

void AlarmController::StopAlarmSound()
{
    m_soundBehindModal = false;
    m_alarmSound.Stop();
    m_frame.StopAlarmTimer(kAlarmPlayTimer);
    m_frame.StopAlarmTimer(kAlarmRepeatTimer);
    m_frame.StopAlarmTimer(kVoiceEndTimer);
    if (device::SoundPlayer* player = m_services.GetSoundPlayer())
        player->Stop();
    RestoreWaveVolume();
}

void AlarmController::SetAlarmVolume()
{
    device::SoundPlayer* player = m_services.GetSoundPlayer();
    if (!player)
        return;
    // The user's volume is saved once: a second period must not save the alarm's own.
    if (!m_savedWaveVolume)
        m_savedWaveVolume = player->GetWaveVolume();
    player->SetWaveVolume(WaveVolumeForLevel(m_doc.GetNoteList().LoadSettings().AlarmVolume));
}

void AlarmController::RestoreWaveVolume()
{
    if (!m_savedWaveVolume)
        return;
    if (device::SoundPlayer* player = m_services.GetSoundPlayer())
        player->SetWaveVolume(*m_savedWaveVolume);
    m_savedWaveVolume.reset();
}

// ---- The caption ----

void AlarmController::SetAlarmCaption(Note* note)
{
    const uint32_t due = ShownDueTime(note);
    m_frame.ShowCaption(AlarmCaption(m_services.ProgramName(),
                                     due ? std::optional<uint32_t>(due) : std::nullopt,
                                     device::CurrentClock()));
}

// ---- Setting alarms ----

bool AlarmController::IsAgainModeFor(const Note& note) const
{
    return m_againNote && *m_againNote == note.GetRecordIndex();
}

void AlarmController::OnAlarmMenu()
{
    const bool again = m_againNote.has_value();
    ui::Menu menu;
    for (const AlarmMenuItem& item : AlarmMenuItems())
        menu.AddCommand(item.command, item.label);
    m_frame.OpenAlarmMenu(menu);
    // Again mode ends also when no pop-up could open, so no later choice becomes a snooze.
    if (again)
        m_frame.PostToFrame({JextoMessages().doneSettingSnooze, 0, 0, nullptr});
}

void AlarmController::OnAlarmPreset(int command)
{
    if (const std::optional<int64_t> offset = PresetOffset(command))
        SetAlarmIn(*offset);
    m_frame.ShowAlarmButton();
}

void AlarmController::SetAlarmIn(int64_t offset)
{
    Note* note = m_doc.GetCurrentNote();
    if (!note)
        return;
    const int64_t now = device::CurrentClock().Now();
    const auto setIn = [&](Note& changed) {
        const AlarmChange change = ::SetAlarmIn(ReadAlarmFields(changed).value_or(AlarmFields{}),
                                                now, offset, IsAgainModeFor(changed));
        if (change.refusal)
            ui::ShowMessage(*change.refusal);
        else
            WriteAlarmFields(changed, change.fields);
    };
    m_doc.ChangeCurrentNote({.write = setIn, .news = {.alarm = true}});
}

void AlarmController::OnAlarmNone()
{
    if (!m_doc.GetCurrentNote())
        return;
    m_doc.ChangeCurrentNote(
        {.write = [this](Note& note) { RemoveAlarmOf(note); }, .news = {.alarm = true}});
}

void AlarmController::RemoveAlarmOf(Note& note) const
{
    WriteAlarmFields(
        note, RemoveAlarm(ReadAlarmFields(note).value_or(AlarmFields{}), IsAgainModeFor(note)));
}

void AlarmController::OnSetAlarm()
{
    CAlarmDialog dialog(m_services);
    const int64_t now = device::CurrentClock().Now();
    Note* note = m_doc.GetCurrentNote();
    if (!note)
        return;
    const uint16_t index = note->GetRecordIndex();
    const AlarmFields fields = ReadAlarmFields(*note).value_or(AlarmFields{});
    dialog.SetAlarmTime(AlarmDialogStart(fields, now));
    dialog.SetRepeat(KnownRepeat(fields.repeat));
    const int result = dialog.DoModal();
    // The dialog's answer is for the note it was opened on.
    note = m_doc.GetCurrentNote();
    if (!note || note->GetRecordIndex() != index ||
        (result != ui::kDialogOk && result != ui::kDialogCancel))
        return;
    const auto answer = [&](Note& changed) {
        if (result != ui::kDialogOk) {
            RemoveAlarmOf(changed);
            return;
        }
        AlarmFields picked = ReadAlarmFields(changed).value_or(AlarmFields{});
        picked.alarmTime = static_cast<uint32_t>(dialog.GetAlarmTime());
        picked.snoozeTime = 0;
        picked.repeat = dialog.GetRepeat();
        WriteAlarmFields(changed, picked);
    };
    m_doc.ChangeCurrentNote({.write = answer, .news = {.alarm = true}});
}

// ---- The alarm view's answers ----

void AlarmController::OnAlarmOk()
{
    StopAlarmSound();
    if (m_doc.GetCurrentNote())
        m_doc.SaveCurrentNote();
    m_firedDueTime = 0;
    const JextoMessageIds& messages = JextoMessages();
    m_frame.PostToFrame({messages.showNoteView, 0, 0, nullptr});
    m_frame.PostToFrame({messages.showAnyElapsedAlarm, 0, 0, nullptr});
}

void AlarmController::OnAlarmAgain()
{
    StopAlarmSound();
    Note* note = m_doc.GetCurrentNote();
    if (!note)
        return;
    m_doc.SaveCurrentNote();
    m_firedDueTime = 0;
    m_againNote = note->GetRecordIndex();
    m_frame.PostToFrame({JextoMessages().showNoteView, 0, 0, nullptr});
    m_frame.PostToFrame({kPostedCommand, ID_ALARM_MENU, 0, nullptr});
}

void AlarmController::OnAlarmDeletenote()
{
    StopAlarmSound();
    if (m_frame.DeleteShownNote() == 1)
        ScheduleNextAlarm();
    m_firedDueTime = 0;
    const JextoMessageIds& messages = JextoMessages();
    m_frame.PostToFrame({messages.showNoteView, 0, 0, nullptr});
    m_frame.PostToFrame({messages.showAnyElapsedAlarm, 0, 0, nullptr});
}

void AlarmController::OnDoneSettingSnooze()
{
    m_againNote.reset();
    m_frame.PostToFrame({JextoMessages().showAnyElapsedAlarm, 0, 0, nullptr});
}
