// The frame's alarm work: scheduling the notifier and the Today values, showing the latest elapsed
// alarm with its sound and moving it on, the alarm pop-up with its presets and again mode, the alarm
// dialog, the caption, and the alarm view's answers. The rules themselves are in AlarmEngine.
#include "app/AlarmDevice.h"
#include "app/AlarmDialog.h"
#include "app/AlarmView.h"
#include "app/ProgramServices.h"
#include "app/JextoDoc.h"
#include "app/JextoFrameWnd.h"
#include "app/JextoMessages.h"
#include "app/PreferenceRules.h"
#include "app/TextEntry.h"
#include "app/resources/ResourceIds.h"

#include "platform/device/DateTimeText.h"
#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/SoundPlayer.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/VoiceRecorder.h"

#include <algorithm>

namespace {

// A command to carry out after the current handler, as a posted command message.
constexpr ui::MessageId kPostedCommand = 0x0111;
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

// The note file for the length of one search: opened once, not once per note.
class NoteFileScope {
public:
    explicit NoteFileScope(NoteList& notes) : m_notes(notes), m_opened(notes.Start()) {}
    ~NoteFileScope()
    {
        if (m_opened)
            m_notes.Stop();
    }
    NoteFileScope(const NoteFileScope&) = delete;
    NoteFileScope& operator=(const NoteFileScope&) = delete;

    // False when the file would not open (another program holds it): the search saw no notes.
    bool Opened() const { return m_opened; }

private:
    NoteList& m_notes;
    bool m_opened;
};

// A modal loop (a dialog, a message box, a pop-up) must end before an alarm takes the frame.
bool InModalLoop()
{
    return ui::PostedMessages().InModal();
}

} // namespace

void CJextoFrameWnd::MapAlarmCommands()
{
    MapCommand(ID_ALARM_MENU, [this] { OnAlarmMenu(); });
    MapCommand(ID_ALARM_NONE, [this] { OnAlarmNone(); });
    MapCommand(ID_ALARM_CUSTOM, [this] { OnSetAlarm(); });
    MapCommand(ID_MENU_SETALARM, [this] { OnSetAlarm(); });
    MapCommandRange(ID_ALARM_1MIN, ID_ALARM_7DAYS, [this](int command) { OnAlarmPreset(command); });
    MapCommand(ID_ALARM_OK, [this] { OnAlarmOk(); });
    MapCommand(ID_ALARM_AGAIN, [this] { OnAlarmAgain(); });
    MapCommand(ID_ALARM_DELETENOTE, [this] { OnAlarmDeletenote(); });
    MapMessage(kPostedCommand, [this](ui::Message& m) {
        OnCommand(static_cast<int>(m.wParam));
        return int64_t{0};
    });
}

// ---- Scheduling ----

int CJextoFrameWnd::FindNextAlarmNote()
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return -1;
    NoteList& notes = doc->GetNoteList();
    const NoteFileScope scope(notes);
    const std::optional<NextAlarm> next =
        FindNextAlarm(NoteFileAlarms(notes), device::CurrentClock().Now());
    return next ? next->index : -1;
}

void CJextoFrameWnd::ScheduleNextAlarm()
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc || !m_services.Root())
        return;
    std::optional<NextAlarm> next;
    {
        NoteList& notes = doc->GetNoteList();
        const NoteFileScope scope(notes);
        // A file that is held for a moment has lost no alarm: the wake-up and the Today values
        // stay as they are until it can be read.
        if (!scope.Opened()) {
            StartTimer(kHeldFileRetryTimer, kHeldFileRetryMs);
            return;
        }
        next = FindNextAlarm(NoteFileAlarms(notes), device::CurrentClock().Now());
    }
    PublishNextAlarm(next);
}

void CJextoFrameWnd::PublishNextAlarm(const std::optional<NextAlarm>& next)
{
    AlarmDevice* alarms = Alarms();
    if (alarms && alarms->Publish(m_services.GetNotifierPath(), next).tellFailure)
        ui::ShowMessage(kAlarmNotRegistered);
}

AlarmDevice* CJextoFrameWnd::Alarms()
{
    if (!m_alarmDevice && m_services.Root())
        m_alarmDevice = std::make_unique<AlarmDevice>(*m_services.Root());
    return m_alarmDevice.get();
}

void CJextoFrameWnd::AlarmChanged(bool stored, uint32_t dueBefore)
{
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc && !doc->HasNoNotes() ? doc->GetCurrentNote() : nullptr;
    if (note && !stored) {
        // Shown as not made until a store writes it; the file may still be read (a full disk).
        const uint16_t index = note->GetRecordIndex();
        if (!m_unstoredAlarm || m_unstoredAlarm->note != index) {
            const std::optional<AlarmFields> filed =
                ReadFiledAlarmFields(doc->GetNoteList(), index);
            m_unstoredAlarm = UnstoredAlarm{index, filed ? filed->DueTime() : dueBefore};
        }
        StartTimer(kAlarmStoreRetryTimer, kAlarmStoreRetryMs);
    }
    ScheduleSetAlarm();
    SetAlarmCaption(note);
    UpdateAlarmButtonImage();
}

uint32_t CJextoFrameWnd::ShownDueTime(Note* note) const
{
    if (!note)
        return 0;
    // A change let go unstored (a deleted note) shows nothing of it either.
    if (m_unstoredAlarm && m_unstoredAlarm->note == note->GetRecordIndex() && note->IsChanged())
        return m_unstoredAlarm->filedDue;
    return note->GetDueTime();
}

void CJextoFrameWnd::NoteStored(uint16_t n)
{
    if (!m_unstoredAlarm || m_unstoredAlarm->note != n)
        return;
    m_unstoredAlarm.reset();
    StopTimer(kAlarmStoreRetryTimer);
    ScheduleNextAlarm();
    CJextoDoc* doc = GetJextoDocument();
    SetAlarmCaption(doc && !doc->HasNoNotes() ? doc->GetCurrentNote() : nullptr);
    UpdateAlarmButtonImage();
}

void CJextoFrameWnd::FollowFiledAlarms(const std::optional<NextAlarm>& next)
{
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc && !doc->HasNoNotes() ? doc->GetCurrentNote() : nullptr;
    // The alarm on show has moved on here first, and a change waiting to be stored is the
    // user's: the file follows them, not the other way.
    if (note && m_viewKind != VIEW_ALARM && !m_unstoredAlarm) {
        // Another program changed the note on file: its copy here must not show, or later store,
        // an alarm that is gone.
        const std::optional<AlarmFields> filed =
            ReadFiledAlarmFields(doc->GetNoteList(), note->GetRecordIndex());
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
    UpdateAlarmButtonImage();
}

void CJextoFrameWnd::ScheduleSetAlarm()
{
    ScheduleNextAlarm();
    // A time that passed while the user was choosing it is no longer next: it is due now.
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    if (note && HasElapsed(note->GetDueTime(), device::CurrentClock().Now()))
        m_services.RequestElapsedAlarmCheck();
}

// ---- Showing an elapsed alarm ----

void CJextoFrameWnd::ShowElapsedAlarm(bool force)
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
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
    Note* current = doc->GetCurrentNote();
    const bool alarmShows = m_viewKind == VIEW_ALARM && current;
    std::optional<NextAlarm> found;
    std::optional<NextAlarm> next;
    {
        NoteList& notes = doc->GetNoteList();
        const NoteFileScope scope(notes);
        // A file held by another program hides its elapsed alarms: look again shortly.
        if (!scope.Opened()) {
            StartTimer(kElapsedRecheckTimer, kHeldFileRetryMs);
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
            StartTimer(kElapsedRecheckTimer, kShowElapsedPauseMs);
        return;
    }
    if (!ReplacesShownAlarm(found->dueTime, alarmShows, force, m_firedDueTime))
        return;
    if (modal) {
        // The wave sounds, at the alarm's volume; the note's own recording is the current note's
        // alone, so it waits for the alarm view.
        m_soundBehindModal = true;
        ApplySoundStep(m_alarmSound.Start(doc->GetNoteList().LoadSettings(), false));
        return;
    }
    m_soundBehindModal = false;
    SwitchToNote(found->index, VIEW_ALARM);
    Note* shown = doc->GetCurrentNote();
    if (m_viewKind != VIEW_ALARM || !shown || shown->GetRecordIndex() != found->index)
        return;
    m_firedDueTime = found->dueTime;
    StartAlarmSound();
    // The note moves on at once, on file and in the document alike, so that whatever saves the
    // shown note later (an answer, another alarm, the end of the program) keeps it moved on once.
    AdvanceAlarm(*shown);
}

void CJextoFrameWnd::AdvanceAlarm(Note& note)
{
    const std::optional<AlarmFields> fields = ReadAlarmFields(note);
    if (fields)
        WriteAlarmFields(note, ::AdvanceAlarm(*fields, device::CurrentClock()));
    StoreMovedOnAlarm(&note);
}

void CJextoFrameWnd::StoreMovedOnAlarm(Note* note)
{
    if (note && note->IsChanged() && !note->SaveRecord()) {
        StartTimer(kHeldFileRetryTimer, kHeldFileRetryMs);
        return;
    }
    ScheduleNextAlarm();
}

int64_t CJextoFrameWnd::OnShowAnyElapsedAlarm(ui::Message&)
{
    // The pause lets the view that comes first show before the next alarm replaces it.
    StartTimer(kShowElapsedTimer, kShowElapsedPauseMs);
    return 0;
}

int64_t CJextoFrameWnd::OnNotifyJexto(ui::Message&)
{
    FinishTextEntry();
    ShowElapsedAlarm(false);
    return 0;
}

bool CJextoFrameWnd::OnAlarmTimer(int id)
{
    switch (id) {
    case kShowElapsedTimer:
        StopTimer(id);
        ShowElapsedAlarm(true);
        m_services.RequestElapsedAlarmCheck();
        return true;
    case kElapsedRecheckTimer:
        StopTimer(id);
        ShowElapsedAlarm(false);
        return true;
    case kHeldFileRetryTimer: {
        StopTimer(id);
        CJextoDoc* doc = GetJextoDocument();
        StoreMovedOnAlarm(doc && m_viewKind == VIEW_ALARM ? doc->GetCurrentNote() : nullptr);
        return true;
    }
    case kAlarmStoreRetryTimer: {
        CJextoDoc* doc = GetJextoDocument();
        Note* note = doc && !doc->HasNoNotes() ? doc->GetCurrentNote() : nullptr;
        // A store of the note since (a switch, a new note) has scheduled it already; a note let go
        // unstored (deleted) has nothing left to store.
        if (!m_unstoredAlarm || !note || note->GetRecordIndex() != m_unstoredAlarm->note ||
            !note->IsChanged()) {
            m_unstoredAlarm.reset();
            StopTimer(id);
        } else {
            doc->SaveCurrentNote();
        }
        return true;
    }
    case kVoiceEndTimer:
        if (device::SoundPlayer* player = m_services.GetSoundPlayer();
            !player || !player->IsPlaying()) {
            StopTimer(id);
            RestoreWaveVolume();
        }
        return true;
    case kAlarmPlayTimer:
    case kAlarmRepeatTimer: {
        CJextoDoc* doc = GetJextoDocument();
        Note* note = doc ? doc->GetCurrentNote() : nullptr;
        if (!doc) {
            StopAlarmSound();
            return true;
        }
        const AlarmTimer expired = id == kAlarmPlayTimer ? AlarmTimer::Play : AlarmTimer::Repeat;
        ApplySoundStep(m_alarmSound.OnTimer(expired, doc->GetNoteList().LoadSettings(),
                                            note && note->HasVoice()));
        return true;
    }
    default:
        return false;
    }
}

// ---- The sound ----

void CJextoFrameWnd::StartAlarmSound()
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    Note* note = doc->GetCurrentNote();
    ApplySoundStep(m_alarmSound.Start(doc->GetNoteList().LoadSettings(), note && note->HasVoice()));
}

void CJextoFrameWnd::PlayAlarmSound()
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    Note* note = doc->GetCurrentNote();
    ApplySoundStep(m_alarmSound.Play(doc->GetNoteList().LoadSettings(), note && note->HasVoice()));
}

void CJextoFrameWnd::ApplySoundStep(const SoundStep& step)
{
    if (step.sound == SoundStep::Sound::Keep)
        return;
    // Whatever comes next replaces what ran: never two timers, never two sounds.
    StopTimer(kAlarmPlayTimer);
    StopTimer(kAlarmRepeatTimer);
    StopTimer(kVoiceEndTimer);
    device::SoundPlayer* player = m_services.GetSoundPlayer();
    CJextoDoc* doc = GetJextoDocument();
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
        StartTimer(kVoiceEndTimer, kVoiceEndLookMs);
        break;
    case SoundStep::Sound::PlayWave:
        SetAlarmVolume();
        // A sound file that cannot be played gives the device's default sound, as the device's
        // player does; the periods run all the same.
        if (player && doc)
            player->PlayOrDefault(u"\\Windows\\" +
                                      doc->GetNoteList().LoadSettings().AlarmSoundName() + u".wav",
                                  device::PlayMode::Loop);
        break;
    }
    if (step.timer != AlarmTimer::None)
        StartTimer(step.timer == AlarmTimer::Play ? kAlarmPlayTimer : kAlarmRepeatTimer,
                   static_cast<int>(std::min<uint32_t>(step.timerMs, INT32_MAX)));
}

void CJextoFrameWnd::StopAlarmSound()
{
    m_soundBehindModal = false;
    m_alarmSound.Stop();
    StopTimer(kAlarmPlayTimer);
    StopTimer(kAlarmRepeatTimer);
    StopTimer(kVoiceEndTimer);
    if (device::SoundPlayer* player = m_services.GetSoundPlayer())
        player->Stop();
    RestoreWaveVolume();
}

void CJextoFrameWnd::SetAlarmVolume()
{
    device::SoundPlayer* player = m_services.GetSoundPlayer();
    CJextoDoc* doc = GetJextoDocument();
    if (!player || !doc)
        return;
    // The user's volume is saved once: a second period must not save the alarm's own.
    if (!m_savedWaveVolume)
        m_savedWaveVolume = player->GetWaveVolume();
    player->SetWaveVolume(WaveVolumeForLevel(doc->GetNoteList().LoadSettings().AlarmVolume));
}

void CJextoFrameWnd::RestoreWaveVolume()
{
    if (!m_savedWaveVolume)
        return;
    if (device::SoundPlayer* player = m_services.GetSoundPlayer())
        player->SetWaveVolume(*m_savedWaveVolume);
    m_savedWaveVolume.reset();
}

void CJextoFrameWnd::OnDestroy()
{
    // A recorder still open keeps nothing it has not been told to keep.
    m_recorder.reset();
    StopAlarmSound();
    CJextoDoc* doc = GetJextoDocument();
    // The store at the end schedules an alarm change that waited for the file.
    if (doc && m_unstoredAlarm)
        doc->SaveCurrentNote();
    CBaseFrameWnd::OnDestroy();
    if (doc)
        doc->TellNoteStored(nullptr);
}

// ---- The caption ----

void CJextoFrameWnd::SetAlarmCaption(Note* note)
{
    const uint32_t due = ShownDueTime(note);
    SetCaption(AlarmCaption(m_services.ProgramName(),
                            due ? std::optional<uint32_t>(due) : std::nullopt,
                            device::CurrentClock()));
}

// ---- Setting alarms ----

bool CJextoFrameWnd::IsAgainModeFor(const Note& note) const
{
    return m_againNote && *m_againNote == note.GetRecordIndex();
}

void CJextoFrameWnd::OnAlarmMenu()
{
    FinishTextEntry();
    const bool again = m_againNote.has_value();
    if (HasAlarmButton()) {
        const gdi::Rect rect = m_noteToolBar->ButtonRect(kAlarmButton);
        const gdi::Point at = m_noteToolBar->ClientToScreen(rect.TopLeft());
        ui::Menu menu;
        for (const AlarmMenuItem& item : AlarmMenuItems())
            menu.AddCommand(item.command, item.label);
        ui::TrackPopupMenu(menu, at, ui::HorizontalAlign::Left, ui::VerticalAlign::Bottom, *this);
    }
    // Again mode ends also when no pop-up could open, so no later choice becomes a snooze.
    if (again)
        Post({JextoMessages().doneSettingSnooze, 0, 0, nullptr});
}

void CJextoFrameWnd::OnAlarmPreset(int command)
{
    FinishTextEntry();
    if (const std::optional<int64_t> offset = PresetOffset(command))
        SetAlarmIn(*offset);
    UpdateAlarmButtonImage();
}

void CJextoFrameWnd::SetAlarmIn(int64_t offset)
{
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    if (!note)
        return;
    const int64_t now = device::CurrentClock().Now();
    const uint32_t dueBefore = note->GetDueTime();
    doc->UpdateViewsSaveNote();
    const AlarmChange change = ::SetAlarmIn(ReadAlarmFields(*note).value_or(AlarmFields{}), now,
                                            offset, IsAgainModeFor(*note));
    if (change.refusal)
        ui::ShowMessage(*change.refusal);
    else
        WriteAlarmFields(*note, change.fields);
    AlarmChanged(doc->SaveCurrentNote(), dueBefore);
}

void CJextoFrameWnd::OnAlarmNone()
{
    FinishTextEntry();
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    if (!note)
        return;
    const uint32_t dueBefore = note->GetDueTime();
    doc->UpdateViewsSaveNote();
    WriteAlarmFields(
        *note, RemoveAlarm(ReadAlarmFields(*note).value_or(AlarmFields{}), IsAgainModeFor(*note)));
    AlarmChanged(doc->SaveCurrentNote(), dueBefore);
}

void CJextoFrameWnd::OnSetAlarm()
{
    CAlarmDialog dialog(m_services);
    const int64_t now = device::CurrentClock().Now();
    FinishTextEntry();
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    if (!note)
        return;
    const uint16_t index = note->GetRecordIndex();
    const AlarmFields fields = ReadAlarmFields(*note).value_or(AlarmFields{});
    dialog.SetAlarmTime(AlarmDialogStart(fields, now));
    dialog.SetRepeat(KnownRepeat(fields.repeat));
    const int result = dialog.DoModal();
    // The dialog's answer is for the note it was opened on.
    note = doc->GetCurrentNote();
    if (!note || note->GetRecordIndex() != index ||
        (result != ui::kDialogOk && result != ui::kDialogCancel))
        return;
    const uint32_t dueBefore = note->GetDueTime();
    doc->UpdateViewsSaveNote();
    if (result == ui::kDialogOk) {
        AlarmFields picked = ReadAlarmFields(*note).value_or(AlarmFields{});
        picked.alarmTime = static_cast<uint32_t>(dialog.GetAlarmTime());
        picked.snoozeTime = 0;
        picked.repeat = dialog.GetRepeat();
        WriteAlarmFields(*note, picked);
    } else {
        WriteAlarmFields(*note, RemoveAlarm(ReadAlarmFields(*note).value_or(AlarmFields{}),
                                            IsAgainModeFor(*note)));
    }
    AlarmChanged(doc->SaveCurrentNote(), dueBefore);
}

// ---- The alarm view's answers ----

void CJextoFrameWnd::OnAlarmOk()
{
    StopAlarmSound();
    CJextoDoc* doc = GetJextoDocument();
    if (doc && doc->GetCurrentNote())
        doc->SaveCurrentNote();
    m_firedDueTime = 0;
    const JextoMessageIds& messages = JextoMessages();
    Post({messages.showNoteView, 0, 0, nullptr});
    Post({messages.showAnyElapsedAlarm, 0, 0, nullptr});
}

void CJextoFrameWnd::OnAlarmAgain()
{
    StopAlarmSound();
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    if (!note)
        return;
    doc->SaveCurrentNote();
    m_firedDueTime = 0;
    m_againNote = note->GetRecordIndex();
    Post({JextoMessages().showNoteView, 0, 0, nullptr});
    Post({kPostedCommand, ID_ALARM_MENU, 0, nullptr});
}

void CJextoFrameWnd::OnAlarmDeletenote()
{
    StopAlarmSound();
    if (DeleteCurrentNote() == 1)
        ScheduleNextAlarm();
    m_firedDueTime = 0;
    const JextoMessageIds& messages = JextoMessages();
    Post({messages.showNoteView, 0, 0, nullptr});
    Post({messages.showAnyElapsedAlarm, 0, 0, nullptr});
}

int64_t CJextoFrameWnd::OnDoneSettingSnooze(ui::Message&)
{
    m_againNote.reset();
    Post({JextoMessages().showAnyElapsedAlarm, 0, 0, nullptr});
    return 0;
}
