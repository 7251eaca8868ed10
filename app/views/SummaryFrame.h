// What the thumbnail list and matrix ask of the frame that shows them: a tapped note to open, and,
// after a row's action changed a note's alarm or the current note, the caption, the schedule and
// the alarm dialog for the tapped note.
#pragma once

#include "platform/ui/Messages.h"

class Note;

class SummaryFrame {
public:
    virtual ~SummaryFrame() = default;
    // Runs after the current handler.
    virtual void PostToFrame(ui::Message message) = 0;
    // The caption for the note's due time; no note shows the program's name.
    virtual void SetAlarmCaption(Note* note) = 0;
    virtual void ScheduleNextAlarm() = 0;
    // The alarm dialog for the current note.
    virtual void OnSetAlarm() = 0;
};
