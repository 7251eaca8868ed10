// The frame's side of the alarms: their commands and messages, each handed to the alarm
// controller the frame owns, and what the controller needs of the window.
#include "app/frame/AlarmController.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/resources/ResourceIds.h"

#include "Shared/Note.h"

#include "platform/ui/Menu.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/VoiceRecorder.h"

#include <utility>

// The handlers capture this frame, so they are good only as long as it lives. The custom entry of
// the alarm menu and the set alarm menu command share one handler.
void CJextoFrameWnd::MapAlarmCommands()
{
    MapNoteCommand(ID_ALARM_MENU, [this] { OnAlarmMenu(); });
    MapNoteCommand(ID_ALARM_NONE, [this] { OnAlarmNone(); });
    MapNoteCommand(ID_ALARM_CUSTOM, [this] { OnSetAlarm(); });
    MapNoteCommand(ID_MENU_SETALARM, [this] { OnSetAlarm(); });
    // One handler serves the whole range and passes the id on, so that the controller can tell the
    // presets apart. A new preset needs an id between these two to get there.
    MapNoteCommandRange(ID_ALARM_1MIN, ID_ALARM_7DAYS,
                        [this](int command) { OnAlarmPreset(command); });
    MapNoteCommand(ID_ALARM_OK, [this] { OnAlarmOk(); });
    MapNoteCommand(ID_ALARM_AGAIN, [this] { OnAlarmAgain(); });
    MapNoteCommand(ID_ALARM_DELETENOTE, [this] { OnAlarmDeletenote(); });
    // Carries a command id in wParam and runs it through OnCommand, so a command can be put off
    // until the current handler has returned.
    MapMessage(kPostedCommand, [this](ui::Message& m) {
        OnCommand(static_cast<int>(m.wParam));
        return int64_t{0};
    });
}

// ---- Handed to the controller; without a document there is none, and nothing to do ----

int CJextoFrameWnd::FindNextAlarmNote()
{
    // Without a controller the answer is -1, so a caller must test for it before using the result
    // as a note number.
    return m_alarms ? m_alarms->FindNextAlarmNote() : -1;
}

void CJextoFrameWnd::ScheduleNextAlarm()
{
    if (m_alarms)
        m_alarms->ScheduleNextAlarm();
}

void CJextoFrameWnd::ScheduleSetAlarm()
{
    if (m_alarms)
        m_alarms->ScheduleSetAlarm();
}

void CJextoFrameWnd::AlarmChanged(bool stored, uint32_t dueBefore)
{
    if (m_alarms)
        m_alarms->AlarmChanged(stored, dueBefore);
}

// The application's idle check comes through here with force false.
void CJextoFrameWnd::ShowElapsedAlarm(bool force)
{
    if (m_alarms)
        m_alarms->ShowElapsedAlarm(force);
}

void CJextoFrameWnd::AdvanceAlarm(Note& note)
{
    if (m_alarms)
        m_alarms->AdvanceAlarm(note);
}

void CJextoFrameWnd::StartAlarmSound()
{
    if (m_alarms)
        m_alarms->StartAlarmSound();
}

void CJextoFrameWnd::PlayAlarmSound()
{
    if (m_alarms)
        m_alarms->PlayAlarmSound();
}

void CJextoFrameWnd::StopAlarmSound()
{
    if (m_alarms)
        m_alarms->StopAlarmSound();
}

void CJextoFrameWnd::SetAlarmVolume()
{
    if (m_alarms)
        m_alarms->SetAlarmVolume();
}

void CJextoFrameWnd::RestoreWaveVolume()
{
    if (m_alarms)
        m_alarms->RestoreWaveVolume();
}

void CJextoFrameWnd::SetAlarmCaption(Note* note)
{
    if (m_alarms)
        m_alarms->SetAlarmCaption(note);
}

// The controller may show another time than the one stored in the note. Without it the note's own
// due time is given, and a null note gives 0.
uint32_t CJextoFrameWnd::ShownDueTime(Note* note) const
{
    if (m_alarms)
        return m_alarms->ShownDueTime(note);
    return note ? note->GetDueTime() : 0;
}

// Without a controller no note is in this mode.
bool CJextoFrameWnd::IsAgainModeFor(const Note& note) const
{
    return m_alarms && m_alarms->IsAgainModeFor(note);
}

void CJextoFrameWnd::OnAlarmMenu()
{
    if (m_alarms)
        m_alarms->OnAlarmMenu();
}

void CJextoFrameWnd::OnAlarmNone()
{
    if (m_alarms)
        m_alarms->OnAlarmNone();
}

void CJextoFrameWnd::OnAlarmPreset(int command)
{
    if (m_alarms)
        m_alarms->OnAlarmPreset(command);
}

void CJextoFrameWnd::SetAlarmIn(int64_t offset)
{
    if (m_alarms)
        m_alarms->SetAlarmIn(offset);
}

void CJextoFrameWnd::OnSetAlarm()
{
    if (m_alarms)
        m_alarms->OnSetAlarm();
}

void CJextoFrameWnd::OnAlarmOk()
{
    if (m_alarms)
        m_alarms->OnAlarmOk();
}

void CJextoFrameWnd::OnAlarmAgain()
{
    if (m_alarms)
        m_alarms->OnAlarmAgain();
}

void CJextoFrameWnd::OnAlarmDeletenote()
{
    if (m_alarms)
        m_alarms->OnAlarmDeletenote();
}

// False without a controller; otherwise the controller's own answer for this timer id.
bool CJextoFrameWnd::OnAlarmTimer(int id)
{
    return m_alarms && m_alarms->OnAlarmTimer(id);
}

// This and the two message handlers below ignore the message's parameters and return 0 whatever
// the controller did.
int64_t CJextoFrameWnd::OnShowAnyElapsedAlarm(ui::Message&)
{
    if (m_alarms)
        m_alarms->OnShowAnyElapsedAlarm();
    return 0;
}

int64_t CJextoFrameWnd::OnNotifyJexto(ui::Message&)
{
    if (m_alarms)
        m_alarms->OnNotifyJexto();
    return 0;
}

int64_t CJextoFrameWnd::OnDoneSettingSnooze(ui::Message&)
{
    if (m_alarms)
        m_alarms->OnDoneSettingSnooze();
    return 0;
}

// The order matters: recording and sound stop while the window still exists, then the base class
// does the last store, and only then is the document cut off from the frame.
void CJextoFrameWnd::OnDestroy()
{
    // A recorder still open keeps nothing it has not been told to keep.
    m_recorder.reset();
    StopAlarmSound();
    // The store at the end, once the views have stored theirs, schedules an alarm change that
    // waited for the file.
    CBaseFrameWnd::OnDestroy();
    // Cleared after the base call, because the store inside it still has to be told to the frame.
    // From here on the document has nothing left to call in a frame that is going away.
    m_doc.TellNoteStored(nullptr);
    m_doc.TellNoteChanged(nullptr);
}

// ---- What the controller needs of the window ----

void CJextoFrameWnd::OpenAlarmMenu(ui::Menu& menu)
{
    // The menu hangs on the alarm button, so there is no place for it while the note bar does not
    // carry that button. The test also comes before the tool bar is dereferenced.
    if (!HasAlarmButton())
        return;
    const gdi::Rect rect = m_bars.NoteToolBar()->ButtonRect(kAlarmButton);
    // The button's corner is turned from tool bar to screen coordinates. The menu's lower left
    // corner is put there, so it opens upwards: a button at (140, 2) in a bar at (0, 300) puts
    // that corner at (140, 302).
    const gdi::Point at = m_bars.NoteToolBar()->ClientToScreen(rect.TopLeft());
    ui::TrackPopupMenu(menu, at, ui::HorizontalAlign::Left, ui::VerticalAlign::Bottom, *this);
}

void CJextoFrameWnd::PostToFrame(ui::Message message)
{
    // Moved, because a message may own what it carries, as the one with the captured screen does.
    Post(std::move(message));
}
