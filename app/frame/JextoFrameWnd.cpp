#include "app/frame/JextoFrameWnd.h"

#include "app/core/NoteCommands.h"
#include "app/core/VoiceScratchFile.h"
#include "app/document/JextoDoc.h"
#include "app/services/JextoMessages.h"
#include "app/services/ProgramServices.h"
#include "app/resources/ResourceIds.h"
#include "app/views/AlarmView.h"
#include "app/views/NoteView.h"
#include "app/views/ScreenResolution.h"
#include "app/views/ThumbnailListView.h"
#include "app/views/ThumbnailMatrixView.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VoiceRecorder.h"

#include <filesystem>

namespace {

// Away from 96 dpi the frame is this much shorter than the area it was given.
constexpr int kHighResolutionTrim = 22;

// The active view, when it is of the wanted class (null otherwise), stays only for a note at least
// as large as its bitmap.
bool MustRebuild(const CJextoBaseView* active, int width, int height)
{
    return MustRebuildView(active != nullptr, active ? active->GetNoteBitmapWidth() : 0,
                           active ? active->GetNoteBitmapHeight() : 0, width, height);
}

} // namespace

CJextoFrameWnd::CJextoFrameWnd(ProgramServices& services, CJextoDoc& doc)
    : CBaseFrameWnd(services, doc)
{
    MapCommands();
}

CJextoFrameWnd::~CJextoFrameWnd()
{
    // Also for a frame destroyed without being closed.
    m_doc.TellNoteStored(nullptr);
    m_doc.TellNoteChanged(nullptr);
    m_recorder.reset();
    RemoveControlBars();
}

void CJextoFrameWnd::MapCommands()
{
    const JextoMessageIds& messages = JextoMessages();
    MapNoteMessage(messages.notifyJexto, [this](ui::Message& m) { return OnNotifyJexto(m); });
    MapNoteCommand(ID_NOTE_LOCKUNLOCK, [this] { OnNoteLockunlock(); });
    MapNoteCommand(ID_NOTE_ADDVOICENOTE, [this] { OnNoteAddvoicenote(); });
    MapMessage(ui::kControlNoticeMessage, [this](ui::Message& m) { return OnControlNotice(m); });
    // The pen pop-up leaves the edit open: only a pen chosen from it finishes the entry.
    MapCommand(ID_PEN_MENU, [this] { OnPenMenu(); });
    MapNoteCommand(ID_COLOUR_MENU, [this] { OnColourMenu(); });
    MapNoteCommand(ID_SWAP_VIEW, [this] { OnSwapView(); });
    MapNoteCommand(ID_NOTE_COPY, [this] { OnNoteCopy(); });
    MapNoteCommand(ID_OPTIONS_PREFERENCES, [this] { OnOptionsPreferences(); });
    MapNoteCommand(ID_HELP_ABOUTJEXTO, [this] { OnHelpAboutjexto(); });
    MapNoteCommand(ID_HELP_EXPLAINICONS, [this] { OnHelpExplainicons(); });
    MapNoteCommand(ID_HELP_JEXTOSCREENGRAB, [this] { OnHelpJextoscreengrab(); });
    MapNoteCommand(ID_HELP_USINGJEXTO, [this] { OnHelpUsingjexto(); });
    // The timestamp goes into the open edit, and the texts' dialogs work beside it.
    MapCommand(ID_EDIT_INSERTTIMESTAMP, [this] { OnEditInserttimestamp(); });
    MapCommand(ID_NOTE_EDITTEXT, [this] { OnNoteEdittext(); });
    MapCommand(ID_NOTE_EDITTITLE, [this] { OnNoteEdittitle(); });
    MapNoteCommand(ID_NOTE_IMPORTPHOTO, [this] { OnNoteImportphoto(); });
    MapNoteCommand(ID_NOTE_IMPORTMIROSLIP, [this] { OnNoteImportmiroslip(); });
    MapNoteCommand(ID_NOTE_DELETE, [this] { OnNoteDelete(); });
    MapNoteCommand(ID_EDIT_ERASEVOICENOTE, [this] { OnEditErasevoicenote(); });
    MapNoteCommand(ID_NEXT_NOTE, [this] { OnNextNote(); });
    MapNoteCommand(ID_PREVIOUS_NOTE, [this] { OnPreviousNote(); });
    MapMessage(messages.doneSettingSnooze,
               [this](ui::Message& m) { return OnDoneSettingSnooze(m); });
    MapMessage(messages.showAnyElapsedAlarm,
               [this](ui::Message& m) { return OnShowAnyElapsedAlarm(m); });
    MapAlarmCommands();
    MapMessage(ui::kSettingChangeMessage, [this](ui::Message& m) {
        if (const auto change = device::SettingChangeOfCode(m.wParam))
            OnSettingChange(*change);
        return int64_t{0};
    });
}

bool CJextoFrameWnd::OnCreate()
{
    m_alarms = std::make_unique<AlarmController>(m_doc, m_services, *this);
    SetAlarmCaption(m_doc.GetCurrentNote());
    m_viewKind = VIEW_NOTE;
    TakeArea(RectInParent());
    // The first view learns the note size from the whole area, before the tool bar takes its part.
    if (!SwapToView(std::make_unique<CNoteView>(m_doc, m_services)))
        return false;
    if (CreateNoteControlBars() != 0)
        return false;
    // A note file restored or copied onto the device brings alarms nothing has registered yet.
    if (FindNextAlarmNote() >= 0)
        ScheduleNextAlarm();
    // Until OnDestroy, which ends the telling.
    m_doc.TellNoteStored([this](uint16_t n) { m_alarms->NoteStored(n); });
    m_doc.TellNoteChanged([this](const NoteChanged& changed) { FollowNoteChange(changed); });
    return true;
}

// ---- Own operations ----

void CJextoFrameWnd::NewNote(int kind)
{
    // The drawing and recording stay with the note being left.
    if (m_viewKind == VIEW_NOTE)
        m_doc.UpdateViewsSaveNote();
    // A note that cannot be stored stays on the screen (the document has said so).
    if (!StoreNoteBeingLeft())
        return;
    Note* note = AppendTimestampedNote(m_doc.GetNoteList().LoadSettings().NewNoteColour);
    if (!note)
        return;
    const NoteBaseSize& base = m_services.GetNoteBaseSize();
    EnsureNoteView(base.GetNoteHeight(kind), base.GetNoteWidth(kind), false);
    m_doc.ChangeCurrentNote(
        {.storeViews = false, .show = kind, .news = {.caption = true, .buttons = true}});
}

void CJextoFrameWnd::FollowNoteChange(const NoteChanged& changed)
{
    if (changed.news.alarm)
        AlarmChanged(changed.stored, changed.dueBefore);
    else if (changed.news.caption)
        SetAlarmCaption(m_doc.GetCurrentNote());
    if (changed.news.buttons) {
        UpdateAlarmButtonImage();
        UpdateVoiceButtonImage();
    }
}

bool CJextoFrameWnd::StoreNoteBeingLeft()
{
    // Stored but kept current: when no new note can be made, the one shown stays.
    Note* current = m_doc.GetCurrentNote();
    return !current || !current->IsChanged() || m_doc.SaveCurrentNote();
}

Note* CJextoFrameWnd::AppendTimestampedNote(uint16_t colour)
{
    std::unique_ptr<Note> created = m_doc.CreateNote();
    if (!created)
        return nullptr;
    m_doc.SetCurrentNote(std::move(created));
    Note* note = m_doc.GetCurrentNote();
    note->SetColour(colour);
    SetNoteTitleToTimestamp(*note);
    return note;
}

void CJextoFrameWnd::OnNoteCopy()
{
    Note* original = m_doc.GetCurrentNote();
    if (m_viewKind != VIEW_NOTE || !original)
        return;
    // The note being copied gets the latest drawing and recording first.
    m_doc.UpdateViewsSaveNote();
    const uint16_t colour = original->GetColour();
    if (!StoreNoteBeingLeft())
        return;
    if (!AppendTimestampedNote(colour))
        return;
    // The view still shows the copied drawing and the scratch file holds its recording.
    m_doc.ChangeCurrentNote({.save = NoteSave::Later, .news = {.caption = true, .buttons = true}});
}

void CJextoFrameWnd::SwitchToNote(int index, ViewKind requiredView)
{
    m_switchingNote = true;
    if (m_viewKind == VIEW_NOTE || m_viewKind == VIEW_ALARM)
        m_doc.UpdateViewsSaveNote();
    // While the note file fails, the note shown stays (the document has said why).
    if (!m_doc.SwitchCurrentNote(static_cast<uint16_t>(index))) {
        m_switchingNote = false;
        return;
    }
    NoteList& notes = m_doc.GetNoteList();
    // Written as read: a record that was never read must not overwrite the stored one.
    notes.LoadSettings();
    notes.SaveSettings();
    ShowCurrentNote(requiredView);
    m_switchingNote = false;
}

void CJextoFrameWnd::ShowCurrentNote(ViewKind requiredView)
{
    Note* note = m_doc.GetCurrentNote();
    switch (requiredView) {
    case VIEW_NOTE:
        if (!note) {
            const NoteBaseSize& base = m_services.GetNoteBaseSize();
            EnsureNoteView(base.GetNoteHeight(NOTE_SMALL), base.GetNoteWidth(NOTE_SMALL), true);
        } else {
            EnsureNoteView(note->GetBitmapHeight(), note->GetBitmapWidth(), false);
        }
        break;
    case VIEW_ALARM:
        // An alarm view needs a note to show.
        if (note)
            EnsureAlarmView(note->GetBitmapHeight(), note->GetBitmapWidth(), false);
        break;
    default:
        ui::ShowMessage("CJextoFrameWnd::ShowCurrentNote() - unexpected RequiredView");
        break;
    }
    m_doc.UpdateViewsShowNote();
    RefreshNoteStatus();
}

void CJextoFrameWnd::RefreshNoteStatus()
{
    if (m_viewKind == VIEW_NOTE) {
        UpdateAlarmButtonImage();
        UpdateVoiceButtonImage();
    }
    SetAlarmCaption(m_doc.GetCurrentNote());
    Invalidate();
    UpdateNow();
}

// ---- Views ----

CNoteView* CJextoFrameWnd::CreateNoteView()
{
    return static_cast<CNoteView*>(
        SwapToViewOfKind(std::make_unique<CNoteView>(m_doc, m_services), VIEW_NOTE));
}

ui::View* CJextoFrameWnd::SwapToViewOfKind(std::unique_ptr<ui::View> view, ViewKind kind)
{
    // The bars change first, so the new view measures its client area against its own bars.
    const ViewKind shown = m_viewKind;
    const bool barsChange = BarsChange(shown, kind);
    if (barsChange) {
        RemoveControlBarsOf(shown);
        CreateControlBarsOf(kind);
    }
    ui::View* swapped = SwapToView(std::move(view));
    if (!swapped) {
        // The old view stays: so do its bars.
        if (barsChange) {
            RemoveControlBarsOf(kind);
            CreateControlBarsOf(shown);
        }
        return nullptr;
    }
    m_viewKind = kind;
    // The alarm and its volume go with the alarm view, however it is left.
    if (shown == VIEW_ALARM && kind != VIEW_ALARM)
        StopAlarmSound();
    return swapped;
}

void CJextoFrameWnd::EnsureNoteView(int height, int width, bool force)
{
    if (force || MustRebuild(dynamic_cast<CNoteView*>(GetActiveView()), width, height))
        CreateNoteView();
    auto* view = dynamic_cast<CNoteView*>(GetActiveView());
    if (view && width != -1)
        view->SetNoteScrollSizes({width, height});
}

CAlarmView* CJextoFrameWnd::ShowAlarmView()
{
    return static_cast<CAlarmView*>(SwapToViewOfKind(
        std::make_unique<CAlarmView>(m_doc, m_services, [this] { StopAlarmSound(); }), VIEW_ALARM));
}

void CJextoFrameWnd::EnsureAlarmView(int height, int width, bool force)
{
    if (force || MustRebuild(dynamic_cast<CAlarmView*>(GetActiveView()), width, height))
        ShowAlarmView();
    if (auto* view = dynamic_cast<CAlarmView*>(GetActiveView()))
        view->SetNoteScrollSizes({width, height});
}

ui::View* CJextoFrameWnd::ShowThumbnailList()
{
    return ShowSummaryView(std::make_unique<CJextoThumbnailListView>(m_doc, m_services, this),
                           VIEW_THUMBNAIL_LIST);
}

ui::View* CJextoFrameWnd::ShowThumbnailMatrix()
{
    return ShowSummaryView(std::make_unique<CThumbnailMatrixView>(m_doc, this),
                           VIEW_THUMBNAIL_MATRIX);
}

ui::View* CJextoFrameWnd::ShowSummaryView(std::unique_ptr<ui::View> next, ViewKind kind)
{
    ui::View* view = SwapToViewOfKind(std::move(next), kind);
    if (!view)
        return nullptr;
    // The summary view shown last is the one the swap button goes to next time, also after a restart.
    NoteList& notes = m_doc.GetNoteList();
    notes.LoadSettings().LastSummaryView = LastSummaryViewValue(kind);
    notes.SaveSettings();
    return view;
}

void CJextoFrameWnd::OnSwapView()
{
    if (m_viewKind == VIEW_NOTE)
        m_doc.ChangeCurrentNote({.save = NoteSave::WhenChanged});
    const auto target =
        SwapViewTarget(m_viewKind, m_doc.GetNoteList().LoadSettings().LastSummaryView);
    if (!target) {
        ui::ShowMessage("CJextoFrameWnd::OnSwapView() - unexpectec current view");
        return;
    }
    if (*target == VIEW_THUMBNAIL_LIST)
        ShowThumbnailList();
    else if (*target == VIEW_THUMBNAIL_MATRIX)
        ShowThumbnailMatrix();
}

// ---- Pen and colour pop-ups ----

void CJextoFrameWnd::ShowPictureMenu(int button, const int* commands, int count, bool greys)
{
    const gdi::Rect rect = m_bars.NoteToolBar()->ButtonRect(button);
    const gdi::Point at = m_bars.NoteToolBar()->ClientToScreen(rect.TopLeft());
    ui::Menu menu;
    for (int i = 0; i < count; ++i)
        menu.AddPicture(commands[i],
                        static_cast<uint32_t>(greys ? GreySwatchFor(commands[i]) : commands[i]));
    ui::TrackPopupMenu(menu, at, ui::HorizontalAlign::Left, ui::VerticalAlign::Bottom, *this);
}

void CJextoFrameWnd::OnPenMenu()
{
    if (HasPenButton())
        ShowPictureMenu(kPenButton, kPenMenuCommands.data(),
                        static_cast<int>(kPenMenuCommands.size()), false);
}

void CJextoFrameWnd::OnColourMenu()
{
    const bool greys = IsLowColourDisplay(this);
    if (HasColourButton())
        ShowPictureMenu(kColourButton, kColourMenuCommands.data(),
                        static_cast<int>(kColourMenuCommands.size()), greys);
}

void CJextoFrameWnd::OnEditErasevoicenote()
{
    if (m_viewKind != VIEW_NOTE)
        return;
    VoiceScratchFile& voice = m_doc.Host().GetVoiceScratchFile();
    std::error_code ignored;
    if (!std::filesystem::exists(voice.Path(), ignored))
        return;
    if (const std::error_code error = voice.Remove()) {
        ui::ShowMessage("OnEditErasevoicenote() - Error, " + error.message());
        return;
    }
    // The note view finds no file and takes the recording out of the note.
    m_doc.ChangeCurrentNote({.news = {.buttons = true}});
}

void CJextoFrameWnd::OnNoteDelete()
{
    if (DeleteCurrentNote() == 1) {
        ScheduleNextAlarm();
        ShowCurrentNote(VIEW_NOTE);
    }
}

void CJextoFrameWnd::OnNoteLockunlock()
{
    if (Note* note = m_doc.GetCurrentNote())
        note->SetUnlocked(note->IsUnlocked() ? 0 : 1);
}

void CJextoFrameWnd::OnNextNote()
{
    StepToNote([](uint16_t current, uint16_t count) { return NextNote(current, count); });
}

void CJextoFrameWnd::OnPreviousNote()
{
    StepToNote([](uint16_t current, uint16_t) { return PreviousNote(current); });
}

void CJextoFrameWnd::StepToNote(
    const std::function<std::optional<uint16_t>(uint16_t, uint16_t)>& step)
{
    ui::WaitCursor wait;
    Note* note = m_doc.GetCurrentNote();
    if (m_viewKind == VIEW_NOTE && note) {
        if (const auto target = step(note->GetRecordIndex(), m_doc.CountNotes()))
            SwitchToNote(*target, VIEW_NOTE);
    }
}

// ---- Settings ----

void CJextoFrameWnd::OnTimer(int id)
{
    if (!OnAlarmTimer(id))
        CBaseFrameWnd::OnTimer(id);
}

void CJextoFrameWnd::OnSettingChange(device::SettingChange change)
{
    if (m_switchingNote)
        return;
    if (change == device::SettingChange::ScreenSize) {
        LayOutForScreen();
        m_doc.UpdateAllViews(nullptr, HINT_SCREEN_CHANGED);
        return;
    }
    // The shell's own settings change nothing of the program's.
    if (change != device::SettingChange::InputPanel)
        return;
    if (m_handlingPanelChange)
        return;
    m_handlingPanelChange = true;
    auto* active = dynamic_cast<CJextoBaseView*>(GetActiveView());
    const int height = active ? active->GetNoteBitmapHeight() : 0;
    const int width = active ? active->GetNoteBitmapWidth() : 0;
    if (m_services.WasLaunchedWithSip()) {
        m_services.SetLaunchedWithSip(false);
        // The first view went without a drawing while the panel was up; only a note view is rebuilt,
        // and whatever it holds is stored first.
        if (m_viewKind == VIEW_NOTE) {
            m_doc.ChangeCurrentNote({.save = NoteSave::WhenChanged});
            SwapToView(std::make_unique<CNoteView>(m_doc, m_services));
            RefreshNoteStatus();
        }
    } else if (m_services.ReadInputPanel() == false) {
        if (m_viewKind == VIEW_NOTE) {
            m_doc.UpdateViewsSaveNote();
            EnsureNoteView(height, width, true);
        } else if (m_viewKind == VIEW_ALARM) {
            m_doc.UpdateViewsSaveNote();
            EnsureAlarmView(height, width, true);
        }
    }
    m_handlingPanelChange = false;
}

void CJextoFrameWnd::TakeArea(gdi::Rect area)
{
    if (GetLogPixelsX(this) != 96)
        area.bottom -= kHighResolutionTrim;
    Move(area);
}

void CJextoFrameWnd::LayOutForScreen()
{
    // Taken from the screen itself, so that a second change heard before this one was handled
    // trims nothing twice.
    TakeArea(ui::LayOutScreen(ui::CurrentScreenProfile()).content);
    RemoveControlBarsOf(m_viewKind);
    CreateControlBarsOf(m_viewKind);
    RecalcLayout();
}

void CJextoFrameWnd::OnMenuPopup(ui::Menu& menu, int position)
{
    if (m_viewKind != VIEW_NOTE)
        return;
    if (auto* view = dynamic_cast<CNoteView*>(GetActiveView()))
        view->UpdateNoteMenu(menu, position);
}
