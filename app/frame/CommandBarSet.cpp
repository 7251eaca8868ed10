/*
 * Builds a tool bar as a local object, fills it with pictures and buttons, and moves it into its
 * member as the last step, so a failed creation leaves the member as it was. AddPictures records
 * the image index each picture got in m_images, which the bars share: the bar built last
 * overwrites the slots it uses. Buttons take their images from those indexes, so the pictures have
 * to be added before a button can show one.
 */
#include "app/frame/CommandBarSet.h"

#include "app/views/ScreenResolution.h"

#include "platform/gdi/Painter.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Resources.h"

#include <algorithm>
#include <optional>

namespace {

// Paired by position with kSummaryToolBarCommands: the button at i shows the picture in slot i, so
// the two lists must keep the same order and length.
constexpr int kSummaryPictureSlots[] = {PIC_SWAP_VIEW, PIC_NEW, PIC_IMPORT};

std::unique_ptr<ui::ToolBar> MakeToolBar(ui::FrameWindow& frame, ui::Dock dock)
{
    auto bar = std::make_unique<ui::ToolBar>();
    if (!bar->Create(frame, dock))
        return nullptr;
    return bar;
}

} // namespace

CommandBarSet::CommandBarSet()
{
    m_images.fill(-1);
}

CommandBarSet::~CommandBarSet() = default;

std::unique_ptr<gdi::Dib> CommandBarSet::LoadScaledBitmap(int resourceId, int width, int height)
{
    const gdi::Dib* picture = ui::Resources::FindPicture(resourceId);
    // A missing picture and a size of zero or less both end here, before a bitmap is asked for.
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

// A picture that is missing gets index -1 and makes the result false, but the loop goes on with
// the rest. Both callers ignore the result, so a bar is kept even with pictures missing.
bool CommandBarSet::AddPictures(ui::ToolBar& bar, const ToolBarMetrics& metrics, const int* slots,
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
            // Only borrowed here: m_scaledPictures owns the bitmap until the slot is loaded again
            // or its bar is removed.
            picture = m_scaledPictures[static_cast<size_t>(slot)].get();
        }
        m_images[static_cast<size_t>(slot)] = picture ? bar.AddImage(*picture) : -1;
        all = all && picture;
    }
    return all;
}

bool CommandBarSet::CreateNoteBar(ui::FrameWindow& frame, bool greys)
{
    auto bar = MakeToolBar(frame, ui::Dock::Bottom);
    if (!bar)
        return false;
    const ToolBarMetrics metrics =
        ToolBarMetricsFor(ToolBarKind::Note, GetLogPixelsX(&frame), GetLogPixelsY(&frame));
    bar->SetSizes({metrics.buttonWidth, metrics.buttonHeight},
                  {metrics.imageWidth, metrics.imageHeight});
    int slots[kNotePictureCount];
    for (int i = 0; i < kNotePictureCount; ++i)
        slots[i] = i;
    AddPictures(*bar, metrics, slots, kNotePictureCount, greys);
    bar->SetHeight(metrics.height);
    // The note buttons start with image 0; SetButtonPicture exchanges it for the one wanted.
    for (int command : kNoteToolBarCommands)
        bar->AddButton(command, 0);
    m_noteToolBar = std::move(bar);
    return true;
}

bool CommandBarSet::CreateSummaryBar(ToolBarKind kind, ui::Dock dock, ui::FrameWindow& frame)
{
    auto bar = MakeToolBar(frame, dock);
    if (!bar)
        return false;
    const ToolBarMetrics metrics =
        ToolBarMetricsFor(kind, GetLogPixelsX(&frame), GetLogPixelsY(&frame));
    // At 96 dpi the bar keeps the sizes it was created with, unlike the note bar, which is given
    // its sizes at any resolution.
    if (!metrics.at96)
        bar->SetSizes({metrics.buttonWidth, metrics.buttonHeight},
                      {metrics.imageWidth, metrics.imageHeight});
    AddPictures(*bar, metrics, kSummaryPictureSlots, 3, false);
    if (metrics.height > 0)
        bar->SetHeight(metrics.height);
    for (size_t i = 0; i < kSummaryToolBarCommands.size(); ++i)
        bar->AddButton(kSummaryToolBarCommands[i],
                       m_images[static_cast<size_t>(kSummaryPictureSlots[i])]);
    SummaryBar(kind) = std::move(bar);
    return true;
}

// Hands out the owning pointer itself, so callers can fill or reset it. A kind other than Matrix,
// Note included, gives the list's bar.
std::unique_ptr<ui::ToolBar>& CommandBarSet::SummaryBar(ToolBarKind kind)
{
    return kind == ToolBarKind::Matrix ? m_matrixToolBar : m_listToolBar;
}

void CommandBarSet::RemoveNoteBar()
{
    // The bar goes before the bitmaps it was given, so it never outlives them.
    m_noteToolBar.reset();
    for (auto& picture : m_scaledPictures)
        picture.reset();
}

void CommandBarSet::RemoveSummaryBar(ToolBarKind kind)
{
    SummaryBar(kind).reset();
    for (int slot : kSummaryPictureSlots)
        m_scaledPictures[static_cast<size_t>(slot)].reset();
}

int CommandBarSet::ScaledPictureCount() const
{
    // Stays 0 at 96 dpi, where AddPictures uses the resource pictures directly and fills no slot.
    return static_cast<int>(std::count_if(m_scaledPictures.begin(), m_scaledPictures.end(),
                                          [](const auto& picture) { return picture != nullptr; }));
}

void CommandBarSet::SetButtonPicture(int button, NotePicture picture)
{
    // The command is set again with the image, so button must be a position in
    // kNoteToolBarCommands.
    if (m_noteToolBar)
        m_noteToolBar->SetButton(button, kNoteToolBarCommands[static_cast<size_t>(button)],
                                 m_images[static_cast<size_t>(picture)]);
}

bool CommandBarSet::ButtonCarries(int button, int command) const
{
    if (!m_noteToolBar)
        return false;
    const auto info = m_noteToolBar->GetButton(button);
    return info && info->command == command;
}
