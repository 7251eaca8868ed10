// The program's frame: the command bars of each view kind (built in JextoFrameBars.cpp), switching
// views by kind and notes by number, the pen and colour pop-ups, and every command of the program
// through its message map. The alarms' course is the AlarmController the frame owns, and their
// commands, handed to it, are in JextoFrameAlarms.cpp; the voice note's are in JextoFrameVoice.cpp,
// the picture import's in JextoFramePictures.cpp and the note's texts in JextoFrameText.cpp. The
// capture of the screen into a new note is in JextoFrameCapture.cpp.
#pragma once

#include "app/core/AlarmEngine.h"
#include "app/frame/AlarmController.h"
#include "app/frame/BaseFrameWnd.h"
#include "app/frame/CommandBarSet.h"
#include "app/views/SummaryFrame.h"

#include "platform/device/SettingChange.h"
#include "platform/ui/ToolBar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ui {
class VoiceRecorder;
}

class CAlarmView;
struct NoteChanged;
class CNoteView;
class Note;

class CJextoFrameWnd : public CBaseFrameWnd, public SummaryFrame, public AlarmController::Frame {
public:
    // REQUIRES: the services outlive the frame.
    CJextoFrameWnd(ProgramServices& services, CJextoDoc& doc);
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
    ui::ToolBar* NoteToolBar() const { return m_bars.NoteToolBar(); }
    ui::ToolBar* ListToolBar() const { return m_bars.ListToolBar(); }
    ui::ToolBar* MatrixToolBar() const { return m_bars.MatrixToolBar(); }
    // The pictures made at the screen's resolution that exist now.
    int ScaledPictureCount() const { return m_bars.ScaledPictureCount(); }
    // The image index a picture got in the tool bar of the current kind, -1 before.
    int ImageIndex(NotePicture picture) const { return m_bars.ImageIndex(picture); }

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

    // ---- Alarms: the controller's, handed on (JextoFrameAlarms.cpp) ----
    // The note whose alarm comes next; -1 when no alarm is pending.
    int FindNextAlarmNote();
    // Registers the notifier for the next alarm, or cancels it, and writes the Today values.
    void ScheduleNextAlarm() override;
    // The same right after an alarm was set; an alarm whose time has already come is shown.
    void ScheduleSetAlarm();
    // The current note's alarm was changed from the due time before and its store tried: the
    // schedule, the Today values, the caption and the alarm button follow what the note file
    // holds, and a change not stored is stored as soon as the file can be written.
    void AlarmChanged(bool stored, uint32_t dueBefore);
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
    // The due time the caption and the alarm button show for the note.
    uint32_t ShownDueTime(Note* note) const;
    void RestoreWaveVolume();
    // ---- AlarmController::Frame ----
    ViewKind ShownViewKind() const override { return m_viewKind; }
    void ShowNote(int index, ViewKind kind) override { SwitchToNote(index, kind); }
    int DeleteShownNote() override { return DeleteCurrentNote(); }
    void ShowCaption(const std::string& caption) override { SetCaption(caption); }
    void ShowAlarmButton() override { UpdateAlarmButtonImage(); }
    void OpenAlarmMenu(ui::Menu& menu) override;
    void StartAlarmTimer(int id, int intervalMs) override { StartTimer(id, intervalMs); }
    void StopAlarmTimer(int id) override { StopTimer(id); }
    void PostToFrame(ui::Message message) override;
    // A change to the current note, followed on the screen as the document tells.
    void FollowNoteChange(const NoteChanged& changed);
    // Stores the current note when changed, keeping it current; false when it cannot be stored.
    bool StoreNoteBeingLeft();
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
    void SetButtonPicture(int button, NotePicture picture);
    void ShowPictureMenu(int button, const int* commands, int count, bool greys);
    void RemoveNoteControlBars();
    int CreateSummaryControlBars(ToolBarKind kind, ui::Dock dock);
    ui::View* ShowSummaryView(std::unique_ptr<ui::View> view, ViewKind kind);
    void RemoveControlBarsOf(ViewKind kind);
    void CreateControlBarsOf(ViewKind kind);
    // Away from 96 dpi the frame takes the area it is given less a strip at the bottom.
    void TakeArea(gdi::Rect area);
    // The screen changed: the frame's area, its bars at the new resolution and the view are laid
    // out as a start on that screen lays them out, before the views hear of the change.
    void LayOutForScreen();

    bool m_switchingNote = false;
    CommandBarSet m_bars;
    // Made with the window, for the frame's document.
    std::unique_ptr<AlarmController> m_alarms;
    std::unique_ptr<ui::VoiceRecorder> m_recorder;
};
