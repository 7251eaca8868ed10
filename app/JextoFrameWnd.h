// The program's frame: the command bars of each view kind (built in JextoFrameBars.cpp), switching
// views by kind and notes by number, the pen and colour pop-ups, and every command of the program
// through its message map. The alarms' operations and commands are in JextoFrameAlarms.cpp, the
// voice note's in JextoFrameVoice.cpp, the picture import's in JextoFramePictures.cpp and the note's
// texts in JextoFrameText.cpp. The capture of the screen into a new note is in
// JextoFrameCapture.cpp.
#pragma once

#include "app/AlarmEngine.h"
#include "app/BaseFrameWnd.h"
#include "app/ListFrame.h"

#include "platform/device/SettingChange.h"
#include "platform/ui/ToolBar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ui {
class VoiceRecorder;
}

class AlarmDevice;
class CAlarmView;
class CNoteView;
class Note;

class CJextoFrameWnd : public CBaseFrameWnd, public ListFrame {
public:
    // REQUIRES: the services outlive the frame.
    explicit CJextoFrameWnd(ProgramServices& services);
    ~CJextoFrameWnd() override;

    bool OnCreate() override;

    // ---- The frame's own operations ----
    int NewNoteFromPicture(std::unique_ptr<ui::MessageObject> picture, gdi::Size size) override;
    int CaptureScreenToNote(int64_t wParam, int64_t lParam) override;
    void SetPenButtonBitmap() override;
    void NewNote(int kind) override;
    int CreateNoteControlBars() override;
    int CreateThumbnailListControlBars() override;
    void RemoveControlBars() override;
    void RefreshNoteStatus() override;
    void SetColourButtonBitmap() override;
    void SwitchToNote(int index, ViewKind requiredView) override;
    void ShowCurrentNote(ViewKind requiredView) override;
    void AlarmChanged(bool stored, uint32_t dueBefore) override;

    // ---- Views ----
    CNoteView* CreateNoteView();
    void EnsureNoteView(int height, int width, bool force);
    CAlarmView* ShowAlarmView();
    void EnsureAlarmView(int height, int width, bool force);
    ui::View* ShowThumbnailList();
    ui::View* ShowThumbnailMatrix();
    // Swaps to a view of the kind with the kind's bars, built before the swap; when the view cannot
    // be made the old view keeps its bars and the result is null.
    ui::View* SwapToViewOfKind(std::unique_ptr<ui::View> view, ViewKind kind);

    // ---- Bars ----
    int CreateThumbnailMatrixControlBars();
    void SetNoteButtonImages();
    bool HasPenButton() const;
    bool HasColourButton() const;
    bool HasVoiceButton() const;
    bool HasAlarmButton() const;
    void UpdateVoiceButtonImage();
    void UpdateAlarmButtonImage();
    // The resource picture at the size; none when there is no such picture.
    static std::unique_ptr<gdi::Dib> LoadScaledBitmap(int resourceId, int width, int height);
    ui::ToolBar* NoteToolBar() const { return m_noteToolBar.get(); }
    ui::ToolBar* ListToolBar() const { return m_listToolBar.get(); }
    ui::ToolBar* MatrixToolBar() const { return m_matrixToolBar.get(); }
    // The pictures made at the screen's resolution that exist now.
    int ScaledPictureCount() const;
    // The image index a picture got in the tool bar of the current kind, -1 before.
    int ImageIndex(NotePicture picture) const { return m_images[static_cast<size_t>(picture)]; }

    // ---- Commands of this frame ----
    void OnSwapView();
    void OnPenMenu();
    void OnColourMenu();
    void OnNoteCopy();
    void OnEditErasevoicenote();
    void OnNoteDelete();
    void OnNoteLockunlock();
    void OnNextNote();
    void OnPreviousNote();
    // The dialogs' commands (JextoFrameDialogs.cpp).
    void OnOptionsPreferences();
    void OnHelpUsingjexto();
    void OnHelpJextoscreengrab();
    void OnHelpAboutjexto();
    void OnHelpExplainicons();
    // Picture import (JextoFramePictures.cpp).
    void OnNoteImportphoto();
    void OnNoteImportmiroslip();
    // Puts a picked picture into the current note (a new one when the file holds none); a locked
    // note, a pick left without a picture and a picture that cannot be read change nothing.
    void ImportPicture();
    // The note's texts (JextoFrameText.cpp).
    void OnEditInserttimestamp();
    void OnNoteEdittext();
    void OnNoteEdittitle();
    // The voice note (JextoFrameVoice.cpp).
    void OnNoteAddvoicenote();
    // The recorder Add Voice Note opened, while it shows.
    ui::VoiceRecorder* VoiceRecorder() const { return m_recorder.get(); }

    // ---- Alarms (JextoFrameAlarms.cpp) ----
    // The note whose alarm comes next; -1 when no alarm is pending.
    int FindNextAlarmNote();
    // Registers the notifier for the next alarm, or cancels it, and writes the Today values.
    void ScheduleNextAlarm() override;
    // The same right after an alarm was set; an alarm whose time has already come is shown.
    void ScheduleSetAlarm();
    // Shows the latest elapsed alarm; force also repeats the one on show.
    void ShowElapsedAlarm(bool force);
    // Moves the fired alarm of the note on, saves it and schedules again.
    void AdvanceAlarm(Note& note);
    void StartAlarmSound();
    void PlayAlarmSound();
    // Silences the alarm, ends its periods and puts the user's wave volume back.
    void StopAlarmSound();
    void SetAlarmVolume();
    // The caption for the note's due time; no note, or one without an alarm, shows the program's
    // name.
    void SetAlarmCaption(Note* note) override;
    // "Jexto Again" was chosen for this note and its snooze is not chosen yet.
    bool IsAgainModeFor(const Note& note) const;
    // The alarm pop-up, its presets and the alarm dialog.
    void OnAlarmMenu();
    void OnAlarmNone();
    void OnAlarmPreset(int command);
    void SetAlarmIn(int64_t offset);
    void OnSetAlarm() override;
    // The alarm view's answers.
    void OnAlarmOk();
    void OnAlarmAgain();
    void OnAlarmDeletenote();
    // A setting of the device changed: the device tells every top-level window, also of a change
    // this program made, after the current handler.
    void OnSettingChange(device::SettingChange change);

    void OnMenuPopup(ui::Menu& menu, int position) override;
    void OnTimer(int id) override;
    void OnDestroy() override;

private:
    void MapCommands();
    void MapAlarmCommands();
    // The alarm timers; false for another timer.
    bool OnAlarmTimer(int id);
    // Stores the alarm view's moved-on note, then schedules; while another program holds the note
    // file, both wait for it on a timer.
    void StoreMovedOnAlarm(Note* note);
    // Registers the notifier for the next alarm found, or cancels it, and writes the Today values.
    void PublishNextAlarm(const std::optional<NextAlarm>& next);
    // The device's registration and Today values; none without a device.
    AlarmDevice* Alarms();
    // The due time the caption and the alarm button show for the note: what the note file holds
    // while a change of its alarm waits to be stored.
    uint32_t ShownDueTime(Note* note) const;
    // The document wrote note n: an alarm change that waited for it is scheduled now.
    void NoteStored(uint16_t n);
    // A check found nothing due: the current note's alarm is taken as the note file holds it, and
    // the schedule, caption and alarm button follow.
    void FollowFiledAlarms(const std::optional<NextAlarm>& next);
    void ApplySoundStep(const SoundStep& step);
    void RestoreWaveVolume();
    // Stores the current note when changed, keeping it current; false when it cannot be stored.
    bool StoreNoteBeingLeft(CJextoDoc& doc);
    // Appends a note of the colour with a date-and-time title and makes it current; none, and the
    // current note kept, when the note file takes no more.
    Note* AppendTimestampedNote(uint16_t colour);
    // Next and Previous: the step gives the target from the current position and the count.
    void StepToNote(const std::function<std::optional<uint16_t>(uint16_t, uint16_t)>& step);
    int64_t OnShowAnyElapsedAlarm(ui::Message& message);
    int64_t OnDoneSettingSnooze(ui::Message& message);
    int64_t OnNotifyJexto(ui::Message& message);
    // A child control's notice: the recorder closed.
    int64_t OnControlNotice(ui::Message& message);
    std::unique_ptr<ui::ToolBar> MakeToolBar(ui::Dock dock);
    bool AddPictures(ui::ToolBar& bar, const ToolBarMetrics& metrics, const int* slots, int count,
                     bool greys);
    void SetButtonPicture(int button, NotePicture picture);
    bool ButtonCarries(int button, int command) const;
    void ShowPictureMenu(int button, const int* commands, int count, bool greys);
    void RemoveNoteControlBars();
    void RemoveSummaryControlBars(std::unique_ptr<ui::ToolBar>& bar);
    int CreateSummaryControlBars(ToolBarKind kind, ui::Dock dock,
                                 std::unique_ptr<ui::ToolBar>& field);
    ui::View* ShowSummaryView(std::unique_ptr<ui::View> view, ViewKind kind);
    void RemoveControlBarsOf(ViewKind kind);
    void CreateControlBarsOf(ViewKind kind);
    // Away from 96 dpi the frame takes the area it is given less a strip at the bottom.
    void TakeArea(gdi::Rect area);
    // The screen changed: the frame's area, its bars at the new resolution and the view are laid
    // out as a start on that screen lays them out, before the views hear of the change.
    void LayOutForScreen();

    bool m_switchingNote = false;
    std::unique_ptr<ui::ToolBar> m_noteToolBar;
    std::unique_ptr<ui::ToolBar> m_listToolBar;
    std::unique_ptr<ui::ToolBar> m_matrixToolBar;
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
    std::unique_ptr<ui::VoiceRecorder> m_recorder;
};
