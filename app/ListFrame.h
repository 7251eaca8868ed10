// What the thumbnail list asks of the frame that shows it after a row's action changed a note's
// alarm or the current note: the caption, the schedule, and the alarm dialog for the tapped note.
#pragma once

class Note;

class ListFrame {
public:
    virtual ~ListFrame() = default;
    // The caption for the note's due time; no note shows the program's name.
    virtual void SetAlarmCaption(Note* note) = 0;
    virtual void ScheduleNextAlarm() = 0;
    // The alarm dialog for the current note.
    virtual void OnSetAlarm() = 0;
};
