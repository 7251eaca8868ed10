/*
 * Keeps the active view, its command bars and the document's current note in step while the user
 * makes, copies, deletes, steps through or swaps between notes. Commands arrive through the
 * handlers registered in MapCommands; those that leave a note first have the views store their
 * contents in it, then replace the note, rebuild the view if its bitmap doesn't fit, and refresh
 * the buttons and caption. m_viewKind names the kind whose bars are up and decides which bars are
 * taken down on a change. m_switchingNote and m_handlingPanelChange keep OnSettingChange from
 * interfering with a switch or with its own rebuild.
 */
#include "JextoFrameWnd.h"

#include "AlarmView.h"
#include "JextoApp.h"
#include "JextoDoc.h"
#include "JextoMessages.h"
#include "NoteCommands.h"
#include "NoteView.h"
#include "ThumbnailListView.h"
#include "ThumbnailMatrixView.h"
#include "VoiceScratchFile.h"
#include "resources/ResourceIds.h"

#include "Note.h"
#include "NoteSettings.h"
#include "ui/Menu.h"
#include "ui/MessageBox.h"
#include "ui/PopupMenu.h"
#include "ui/Resources.h"

#include <algorithm>
#include <filesystem>
#include <cstring>

namespace {

// The frame hears a change of the input panel the program made itself after the current handler.
constexpr int kPanelChangeTimer = 0x7A01;
// Away from 96 dpi the frame is this much shorter than the area it was given.
constexpr int kHighResolutionTrim = 22;

// Matches kSummaryToolBarCommands entry for entry. The count of 3 is written out again in
// CreateSummaryControlBars, so the lists and that number have to change together.
constexpr int kSummaryPictureSlots[] = {PIC_SWAP_VIEW, PIC_NEW, PIC_IMPORT};

// The active view, when it is of the wanted class (null otherwise), stays only for a note at least
// as large as its bitmap.
bool MustRebuild(const CJextoBaseView* active, int width, int height)
{
    // Takes width before height, while EnsureNoteView and EnsureAlarmView take height first.
    // Without a view the sizes are passed as 0.
    return MustRebuildView(active != nullptr, active ? active->GetNoteBitmapWidth() : 0,
                           active ? active->GetNoteBitmapHeight() : 0, width, height);
}

// Nearest-pixel scaling of a picture in one of the stored layouts.
ui::Picture StretchPicture(const ui::Picture& source, int width, int height)
{
    // Width and height must be above zero, which LoadScaledBitmap checks before calling.
    ui::Picture result;
    result.width = width;
    result.height = height;
    result.bitsPerPixel = source.bitsPerPixel;
    // Pixels are copied as whole bytes, 3 for a 24-bit picture, so this works for depths that are
    // a multiple of 8.
    const int bytesPerPixel = source.bitsPerPixel / 8;
    // Source and target rows are padded separately, because the padding depends on the width.
    const int fromStride = ui::PaddedStride(source.width, source.bitsPerPixel);
    const int toStride = ui::PaddedStride(width, source.bitsPerPixel);
    // Filling with zero also sets the padding at the row ends, which the loop never writes.
    result.bytes.assign(static_cast<size_t>(toStride) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Rounding down keeps the source row in range. Scaling 16 rows to 32, target rows 0 and 1
        // both read row 0, and the last one reads 31 * 16 / 32 = 15, the last source row.
        const int fromY = y * source.height / height;
        for (int x = 0; x < width; ++x) {
            const int fromX = x * source.width / width;
            std::memcpy(&result.bytes[static_cast<size_t>(y * toStride + x * bytesPerPixel)],
                        &source.bytes[static_cast<size_t>(fromY * fromStride + fromX * bytesPerPixel)],
                        static_cast<size_t>(bytesPerPixel));
        }
    }
    return result;
}

} // namespace

CJextoFrameWnd::CJextoFrameWnd()
{
    MapCommands();
}

// Taking the bars down here makes sure the tool bar goes before the scaled pictures, whatever the
// order of the members.
CJextoFrameWnd::~CJextoFrameWnd()
{
    RemoveControlBars();
}

void CJextoFrameWnd::MapCommands()
{
    // The numbers of the program's own messages are fetched at run time, unlike the ID_ constants
    // used for the commands.
    const JextoMessageIds& messages = JextoMessages();
    MapMessage(messages.notifyJexto, [this](ui::Message& m) { return OnNotifyJexto(m); });
    MapCommand(ID_ALARM_MENU, [this] { OnNotYetThere(); });
    MapCommand(ID_NOTE_LOCKUNLOCK, [this] { OnNoteLockunlock(); });
    MapCommand(ID_NOTE_ADDVOICENOTE, [this] { OnNotYetThere(); });
    MapCommand(ID_PEN_MENU, [this] { OnPenMenu(); });
    MapCommand(ID_COLOUR_MENU, [this] { OnColourMenu(); });
    MapCommand(ID_SWAP_VIEW, [this] { OnSwapView(); });
    MapCommand(ID_ALARM_NONE, [this] { OnNotYetThere(); });
    MapCommand(ID_ALARM_CUSTOM, [this] { OnNotYetThere(); });
    MapCommandRange(ID_ALARM_1MIN, ID_ALARM_7DAYS, [this](int) { OnNotYetThere(); });
    MapCommand(ID_NOTE_COPY, [this] { OnNoteCopy(); });
    for (int id : {ID_EDIT_INSERTTIMESTAMP, ID_OPTIONS_PREFERENCES, ID_HELP_ABOUTJEXTO,
                   ID_HELP_EXPLAINICONS, ID_HELP_JEXTOSCREENGRAB, ID_MENU_SETALARM, ID_ALARM_AGAIN, ID_ALARM_OK,
                   ID_ALARM_DELETENOTE, ID_HELP_USINGJEXTO, ID_NOTE_EDITTEXT,
                   ID_NOTE_EDITTITLE, ID_NOTE_IMPORTPHOTO, ID_NOTE_IMPORTMIROSLIP})
        MapCommand(id, [this] { OnNotYetThere(); });
    MapCommand(ID_NOTE_DELETE, [this] { OnNoteDelete(); });
    MapCommand(ID_EDIT_ERASEVOICENOTE, [this] { OnEditErasevoicenote(); });
    MapCommand(ID_NEXT_NOTE, [this] { OnNextNote(); });
    MapCommand(ID_PREVIOUS_NOTE, [this] { OnPreviousNote(); });
    MapMessage(messages.doneSettingSnooze, [this](ui::Message& m) { return OnDoneSettingSnooze(m); });
    MapMessage(messages.showAnyElapsedAlarm, [this](ui::Message& m) { return OnShowAnyElapsedAlarm(m); });
}

// Returns false when either the first view or the note bar can't be made. View and bars are made
// directly here rather than through CreateNoteView, which creates bars only when BarsChange asks
// for them.
bool CJextoFrameWnd::OnCreate()
{
    if (CJextoDoc* doc = GetJextoDocument()) {
        Note* note = doc->GetCurrentNote();
        // A due time of 0 stands for no alarm, so it is passed on as an empty optional. NewNote,
        // OnNoteCopy and RefreshNoteStatus do the same.
        SetAlarmCaption(note && note->GetDueTime() ? std::optional<uint32_t>(note->GetDueTime()) : std::nullopt);
    }
    m_viewKind = VIEW_NOTE;
    if (GetLogPixelsX(this) != 96) {
        ui::Rect area = RectInParent();
        area.bottom -= kHighResolutionTrim;
        Move(area);
    }
    // The first view learns the note size from the whole area, before the tool bar takes its part.
    if (!SwapToView(std::make_unique<CNoteView>()))
        return false;
    return CreateNoteControlBars() == 0;
}

// ---- Own operations ----

int CJextoFrameWnd::NewNoteFromPicture(std::unique_ptr<ui::MessageObject>, int64_t)
{
    return 0;
}

int CJextoFrameWnd::CaptureScreenToNote(int64_t, int64_t)
{
    return 0;
}

// The order matters: the old note gets its drawing and is freed, the new one becomes current, and
// the view is fitted to its size before the views are told of it. Saving comes after that.
void CJextoFrameWnd::NewNote(int kind)
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    // The drawing and recording stay with the note being left.
    if (m_viewKind == VIEW_NOTE)
        doc->UpdateViewsSaveNote();
    if (doc->GetCurrentNote())
        doc->FreeCurrentNote();
    Note* note = AppendTimestampedNote(doc->GetNoteList().LoadSettings().NewNoteColour);
    // AppendTimestampedNote has already shown its message and an empty note view, so there is
    // nothing left to do here.
    if (!note)
        return;
    const NoteBaseSize& base = JextoApp()->GetNoteBaseSize();
    // The height goes first. Without force, a note view whose bitmap is small enough for the new
    // note is kept.
    EnsureNoteView(base.GetNoteHeight(kind), base.GetNoteWidth(kind), false);
    const uint32_t due = note->GetDueTime();
    SetAlarmCaption(due ? std::optional<uint32_t>(due) : std::nullopt);
    doc->UpdateViewsNewNote(kind);
    doc->SaveCurrentNote();
    UpdateAlarmButtonImage();
    UpdateVoiceButtonImage();
}

// Creates a note, makes it the document's current one and gives it the colour and a timestamp
// title. The document owns the note; the returned pointer is borrowed. A document must exist, and
// both callers free the previous note beforehand.
Note* CJextoFrameWnd::AppendTimestampedNote(uint16_t colour)
{
    CJextoDoc* doc = GetJextoDocument();
    uint16_t index = StoreRecord::kNoRecord;
    std::unique_ptr<Note> created = doc->GetNoteList().CreateNote(index);
    if (!created) {
        ui::ShowMessage("CJextoFrameWnd::AppendTimestampedNote() - failed to create the note");
        // The callers have freed the old note by now, so this shows a small, empty note view.
        ShowCurrentNote(VIEW_NOTE);
        return nullptr;
    }
    doc->SetCurrentNote(std::move(created));
    Note* note = doc->GetCurrentNote();
    note->SetColour(colour);
    SetNoteTitleToTimestamp(*note);
    return note;
}

// Copies by letting the same view store itself twice, first into the original and then into the
// new note. No view is rebuilt in between, because the drawing it shows is what gets copied.
void CJextoFrameWnd::OnNoteCopy()
{
    FinishTextEntry();
    CJextoDoc* doc = GetJextoDocument();
    Note* original = doc ? doc->GetCurrentNote() : nullptr;
    if (m_viewKind != VIEW_NOTE || !original)
        return;
    // The note being copied gets the latest drawing and recording first.
    doc->UpdateViewsSaveNote();
    // Read before FreeCurrentNote, since the original pointer must not be used after it.
    const uint16_t colour = original->GetColour();
    doc->FreeCurrentNote();
    Note* copy = AppendTimestampedNote(colour);
    if (!copy)
        return;
    // The view still shows the copied drawing and the scratch file holds its recording.
    doc->UpdateViewsSaveNote();
    const uint32_t due = copy->GetDueTime();
    SetAlarmCaption(due ? std::optional<uint32_t>(due) : std::nullopt);
    UpdateAlarmButtonImage();
    UpdateVoiceButtonImage();
}

// Stores the note being left, loads the one at the given record index and shows it in the required
// view.
void CJextoFrameWnd::SwitchToNote(int index, ViewKind requiredView)
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    // Makes OnSettingChange return at once until the switch is done, as it could otherwise store
    // or rebuild a view while the current note is being exchanged. The only early return lies
    // before this line, so the flag is always cleared again.
    m_switchingNote = true;
    // The list and matrix views hold no drawing of the current note, so nothing is stored from
    // them.
    if (m_viewKind == VIEW_NOTE || m_viewKind == VIEW_ALARM)
        doc->UpdateViewsSaveNote();
    doc->FreeCurrentNote();
    NoteList& notes = doc->GetNoteList();
    // If the note can't be loaded the current note may be null, a case ShowCurrentNote handles.
    doc->SetCurrentNote(notes.LoadNote(static_cast<uint16_t>(index)));
    // Written as read: a record that was never read must not overwrite the stored one.
    notes.LoadSettings();
    notes.SaveSettings();
    ShowCurrentNote(requiredView);
    m_switchingNote = false;
}

// Chooses and sizes the view for the current note, then has it show the note. It doesn't store
// anything, so unsaved drawing must have been saved by the caller.
void CJextoFrameWnd::ShowCurrentNote(ViewKind requiredView)
{
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    Note* note = doc->GetCurrentNote();
    switch (requiredView) {
    case VIEW_NOTE:
        // With no note there is no bitmap size to go by, so the view is sized for a small note,
        // and forced so that it is built anew.
        if (!note) {
            const NoteBaseSize& base = JextoApp()->GetNoteBaseSize();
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
    doc->UpdateViewsShowNote();
    RefreshNoteStatus();
}

void CJextoFrameWnd::RefreshNoteStatus()
{
    // The voice and alarm buttons exist only on the note bar. The caption is refreshed for the
    // other views too.
    if (m_viewKind == VIEW_NOTE) {
        UpdateAlarmButtonImage();
        UpdateVoiceButtonImage();
    }
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    const uint32_t due = note ? note->GetDueTime() : 0;
    SetAlarmCaption(due ? std::optional<uint32_t>(due) : std::nullopt);
    Invalidate();
    UpdateNow();
}

// ---- Views ----

CNoteView* CJextoFrameWnd::CreateNoteView()
{
    // If the swap fails, the bars and m_viewKind are left untouched and still match each other.
    auto* view = static_cast<CNoteView*>(SwapToView(std::make_unique<CNoteView>()));
    if (!view)
        return nullptr;
    if (BarsChange(m_viewKind, VIEW_NOTE)) {
        // Has to run while m_viewKind still holds the old kind. Were VIEW_NOTE stored first,
        // coming from the list would clear the note bar and leave the list bar standing.
        RemoveControlBars();
        CreateNoteControlBars();
    }
    m_viewKind = VIEW_NOTE;
    return view;
}

// Rebuilds the view when forced, when the active view isn't a note view, or when its bitmap
// doesn't suit the size. The scroll sizes are set even if the view is kept.
void CJextoFrameWnd::EnsureNoteView(int height, int width, bool force)
{
    if (force || MustRebuild(dynamic_cast<CNoteView*>(GetActiveView()), width, height))
        CreateNoteView();
    // Fetched again because CreateNoteView may have replaced the active view, or failed to. A
    // width of -1 leaves the scroll sizes alone.
    auto* view = dynamic_cast<CNoteView*>(GetActiveView());
    if (view && width != -1)
        view->SetNoteScrollSizes({width, height});
}

// Works like CreateNoteView, but the alarm view gets just a menu bar.
CAlarmView* CJextoFrameWnd::ShowAlarmView()
{
    auto* view = static_cast<CAlarmView*>(SwapToView(std::make_unique<CAlarmView>()));
    if (!view)
        return nullptr;
    if (BarsChange(m_viewKind, VIEW_ALARM)) {
        RemoveControlBars();
        CreateMenuBar(IDR_ALARM_MENUBAR);
    }
    m_viewKind = VIEW_ALARM;
    return view;
}

// Follows EnsureNoteView, except that the size is passed on without a test for -1.
void CJextoFrameWnd::EnsureAlarmView(int height, int width, bool force)
{
    if (force || MustRebuild(dynamic_cast<CAlarmView*>(GetActiveView()), width, height))
        ShowAlarmView();
    if (auto* view = dynamic_cast<CAlarmView*>(GetActiveView()))
        view->SetNoteScrollSizes({width, height});
}

ui::View* CJextoFrameWnd::ShowThumbnailList()
{
    return ShowSummaryView(std::make_unique<CJextoThumbnailListView>(), VIEW_THUMBNAIL_LIST);
}

ui::View* CJextoFrameWnd::ShowThumbnailMatrix()
{
    return ShowSummaryView(std::make_unique<CThumbnailMatrixView>(), VIEW_THUMBNAIL_MATRIX);
}

// Shows the list or the matrix, with the bars of that kind. The kind has to match the view passed
// in, and anything other than VIEW_THUMBNAIL_LIST gets the matrix bars.
ui::View* CJextoFrameWnd::ShowSummaryView(std::unique_ptr<ui::View> next, ViewKind kind)
{
    ui::View* view = SwapToView(std::move(next));
    if (!view)
        return nullptr;
    if (BarsChange(m_viewKind, kind)) {
        RemoveControlBars();
        if (kind == VIEW_THUMBNAIL_LIST)
            CreateThumbnailListControlBars();
        else
            CreateThumbnailMatrixControlBars();
    }
    m_viewKind = kind;
    // The summary view shown last is the one the swap button goes to next time, also after a restart.
    if (CJextoDoc* doc = GetJextoDocument()) {
        // The value is changed in the settings that LoadSettings hands out, and SaveSettings then
        // writes them, so the other settings keep what was loaded.
        NoteList& notes = doc->GetNoteList();
        notes.LoadSettings().LastSummaryView = LastSummaryViewValue(kind);
        notes.SaveSettings();
    }
    return view;
}

void CJextoFrameWnd::OnSwapView()
{
    FinishTextEntry();
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    if (m_viewKind == VIEW_NOTE) {
        doc->UpdateViewsSaveNote();
        // The views have put their drawing into the note just before, so this test takes the
        // latest strokes into account and avoids writing an unchanged note.
        if (doc->IsNoteChanged())
            doc->SaveCurrentNote();
    }
    // The target depends on the current view kind and the stored last summary view. An empty
    // result means there is no target for this kind, and the view stays.
    const auto target = SwapViewTarget(m_viewKind, doc->GetNoteList().LoadSettings().LastSummaryView);
    if (!target) {
        ui::ShowMessage("CJextoFrameWnd::OnSwapView() - unexpectec current view");
        return;
    }
    if (*target == VIEW_THUMBNAIL_LIST)
        ShowThumbnailList();
    else
        ShowThumbnailMatrix();
}

// ---- Bars ----

std::unique_ptr<ui::Picture> CJextoFrameWnd::LoadScaledBitmap(int resourceId, int width, int height)
{
    const ui::Picture* picture = ui::Resources::FindPicture(resourceId);
    if (!picture || width <= 0 || height <= 0)
        return nullptr;
    // A picture already of the wanted size is copied as it is. The caller gets its own picture in
    // either case.
    if (picture->width == width && picture->height == height)
        return std::make_unique<ui::Picture>(*picture);
    return std::make_unique<ui::Picture>(StretchPicture(*picture, width, height));
}

// Gives null when the window can't be created, which the bar functions turn into -1.
std::unique_ptr<ui::ToolBar> CJextoFrameWnd::MakeToolBar(ui::Dock dock)
{
    auto bar = std::make_unique<ui::ToolBar>();
    if (!bar->Create(*this, dock))
        return nullptr;
    return bar;
}

// Registers each slot's picture with the bar and stores the returned index in m_images, where
// SetButtonPicture and CreateSummaryControlBars look it up. Each new bar overwrites the entries
// for its slots, so an index is good only for the bar that was filled last.
bool CJextoFrameWnd::AddPictures(ui::ToolBar& bar, const ToolBarMetrics& metrics, const int* slots, int count,
                                 bool greys)
{
    bool all = true;
    for (int i = 0; i < count; ++i) {
        const int slot = slots[i];
        const ui::Picture* picture = nullptr;
        if (metrics.at96) {
            picture = ui::Resources::FindPicture(NotePictureResource(slot, greys));
        } else {
            // Away from 96 dpi the colour swatches are always the coloured ones.
            m_scaledPictures[static_cast<size_t>(slot)] =
                LoadScaledBitmap(NotePictureResource(slot, false), metrics.imageWidth, metrics.imageHeight);
            // Owned by m_scaledPictures; the slot keeps the picture until the bars are removed or
            // it is loaded anew.
            picture = m_scaledPictures[static_cast<size_t>(slot)].get();
        }
        // The -1 marks a missing picture, and the remaining slots are still loaded.
        m_images[static_cast<size_t>(slot)] = picture ? bar.AddImage(picture->View()) : -1;
        all = all && picture;
    }
    return all;
}

// Builds the bar in a local variable and hands it to m_noteToolBar when sizes, pictures and
// buttons are in place. A result of -1 means no bar was made, though the menu bar has been.
int CJextoFrameWnd::CreateNoteControlBars()
{
    const bool greys = IsLowColourDisplay(this);
    CreateMenuBar(IDR_NOTE_MENUBAR);
    auto bar = MakeToolBar(ui::Dock::Bottom);
    if (!bar)
        return -1;
    const ToolBarMetrics metrics = ToolBarMetricsFor(ToolBarKind::Note, GetLogPixelsX(this), GetLogPixelsY(this));
    bar->SetSizes({metrics.buttonWidth, metrics.buttonHeight}, {metrics.imageWidth, metrics.imageHeight});
    int slots[kNotePictureCount];
    for (int i = 0; i < kNotePictureCount; ++i)
        slots[i] = i;
    AddPictures(*bar, metrics, slots, kNotePictureCount, greys);
    bar->SetHeight(metrics.height);
    // The order of the commands fixes the button positions that kPenButton, kVoiceButton and the
    // literal numbers in SetNoteButtonImages refer to.
    for (int command : kNoteToolBarCommands)
        bar->AddButton(command, 0);
    m_noteToolBar = std::move(bar);
    // Replaces image 0, given to each button above. It needs m_noteToolBar to be set.
    SetNoteButtonImages();
    return 0;
}

int CJextoFrameWnd::CreateThumbnailListControlBars()
{
    return CreateSummaryControlBars(ToolBarKind::List, ui::Dock::Bottom, m_listToolBar);
}

int CJextoFrameWnd::CreateThumbnailMatrixControlBars()
{
    return CreateSummaryControlBars(ToolBarKind::Matrix, ui::Dock::Top, m_matrixToolBar);
}

// Builds either summary bar; field is the member for that kind and changes only on success.
int CJextoFrameWnd::CreateSummaryControlBars(ToolBarKind kind, ui::Dock dock, std::unique_ptr<ui::ToolBar>& field)
{
    CreateMenuBar(IDR_SUMMARY_MENUBAR);
    auto bar = MakeToolBar(dock);
    if (!bar)
        return -1;
    const ToolBarMetrics metrics = ToolBarMetricsFor(kind, GetLogPixelsX(this), GetLogPixelsY(this));
    // Sizes are set just away from 96 dpi, while the note bar sets them at any resolution.
    if (!metrics.at96)
        bar->SetSizes({metrics.buttonWidth, metrics.buttonHeight}, {metrics.imageWidth, metrics.imageHeight});
    AddPictures(*bar, metrics, kSummaryPictureSlots, 3, false);
    if (metrics.height > 0)
        bar->SetHeight(metrics.height);
    // Button i takes the image loaded for kSummaryPictureSlots[i], so the first button shows
    // PIC_SWAP_VIEW.
    for (size_t i = 0; i < kSummaryToolBarCommands.size(); ++i)
        bar->AddButton(kSummaryToolBarCommands[i], m_images[static_cast<size_t>(kSummaryPictureSlots[i])]);
    field = std::move(bar);
    return 0;
}

// Releases the bar first and then the pictures it was filled from, in all slots.
void CJextoFrameWnd::RemoveNoteControlBars()
{
    m_noteToolBar.reset();
    for (auto& picture : m_scaledPictures)
        picture.reset();
}

// Leaves slots other than the three summary ones alone, as a summary bar never fills them.
void CJextoFrameWnd::RemoveSummaryControlBars(std::unique_ptr<ui::ToolBar>& bar)
{
    bar.reset();
    for (int slot : kSummaryPictureSlots)
        m_scaledPictures[static_cast<size_t>(slot)].reset();
}

// The destructor and the view changes call this. It relies on m_viewKind still naming the view
// whose bars are up.
void CJextoFrameWnd::RemoveControlBars()
{
    switch (m_viewKind) {
    case VIEW_NOTE:
        RemoveNoteControlBars();
        break;
    case VIEW_ALARM:
        break;
    case VIEW_THUMBNAIL_LIST:
        RemoveSummaryControlBars(m_listToolBar);
        break;
    case VIEW_THUMBNAIL_MATRIX:
        RemoveSummaryControlBars(m_matrixToolBar);
        break;
    default:
        ui::ShowMessage("CJextoFrameWnd::RemoveControlBars() - unexpected view type");
        break;
    }
}

int CJextoFrameWnd::ScaledPictureCount() const
{
    return static_cast<int>(std::count_if(m_scaledPictures.begin(), m_scaledPictures.end(),
                                          [](const auto& picture) { return picture != nullptr; }));
}

// Does nothing without a note bar. Otherwise it puts back the button's own command together with
// the new image, whose index must come from the current note bar.
void CJextoFrameWnd::SetButtonPicture(int button, NotePicture picture)
{
    if (m_noteToolBar)
        m_noteToolBar->SetButton(button, kNoteToolBarCommands[static_cast<size_t>(button)],
                                 m_images[static_cast<size_t>(picture)]);
}

void CJextoFrameWnd::SetNoteButtonImages()
{
    SetButtonPicture(0, PIC_SWAP_VIEW);
    SetButtonPicture(1, PIC_NEW);
    SetButtonPicture(3, PIC_DELETE);
    SetButtonPicture(2, PIC_IMPORT);
    // These four choose their picture from the note or the settings, while the others are fixed.
    UpdateVoiceButtonImage();
    SetPenButtonBitmap();
    SetColourButtonBitmap();
    UpdateAlarmButtonImage();
    SetButtonPicture(9, PIC_NEXT);
    SetButtonPicture(8, PIC_PREVIOUS);
}

// False for a missing bar, a missing button or another command at that position.
bool CJextoFrameWnd::ButtonCarries(int button, int command) const
{
    if (!m_noteToolBar)
        return false;
    const auto info = m_noteToolBar->GetButton(button);
    return info && info->command == command;
}

bool CJextoFrameWnd::HasPenButton() const
{
    return ButtonCarries(kPenButton, ID_PEN_MENU);
}

bool CJextoFrameWnd::HasColourButton() const
{
    return ButtonCarries(kColourButton, ID_COLOUR_MENU);
}

bool CJextoFrameWnd::HasVoiceButton() const
{
    return ButtonCarries(kVoiceButton, ID_NOTE_ADDVOICENOTE);
}

bool CJextoFrameWnd::HasAlarmButton() const
{
    return ButtonCarries(kAlarmButton, ID_ALARM_MENU);
}

// Reads the pen from the settings each time, so it has to be called again after the setting
// changes.
void CJextoFrameWnd::SetPenButtonBitmap()
{
    CJextoDoc* doc = GetJextoDocument();
    if (HasPenButton() && doc)
        SetButtonPicture(kPenButton, PenPicture(doc->GetNoteList().LoadSettings().PenTool));
}

void CJextoFrameWnd::SetColourButtonBitmap()
{
    CJextoDoc* doc = GetJextoDocument();
    if (HasColourButton() && doc)
        SetButtonPicture(kColourButton, ColourPicture(doc->GetNoteList().LoadSettings().InkColour));
}

// Without a current note the button shows the picture for no recording.
void CJextoFrameWnd::UpdateVoiceButtonImage()
{
    if (!HasVoiceButton())
        return;
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    SetButtonPicture(kVoiceButton, VoicePicture(note && note->HasVoice()));
}

void CJextoFrameWnd::UpdateAlarmButtonImage()
{
    if (!HasAlarmButton())
        return;
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    // A missing note is treated like one with due time 0, which means no alarm.
    SetButtonPicture(kAlarmButton, AlarmPicture(note ? note->GetDueTime() : 0));
}

// Uses m_noteToolBar unchecked; OnPenMenu and OnColourMenu make sure of it through HasPenButton
// and HasColourButton.
void CJextoFrameWnd::ShowPictureMenu(int button, const int* commands, int count, bool greys)
{
    const ui::Rect rect = m_noteToolBar->ButtonRect(button);
    const ui::Point at = m_noteToolBar->ClientToScreen(rect.TopLeft());
    ui::Menu menu;
    // A command's number is also the resource number of its picture. With greys set the picture is
    // swapped for the grey one, but the command sent stays the same.
    for (int i = 0; i < count; ++i)
        menu.AddPicture(commands[i], static_cast<uint32_t>(greys ? GreySwatchFor(commands[i]) : commands[i]));
    // The bottom left corner of the menu is placed at the button's top left, so it opens upwards
    // from the bar at the bottom of the frame.
    ui::TrackPopupMenu(menu, at, ui::HorizontalAlign::Left, ui::VerticalAlign::Bottom, *this);
}

void CJextoFrameWnd::OnPenMenu()
{
    if (HasPenButton())
        ShowPictureMenu(kPenButton, kPenMenuCommands.data(), static_cast<int>(kPenMenuCommands.size()), false);
}

void CJextoFrameWnd::OnColourMenu()
{
    const bool greys = IsLowColourDisplay(this);
    // Text still being typed is finished before the menu can change the ink colour.
    FinishTextEntry();
    if (HasColourButton())
        ShowPictureMenu(kColourButton, kColourMenuCommands.data(), static_cast<int>(kColourMenuCommands.size()), greys);
}

// Erases the recording through the scratch file: once the file is gone, storing the view drops the
// recording from the note, which is then saved.
void CJextoFrameWnd::OnEditErasevoicenote()
{
    FinishTextEntry();
    CJextoDoc* doc = GetJextoDocument();
    if (m_viewKind != VIEW_NOTE || !doc)
        return;
    VoiceScratchFile& voice = doc->Host().GetVoiceScratchFile();
    // With an error code exists() doesn't throw, and a failed check counts as no file, so the
    // command ends quietly.
    std::error_code ignored;
    if (!std::filesystem::exists(voice.Path(), ignored))
        return;
    // If the file can't be removed, nothing is stored and the note keeps its recording.
    if (const std::error_code error = voice.Remove()) {
        ui::ShowMessage("OnEditErasevoicenote() - Error, " + error.message());
        return;
    }
    // The note view finds no file and takes the recording out of the note.
    doc->UpdateViewsSaveNote();
    doc->SaveCurrentNote();
    UpdateVoiceButtonImage();
}

void CJextoFrameWnd::OnNoteDelete()
{
    FinishTextEntry();
    // Only a result of 1 leads to a new display; any other result leaves the view as it is.
    if (DeleteCurrentNote() == 1)
        ShowCurrentNote(VIEW_NOTE);
}

// Flips the lock flag in the note in memory. The record is not written here.
void CJextoFrameWnd::OnNoteLockunlock()
{
    FinishTextEntry();
    CJextoDoc* doc = GetJextoDocument();
    if (Note* note = doc ? doc->GetCurrentNote() : nullptr)
        note->SetUnlocked(note->IsUnlocked() ? 0 : 1);
}

void CJextoFrameWnd::OnNextNote()
{
    // Stepping forward needs the number of records to find the end, while stepping back needs just
    // the current index.
    StepToNote([](uint16_t current, uint16_t count) { return NextNote(current, count); });
}

void CJextoFrameWnd::OnPreviousNote()
{
    StepToNote([](uint16_t current, uint16_t) { return PreviousNote(current); });
}

// Asks step for the target index, given the current index and the record count. It moves only from
// the note view with a note open, and an empty result leaves the note where it is.
void CJextoFrameWnd::StepToNote(const std::function<std::optional<uint16_t>(uint16_t, uint16_t)>& step)
{
    FinishTextEntry();
    ui::Application* app = ui::Application::Current();
    // The +1 here and the -1 at the end must balance, so there is no return between them.
    if (app)
        app->DoWaitCursor(1);
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    if (m_viewKind == VIEW_NOTE && note) {
        if (const auto target = step(note->GetRecordIndex(), doc->GetNoteList().CountRecords()))
            SwitchToNote(*target, VIEW_NOTE);
    }
    if (app)
        app->DoWaitCursor(-1);
}

// ---- Alarms, caption, settings ----

void CJextoFrameWnd::ShowElapsedAlarm(bool)
{
}

void CJextoFrameWnd::SetAlarmCaption(std::optional<uint32_t>)
{
    CJextoApp* app = JextoApp();
    SetCaption(app ? app->ProgramName() : "Jexto");
}

int64_t CJextoFrameWnd::OnShowAnyElapsedAlarm(ui::Message&)
{
    ShowElapsedAlarm(true);
    if (CJextoApp* app = JextoApp())
        app->RequestElapsedAlarmCheck();
    return 0;
}

int64_t CJextoFrameWnd::OnDoneSettingSnooze(ui::Message&)
{
    return 0;
}

int64_t CJextoFrameWnd::OnNotifyJexto(ui::Message&)
{
    FinishTextEntry();
    ShowElapsedAlarm(false);
    return 0;
}

void CJextoFrameWnd::PostInputPanelChange()
{
    StartTimer(kPanelChangeTimer, 1);
}

void CJextoFrameWnd::OnTimer(int id)
{
    if (id == kPanelChangeTimer) {
        // Stopped before the change is handled, so one posted change is handled once.
        StopTimer(id);
        OnSettingChange(SettingChange::InputPanel);
    }
}

// Reacts to a new screen size by telling the views, and to the input panel by storing the note and
// rebuilding its view.
void CJextoFrameWnd::OnSettingChange(SettingChange change)
{
    if (m_switchingNote)
        return;
    CJextoDoc* doc = GetJextoDocument();
    if (!doc)
        return;
    if (change == SettingChange::ScreenSize) {
        doc->UpdateAllViews(nullptr, HINT_SCREEN_CHANGED);
        return;
    }
    // Rebuilding a view can itself lead to another panel change; the flag lets that inner call
    // return at once.
    if (m_handlingPanelChange)
        return;
    m_handlingPanelChange = true;
    CJextoApp* app = JextoApp();
    auto* active = dynamic_cast<CJextoBaseView*>(GetActiveView());
    // Read before the rebuild, because the active view is replaced by it. Both sizes are 0 when
    // there is no such view.
    const int height = active ? active->GetNoteBitmapHeight() : 0;
    const int width = active ? active->GetNoteBitmapWidth() : 0;
    if (app && app->WasLaunchedWithSip()) {
        // Cleared first, so this branch is taken once per launch and later panel changes go to the
        // one below.
        app->SetLaunchedWithSip(false);
        // The first view went without a drawing while the panel was up; only a note view is rebuilt,
        // and whatever it holds is stored first.
        if (m_viewKind == VIEW_NOTE) {
            doc->UpdateViewsSaveNote();
            if (doc->IsNoteChanged())
                doc->SaveCurrentNote();
            SwapToView(std::make_unique<CNoteView>());
            RefreshNoteStatus();
        }
    } else if (app && app->ReadInputPanel() == false) {
        if (m_viewKind == VIEW_NOTE) {
            doc->UpdateViewsSaveNote();
            // Forced, because the size is the old view's own and wouldn't call for a rebuild by
            // itself.
            EnsureNoteView(height, width, true);
        } else if (m_viewKind == VIEW_ALARM) {
            doc->UpdateViewsSaveNote();
            EnsureAlarmView(height, width, true);
        }
    }
    // No path returns after the flag is set, so later panel changes are heard again.
    m_handlingPanelChange = false;
}

void CJextoFrameWnd::OnMenuPopup(ui::Menu& menu, int position)
{
    // Other view kinds have their own menu bars, whose menus are left as they are.
    if (m_viewKind != VIEW_NOTE)
        return;
    if (auto* view = dynamic_cast<CNoteView*>(GetActiveView()))
        view->UpdateNoteMenu(menu, position);
}
