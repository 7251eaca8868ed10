// The frame's command bars: the note, list and matrix tool bars with their menu bars, the
// pictures they carry (scaled away from 96 dpi), the note bar's changing buttons, and taking the
// bars of the current view kind down again.
#include "app/JextoFrameWnd.h"

#include "app/ScreenResolution.h"
#include "app/JextoDoc.h"
#include "app/resources/ResourceIds.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "platform/gdi/Painter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <algorithm>
#include <optional>

namespace {

// Entry i is the picture for entry i of kSummaryToolBarCommands. CreateSummaryControlBars pairs
// the two by index and passes a literal count of 3 to AddPictures, so a new button means changing
// both lists and that count together.
constexpr int kSummaryPictureSlots[] = {PIC_SWAP_VIEW, PIC_NEW, PIC_IMPORT};

} // namespace

// Makes a new picture of exactly width by height at the colour depth of the resource, and the
// caller owns it. An unknown resource, a size of zero or less, or a bitmap that can't be created
// gives null.
std::unique_ptr<gdi::Dib> CJextoFrameWnd::LoadScaledBitmap(int resourceId, int width, int height)
{
    const gdi::Dib* picture = ui::Resources::FindPicture(resourceId);
    if (!picture || width <= 0 || height <= 0)
        return nullptr;
    std::optional<gdi::Dib> scaled = gdi::Dib::Create(width, height, picture->BitsPerPixel());
    if (!scaled)
        return nullptr;
    gdi::Painter(*scaled).StretchCopy({0, 0, width, height}, *picture,
                                      {0, 0, picture->Width(), picture->Height()},
                                      gdi::StretchMode::Corner);
    return std::make_unique<gdi::Dib>(std::move(*scaled));
}

// Null means the bar's window could not be created. Callers then return -1 before touching their
// bar member, though the menu bar they made just before stays.
std::unique_ptr<ui::ToolBar> CJextoFrameWnd::MakeToolBar(ui::Dock dock)
{
    auto bar = std::make_unique<ui::ToolBar>();
    if (!bar->Create(*this, dock))
        return nullptr;
    return bar;
}

// Loads the pictures for the given slots into the bar and notes in m_images, by slot, the index
// the bar gave each one. Those indices belong to the bar filled last, because the note bar and the
// summary bars share the array. The result is false when a picture was missing, but the loop still
// goes on to the other slots.
bool CJextoFrameWnd::AddPictures(ui::ToolBar& bar, const ToolBarMetrics& metrics, const int* slots,
                                 int count, bool greys)
{
    bool all = true;
    for (int i = 0; i < count; ++i) {
        const int slot = slots[i];
        const gdi::Dib* picture = nullptr;
        if (metrics.at96) {
            picture = ui::Resources::FindPicture(NotePictureResource(slot, greys));
        } else {
            // Away from 96 dpi the colour swatches are always the coloured ones.
            m_scaledPictures[static_cast<size_t>(slot)] = LoadScaledBitmap(
                NotePictureResource(slot, false), metrics.imageWidth, metrics.imageHeight);
            // The frame keeps ownership of the scaled picture; this is a borrowed pointer into its
            // slot.
            picture = m_scaledPictures[static_cast<size_t>(slot)].get();
        }
        // A slot without a picture gets -1, so no index from an earlier bar is left behind in it.
        m_images[static_cast<size_t>(slot)] = picture ? bar.AddImage(*picture) : -1;
        all = all && picture;
    }
    return all;
}

// Returns 0 on success and -1 when the bar can't be made. m_noteToolBar is assigned only once the
// bar has its pictures, sizes and buttons.
int CJextoFrameWnd::CreateNoteControlBars()
{
    const bool greys = IsLowColourDisplay(this);
    CreateMenuBar(IDR_NOTE_MENUBAR);
    auto bar = MakeToolBar(ui::Dock::Bottom);
    if (!bar)
        return -1;
    const ToolBarMetrics metrics =
        ToolBarMetricsFor(ToolBarKind::Note, GetLogPixelsX(this), GetLogPixelsY(this));
    bar->SetSizes({metrics.buttonWidth, metrics.buttonHeight},
                  {metrics.imageWidth, metrics.imageHeight});
    int slots[kNotePictureCount];
    for (int i = 0; i < kNotePictureCount; ++i)
        slots[i] = i;
    AddPictures(*bar, metrics, slots, kNotePictureCount, greys);
    bar->SetHeight(metrics.height);
    // A button's position is its index in kNoteToolBarCommands, which SetButtonPicture relies on
    // later. Image 0 is just a placeholder here.
    for (int command : kNoteToolBarCommands)
        bar->AddButton(command, 0);
    m_noteToolBar = std::move(bar);
    // Must come after the move above: the button functions work through m_noteToolBar and do
    // nothing while it is null.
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

// Shared by the list and matrix bars, which differ in metrics, docking side and the member that
// receives the bar. The member is replaced at the very end, so a failed creation leaves it as it
// was.
int CJextoFrameWnd::CreateSummaryControlBars(ToolBarKind kind, ui::Dock dock,
                                             std::unique_ptr<ui::ToolBar>& field)
{
    CreateMenuBar(IDR_SUMMARY_MENUBAR);
    auto bar = MakeToolBar(dock);
    if (!bar)
        return -1;
    const ToolBarMetrics metrics =
        ToolBarMetricsFor(kind, GetLogPixelsX(this), GetLogPixelsY(this));
    // At 96 dpi the bar keeps the sizes it got when it was created.
    if (!metrics.at96)
        bar->SetSizes({metrics.buttonWidth, metrics.buttonHeight},
                      {metrics.imageWidth, metrics.imageHeight});
    AddPictures(*bar, metrics, kSummaryPictureSlots, 3, false);
    if (metrics.height > 0)
        bar->SetHeight(metrics.height);
    // For i = 1 the button gets command 1 of the list and the image index stored for PIC_NEW,
    // which is entry 1 of kSummaryPictureSlots.
    for (size_t i = 0; i < kSummaryToolBarCommands.size(); ++i)
        bar->AddButton(kSummaryToolBarCommands[i],
                       m_images[static_cast<size_t>(kSummaryPictureSlots[i])]);
    field = std::move(bar);
    return 0;
}

// The bar goes before the pictures that were handed to it. Clearing the whole array is right here
// because the note bar fills every slot away from 96 dpi.
void CJextoFrameWnd::RemoveNoteControlBars()
{
    m_noteToolBar.reset();
    for (auto& picture : m_scaledPictures)
        picture.reset();
}

// Clears just the three slots a summary bar fills.
void CJextoFrameWnd::RemoveSummaryControlBars(std::unique_ptr<ui::ToolBar>& bar)
{
    bar.reset();
    for (int slot : kSummaryPictureSlots)
        m_scaledPictures[static_cast<size_t>(slot)].reset();
}

// Goes by m_viewKind, so a caller that changes views has to call this before it stores the new
// kind.
void CJextoFrameWnd::RemoveControlBars()
{
    RemoveControlBarsOf(m_viewKind);
}

void CJextoFrameWnd::RemoveControlBarsOf(ViewKind kind)
{
    switch (kind) {
    case VIEW_NOTE:
        RemoveNoteControlBars();
        break;
    // The alarm view has a menu bar but no tool bar, so there is nothing to release.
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

// Counterpart of RemoveControlBarsOf. A failed creation is not passed on to the caller, and a kind
// outside the four cases creates nothing.
void CJextoFrameWnd::CreateControlBarsOf(ViewKind kind)
{
    switch (kind) {
    case VIEW_NOTE:
        CreateNoteControlBars();
        break;
    case VIEW_ALARM:
        CreateMenuBar(IDR_ALARM_MENUBAR);
        break;
    case VIEW_THUMBNAIL_LIST:
        CreateThumbnailListControlBars();
        break;
    case VIEW_THUMBNAIL_MATRIX:
        CreateThumbnailMatrixControlBars();
        break;
    }
}

// Stays 0 as long as the bars are built at 96 dpi, since AddPictures then uses the resource
// pictures directly.
int CJextoFrameWnd::ScaledPictureCount() const
{
    return static_cast<int>(std::count_if(m_scaledPictures.begin(), m_scaledPictures.end(),
                                          [](const auto& picture) { return picture != nullptr; }));
}

// Sets the command again along with the picture, so the button keeps its function. The button
// number indexes kNoteToolBarCommands unchecked and must lie within it.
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
    // The voice, pen, colour and alarm pictures depend on the note or the settings, so their own
    // functions choose them.
    UpdateVoiceButtonImage();
    SetPenButtonBitmap();
    SetColourButtonBitmap();
    UpdateAlarmButtonImage();
    SetButtonPicture(9, PIC_NEXT);
    SetButtonPicture(8, PIC_PREVIOUS);
}

// Tells whether the button at this position exists and still has the expected command. The picture
// updates ask this first, so they don't overwrite a button that has another purpose.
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

// Without a document the button keeps the picture it has, as there are no settings to read the pen
// from.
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

void CJextoFrameWnd::UpdateVoiceButtonImage()
{
    if (!HasVoiceButton())
        return;
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    // No document or no note counts as a note without a recording.
    SetButtonPicture(kVoiceButton, VoicePicture(note && note->HasVoice()));
}

void CJextoFrameWnd::UpdateAlarmButtonImage()
{
    if (!HasAlarmButton())
        return;
    CJextoDoc* doc = GetJextoDocument();
    Note* note = doc ? doc->GetCurrentNote() : nullptr;
    // The note may be null here, so ShownDueTime has to accept that.
    SetButtonPicture(kAlarmButton, AlarmPicture(ShownDueTime(note)));
}
