// The alarms' course in the program's frame: scheduling the notifier and the Today values, showing
// the latest elapsed alarm with its sound and moving it on, the alarm pop-up with its presets and
// again mode, the alarm dialog, the caption, and the alarm view's answers. The rules themselves are
// in AlarmEngine; the window it shows in is reached only through Frame.
#pragma once

#include "app/core/AlarmEngine.h"
#include "app/core/ViewSwitching.h"

#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Menu;
}

class AlarmDevice;
class CJextoDoc;
class Note;
class ProgramServices;

// A command to carry out after the current handler, as a posted command message.
inline constexpr ui::MessageId kPostedCommand = 0x0111;

class AlarmController {
public:
    // What the alarms need of the window they show in.
    class Frame {
    public:
        virtual ~Frame() = default;
        virtual ViewKind ShownViewKind() const = 0;
        // Shows note index in a view of the kind, as a switch of notes does.
        virtual void ShowNote(int index, ViewKind kind) = 0;
        // Deletes the note on show after the user's confirmation; 1 when it was deleted.
        virtual int DeleteShownNote() = 0;
        virtual void ShowCaption(const std::string& caption) = 0;
        // The alarm button shows the current note's alarm.
        virtual void ShowAlarmButton() = 0;
        // Opens the pop-up under the alarm button; nothing without one.
        virtual void OpenAlarmMenu(ui::Menu& menu) = 0;
        virtual void StartAlarmTimer(int id, int intervalMs) = 0;
        virtual void StopAlarmTimer(int id) = 0;
        // Runs after the current handler.
        virtual void PostToFrame(ui::Message message) = 0;
    };

    // REQUIRES: doc, services and frame outlive the controller (the frame owns it).
    AlarmController(CJextoDoc& doc, ProgramServices& services, Frame& frame);
    ~AlarmController();
    AlarmController(const AlarmController&) = delete;
    AlarmController& operator=(const AlarmController&) = delete;

    // ---- Scheduling ----
    // The note whose alarm comes next; -1 when no alarm is pending.
    int FindNextAlarmNote();
    // Registers the notifier for the next alarm, or cancels it, and writes the Today values.
    void ScheduleNextAlarm();
    // The same right after an alarm was set; an alarm whose time has already come is shown.
    void ScheduleSetAlarm();
    // The current note's alarm was changed from the due time before and its store tried: the
    // schedule, the Today values, the caption and the alarm button follow what the note file
    // holds, and a change not stored is stored as soon as the file can be written.
    void AlarmChanged(bool stored, uint32_t dueBefore);
    // The document wrote note n: an alarm change that waited for it is scheduled now.
    void NoteStored(uint16_t n);

    // ---- Showing an elapsed alarm ----
    // Shows the latest elapsed alarm; force also repeats the one on show.
    void ShowElapsedAlarm(bool force);
    // Moves the fired alarm of the note on, saves it and schedules again.
    void AdvanceAlarm(Note& note);
    // The registered messages: the next elapsed alarm after a pause, a wake-up, again mode done.
    void OnShowAnyElapsedAlarm();
    void OnNotifyJexto();
    void OnDoneSettingSnooze();
    // The alarm timers; false for another timer.
    bool OnAlarmTimer(int id);

    // ---- The sound ----
    void StartAlarmSound();
    void PlayAlarmSound();
    // Silences the alarm, ends its periods and puts the user's wave volume back.
    void StopAlarmSound();
    void SetAlarmVolume();
    void RestoreWaveVolume();

    // ---- The caption and the alarm button ----
    // The caption for the note's due time; no note, or one without an alarm, shows the program's
    // name.
    void SetAlarmCaption(Note* note);
    // The due time the caption and the alarm button show for the note: what the note file holds
    // while a change of its alarm waits to be stored.
    uint32_t ShownDueTime(Note* note) const;

    // ---- Setting alarms ----
    // "Jexto Again" was chosen for this note and its snooze is not chosen yet.
    bool IsAgainModeFor(const Note& note) const;
    void OnAlarmMenu();
    void OnAlarmNone();
    void OnAlarmPreset(int command);
    void SetAlarmIn(int64_t offset);
    void OnSetAlarm();

    // ---- The alarm view's answers ----
    void OnAlarmOk();
    void OnAlarmAgain();
    void OnAlarmDeletenote();

private:
    // Takes the note's alarm away, ending a snooze being chosen for it.
    void RemoveAlarmOf(Note& note) const;
    // Stores the alarm view's moved-on note, then schedules; while another program holds the note
    // file, both wait for it on a timer.
    void StoreMovedOnAlarm(Note* note);
    // Registers the notifier for the next alarm found, or cancels it, and writes the Today values.
    void PublishNextAlarm(const std::optional<NextAlarm>& next);
    // The device's registration and Today values; none without a device.
    AlarmDevice* Alarms();
    // A check found nothing due: the current note's alarm is taken as the note file holds it, and
    // the schedule, caption and alarm button follow.
    void FollowFiledAlarms(const std::optional<NextAlarm>& next);
    void ApplySoundStep(const SoundStep& step);

    CJextoDoc& m_doc;
    ProgramServices& m_services;
    Frame& m_frame;

    AlarmSoundCourse m_alarmSound;
    // Again mode belongs to the note whose alarm was answered with "Jexto Again".
    std::optional<uint16_t> m_againNote;
    // The due time the alarm on show fired for; the note itself has moved on already.
    uint32_t m_firedDueTime = 0;
    // A change of a note's alarm that could not be stored yet, and the due time the file holds.
    struct UnstoredAlarm {
        uint16_t note = 0;
        uint32_t filedDue = 0;
    };
    std::optional<UnstoredAlarm> m_unstoredAlarm;
    // An elapsed alarm sounds while a modal loop keeps the alarm view from showing it.
    bool m_soundBehindModal = false;
    bool m_lookedBehindModal = false;
    // The user's wave volume while the alarm's own applies; put back only once it was saved.
    std::optional<uint32_t> m_savedWaveVolume;
    std::unique_ptr<AlarmDevice> m_alarmDevice;
};
