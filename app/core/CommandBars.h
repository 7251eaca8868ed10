// What the command bars of each view kind hold and how their pictures are sized: the 23 pictures of
// the note tool bar in the order they are added, the buttons of the three tool bars, the picture a
// button shows for the note's state and the preferences, the items of the pen and colour pop-ups,
// and the sizes at the screen's resolution. Plain tables and arithmetic, so the frame only builds.
#pragma once

#include <array>
#include <cstdint>

// The note tool bar's pictures, in the order the bar adds them.
enum NotePicture : int {
    PIC_PEN_THIN,
    PIC_PEN_MEDIUM,
    PIC_PEN_THICK,
    PIC_PEN_ERASER,
    PIC_PEN_TEXT,
    PIC_INK_WHITE,
    PIC_INK_BLACK,
    PIC_INK_YELLOW,
    PIC_INK_PALEBLUE,
    PIC_INK_PURPLE,
    PIC_INK_BLUE,
    PIC_INK_GREEN,
    PIC_INK_RED,
    PIC_ALARM_SET,
    PIC_NO_ALARM,
    PIC_NEW,
    PIC_SWAP_VIEW,
    PIC_DELETE,
    PIC_HAS_VOICE,
    PIC_NO_VOICE,
    PIC_IMPORT,
    PIC_PREVIOUS,
    PIC_NEXT,
    kNotePictureCount,
};

// The picture resource of a slot; `greys` gives the grey swatches for the eight colours.
int NotePictureResource(int slot, bool greys);

// The picture of the pen button for NoteSettings::PenTool: thin for any unknown tool.
NotePicture PenPicture(uint16_t penTool);
// The picture of the colour button for NoteSettings::InkColour: black for any unknown colour,
// the never-chosen 0xFFFF among them.
NotePicture ColourPicture(uint16_t inkColour);
inline NotePicture VoicePicture(bool hasVoice)
{
    return hasVoice ? PIC_HAS_VOICE : PIC_NO_VOICE;
}
inline NotePicture AlarmPicture(uint32_t dueTime)
{
    return dueTime != 0 ? PIC_ALARM_SET : PIC_NO_ALARM;
}

// ---- Tool bar buttons ----
inline constexpr int kNoteButtonCount = 10;
extern const std::array<int, kNoteButtonCount> kNoteToolBarCommands;
extern const std::array<int, 3> kSummaryToolBarCommands;
extern const std::array<int, 3> kSummaryToolBarPictures;
inline constexpr int kPenButton = 4;
inline constexpr int kColourButton = 5;
inline constexpr int kVoiceButton = 6;
inline constexpr int kAlarmButton = 7;

// ---- Pop-up menus of pictures ----
extern const std::array<int, 5> kPenMenuCommands;
extern const std::array<int, 8> kColourMenuCommands;
// The grey swatch shown for an ink colour's command on a low-colour display; the command itself
// for anything else.
int GreySwatchFor(int inkCommand);
// The commands whose pop-up items are pictures measured and drawn by the frame.
bool IsPictureMenuItem(int id);

// ---- Sizes ----
// Design lengths scale with the device's rule (gdi::ScaleToDpi).
int GetToolbarHeight(int dpi);
int PictureMenuItemSide(int dpi);

struct ToolBarMetrics {
    bool at96 = true; // pictures straight from the resources, sizes as given
    int imageWidth = 16;
    int imageHeight = 16;
    int buttonWidth = 23;
    int buttonHeight = 23;
    int height = 23; // 0: the bar's own default
};

enum class ToolBarKind { Note, List, Matrix };
ToolBarMetrics ToolBarMetricsFor(ToolBarKind kind, int dpiX, int dpiY);

// Where an owner-drawn pop-up item's picture goes in the item's rectangle.
struct PicturePlacement {
    bool stretched = false;
    int x = 0;
    int y = 0;
    int width = 0; // the area drawn: the item's area unscaled, or the picture times the zoom
    int height = 0;
};
// Unscaled at the top-left corner when the item is no larger than the picture; otherwise the
// picture enlarged by a whole zoom of at least 1 and centred. Nothing to draw (zero size) for a
// picture without pixels.
PicturePlacement PlacePicture(int left, int top, int right, int bottom, int pictureWidth,
                              int pictureHeight);
