/*
 * Works out the command, picture and size for tool bar buttons and pop-up items from constant
 * tables and integer arithmetic, keeping no state. PenPicture and ColourPicture turn a setting
 * into a slot, and NotePictureResource turns a slot into a resource id. The colour slots, the grey
 * swatches and the colour menu commands share one colour order, so an offset found in one is used
 * directly in another; a change of order has to be made in all of them.
 */
#include "app/core/CommandBars.h"

#include "app/resources/ResourceIds.h"

#include "platform/gdi/ScreenScale.h"

#include <algorithm>

namespace {

// Indexed by NotePicture, so the entries must follow that enum's order.
constexpr std::array<int, kNotePictureCount> kColourPictures = {
    ID_PEN_THIN,   ID_PEN_MEDIUM, ID_PEN_THICK,    ID_PEN_ERASER, ID_PEN_TEXT,   ID_INK_WHITE,
    ID_INK_BLACK,  ID_INK_YELLOW, ID_INK_PALEBLUE, ID_INK_PURPLE, ID_INK_BLUE,   ID_INK_GREEN,
    ID_INK_RED,    IDB_ALARM_SET, IDB_NO_ALARM,    IDB_NEW,       IDB_SWAP_VIEW, IDB_DELETE,
    IDB_HAS_VOICE, IDB_NO_VOICE,  IDB_IMPORT,      IDB_PREVIOUS,  IDB_NEXT,
};

constexpr std::array<int, 8> kGreySwatches = {
    IDB_GREY_WHITE,  IDB_GREY_BLACK, IDB_GREY_YELLOW, IDB_GREY_PALEBLUE,
    IDB_GREY_PURPLE, IDB_GREY_BLUE,  IDB_GREY_GREEN,  IDB_GREY_RED,
};

// The added 3 is worth half a pixel (3 * 16 / 96), which makes the division round to nearest: 125
// dpi gives 2048 / 96 = 21, where 2000 / 96 would give 20.
int ScaledPictureSide(int dpi)
{
    return ((dpi + 3) * 16) / 96;
}

} // namespace

// The pen, colour, voice and alarm entries must stay at indexes 4 to 7, which kPenButton to
// kAlarmButton name.
const std::array<int, kNoteButtonCount> kNoteToolBarCommands = {
    ID_SWAP_VIEW,   ID_NOTE_NEWSMALL,     ID_NOTE_IMPORTPHOTO, ID_NOTE_DELETE,   ID_PEN_MENU,
    ID_COLOUR_MENU, ID_NOTE_ADDVOICENOTE, ID_ALARM_MENU,       ID_PREVIOUS_NOTE, ID_NEXT_NOTE,
};
const std::array<int, 3> kSummaryToolBarCommands = {ID_SWAP_VIEW, ID_NOTE_NEWSMALL,
                                                    ID_NOTE_IMPORTMIROSLIP};
// Pairs by index with kSummaryToolBarCommands.
const std::array<int, 3> kSummaryToolBarPictures = {IDB_SWAP_VIEW, IDB_NEW, IDB_IMPORT};

const std::array<int, 5> kPenMenuCommands = {ID_PEN_THIN, ID_PEN_MEDIUM, ID_PEN_THICK,
                                             ID_PEN_ERASER, ID_PEN_TEXT};
const std::array<int, 8> kColourMenuCommands = {
    ID_INK_WHITE,  ID_INK_BLACK, ID_INK_YELLOW, ID_INK_PALEBLUE,
    ID_INK_PURPLE, ID_INK_BLUE,  ID_INK_GREEN,  ID_INK_RED,
};

int NotePictureResource(int slot, bool greys)
{
    if (slot < 0 || slot >= kNotePictureCount)
        return 0;
    // PIC_INK_YELLOW is slot 7 and PIC_INK_WHITE slot 5, so yellow takes swatch 2. Slots outside
    // the colours keep their usual picture even with greys set.
    if (greys && slot >= PIC_INK_WHITE && slot <= PIC_INK_RED)
        return kGreySwatches[static_cast<size_t>(slot - PIC_INK_WHITE)];
    return kColourPictures[static_cast<size_t>(slot)];
}

NotePicture PenPicture(uint16_t penTool)
{
    // Tool numbers don't follow the picture order: 1 is thick and 4 is medium, so the value can't
    // serve as a slot.
    switch (penTool) {
    case 1:
        return PIC_PEN_THICK;
    case 2:
        return PIC_PEN_ERASER;
    case 3:
        return PIC_PEN_TEXT;
    case 4:
        return PIC_PEN_MEDIUM;
    default:
        return PIC_PEN_THIN;
    }
}

NotePicture ColourPicture(uint16_t inkColour)
{
    switch (inkColour) {
    case 0:
        return PIC_INK_WHITE;
    case 2:
        return PIC_INK_YELLOW;
    case 3:
        return PIC_INK_PALEBLUE;
    case 4:
        return PIC_INK_PURPLE;
    case 5:
        return PIC_INK_BLUE;
    case 6:
        return PIC_INK_GREEN;
    case 7:
        return PIC_INK_RED;
    default:
        return PIC_INK_BLACK;
    }
}

int GreySwatchFor(int inkCommand)
{
    const auto it = std::find(kColourMenuCommands.begin(), kColourMenuCommands.end(), inkCommand);
    if (it == kColourMenuCommands.end())
        return inkCommand;
    return kGreySwatches[static_cast<size_t>(it - kColourMenuCommands.begin())];
}

bool IsPictureMenuItem(int id)
{
    return std::find(kPenMenuCommands.begin(), kPenMenuCommands.end(), id) !=
               kPenMenuCommands.end() ||
           std::find(kColourMenuCommands.begin(), kColourMenuCommands.end(), id) !=
               kColourMenuCommands.end();
}

int GetToolbarHeight(int dpi)
{
    return gdi::ScaleToDpi(23, dpi);
}

int PictureMenuItemSide(int dpi)
{
    return dpi == 96 ? 18 : gdi::ScaleToDpi(18, dpi);
}

ToolBarMetrics ToolBarMetricsFor(ToolBarKind kind, int dpiX, int dpiY)
{
    ToolBarMetrics metrics;
    // The horizontal resolution alone decides between the fixed and the scaled sizes; dpiY affects
    // only the picture height and what is derived from it.
    if (dpiX == 96) {
        if (kind != ToolBarKind::Note)
            metrics.height = 0;
        return metrics;
    }
    metrics.at96 = false;
    metrics.imageWidth = ScaledPictureSide(dpiX);
    metrics.imageHeight = ScaledPictureSide(dpiY);
    if (kind == ToolBarKind::List) {
        metrics.buttonWidth = 39;
        metrics.buttonHeight = 39;
    } else {
        // Keeps the margin of the default sizes, 23 - 16 = 7, unscaled: a 32 pixel picture gets a
        // 39 pixel button.
        metrics.buttonWidth = metrics.imageWidth + 7;
        metrics.buttonHeight = metrics.imageHeight + 7;
    }
    metrics.height = GetToolbarHeight(dpiX);
    return metrics;
}

PicturePlacement PlacePicture(int left, int top, int right, int bottom, int pictureWidth,
                              int pictureHeight)
{
    PicturePlacement placement;
    // Also keeps zero out of the divisions below.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return placement;
    // Counts both edges as part of the item, so 0 to 39 is 40 pixels.
    const int w = right - left + 1;
    const int h = bottom - top + 1;
    if (w <= pictureWidth && h <= pictureHeight) {
        placement.x = left;
        placement.y = top;
        placement.width = std::max(0, right - left);
        placement.height = std::max(0, bottom - top);
        return placement;
    }
    // The tighter direction sets the zoom. An item of 40 by 10 with a picture of 16 by 16 gives
    // min(2, 0) = 0, which is raised to 1 so the picture doesn't vanish.
    const int zoom = std::max(1, std::min(w / pictureWidth, h / pictureHeight));
    placement.stretched = true;
    placement.width = zoom * pictureWidth;
    placement.height = zoom * pictureHeight;
    // With 0 to 39 and a width of 32, x is (39 - 32 + 1) / 2 = 4, leaving 4 pixels on either side.
    // A picture larger than the item in one direction starts before its edge: 0 to 9 with a height
    // of 16 gives y = -3.
    placement.x = left + (right - left - placement.width + 1) / 2;
    placement.y = top + (bottom - top - placement.height + 1) / 2;
    return placement;
}
