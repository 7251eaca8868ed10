// The drawing of the current note as a view keeps it: one off-screen bitmap at the display's depth
// (the note bitmap) with the note's background colour and the ink pen, loaded from the note and
// stored back into it, and the size rules that follow the screen. Ink and typed text are drawn
// straight into the note bitmap; there is no list of strokes. A stored drawing that cannot be read
// leaves a blank bitmap, and that blank is never stored over it unless something is drawn.
// Everything that needs the window (repainting, copying a box to it, message boxes) goes through
// CanvasWindow, which the view supplies.
#pragma once

#include "app/core/InkPen.h"
#include "app/core/NoteBaseSize.h"
#include "app/core/ScreenBitmap.h"
#include "app/core/TextTool.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Painter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Note;
struct NoteSettings;
struct TextLabel;
class VoiceScratchFile;

// A box of the note bitmap (note coordinates) and where it goes in the window (window
// coordinates, the note coordinates less the scroll position).
struct WindowCopy {
    gdi::Rect noteBox;
    gdi::Point windowPos;
    friend bool operator==(const WindowCopy&, const WindowCopy&) = default;
};

class CanvasWindow {
public:
    virtual ~CanvasWindow() = default;
    // The window no longer shows the note bitmap: erase it and repaint it from the bitmap now.
    virtual void RedrawNow() = 0;
    // Copies one box of the note bitmap to the window at once.
    virtual void CopyToWindow(const gdi::Dib& noteBitmap, const WindowCopy& copy) = 0;
    // A message box with a single OK button.
    virtual void ShowMessage(const std::string& text) = 0;
};

// What an operation on the current note needs of the document.
struct CurrentNote {
    Note& note;
    const NoteSettings& preferences; // ink colour and pen tool
    uint32_t& bitmapMode;            // the mode word the drawing is stored with next
};

enum class LoadOutcome {
    NoDrawing,  // the note holds none: the bitmap is blank, the mode becomes 1
    Loaded,     // the stored drawing is in the bitmap, the mode is the stored one
    Unreadable, // refused (another depth or row length, a size no bitmap can have): blank, mode kept
};

// How a stored drawing smaller than the note bitmap on both axes is placed.
enum class LoadFit {
    KeepProportions, // enlarged as far as it fits with its proportions, anchored at the top left
    OneToOne,        // copied as it is to the top left
};

// A picture's size scaled, proportions kept, until it just fits the box (up or down); nothing for
// an empty box or a picture of no size at all.
gdi::Size ScaledToFit(gdi::Size picture, gdi::Size box);

// The export copy for sending: rows top-down, each padded to four bytes, 16-bit pixels in the
// standard order (red 0x7C00, green 0x03E0, blue 0x001F), at any display depth.
inline constexpr int kExportBitsPerPixel = 16;
struct NoteBitmapData {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    int bitsPerPixel = 0;
    std::vector<uint8_t> pixels;
};

// A text edit being closed: its box in note coordinates (from the point it opened at to the note's
// right and bottom edges), its whole text, and the label it reopened, if any.
struct TextEntry {
    gdi::Rect box;
    std::u16string text;
    const TextLabel* editedLabel = nullptr;
};

struct TextCommit {
    bool stored = false; // the text is drawn and recorded as a label
    bool cut = false;    // the text was longer than one label holds and was cut to fit
    bool failed = false; // the note could not take the label (the drawing holds the text)
};

class NoteCanvas {
public:
    // The base size is program-wide and outlives the canvas; the canvas observes it.
    NoteCanvas(const DisplayInfo& display, NoteBaseSize& baseSize);

    // The window the canvas shows in; none (the default) draws off-screen only.
    void SetWindow(CanvasWindow* window) { m_window = window; }
    CanvasWindow* Window() const { return m_window; }

    const DisplayInfo& Display() const { return m_display; }

    int GetNoteBitmapWidth() const { return m_bitmap.Width(); }
    int GetNoteBitmapHeight() const { return m_bitmap.Height(); }
    const gdi::Dib& NoteBitmap() const { return m_bitmap; }

    // Every drawing made for the user (ink, text, pictures) goes through this painter: the
    // bitmap then holds the user's drawing and the next SaveNoteBitmap stores it.
    gdi::Painter Paint();

    gdi::Colour GetBackgroundColour() const { return m_backgroundColour; }
    gdi::Colour GetInkColour() const { return m_inkPen.inkColour; }
    const gdi::Pen& Pen() const { return m_inkPen.pen; }

    // ---- Colours and pens ----
    gdi::Colour NoteColour(int index) const { return ::NoteColour(index, m_display); }
    // The note's colour becomes the background that clearing and resizing fill with.
    void SelectBackground(uint16_t noteColour);
    // The ink colour and tool of the preferences; the eraser draws in the note's colour.
    void ApplyInkPens(const NoteSettings& preferences, uint16_t noteColour);

    // ---- The note bitmap ----
    // A new bitmap of the size filled with the background colour; false (the old bitmap kept)
    // when no bitmap of that size can be had.
    bool ResizeNoteBitmap(int width, int height);
    // Fills the bitmap with the background colour and repaints the window.
    void ClearNoteBitmap();

    // Background and pens from the note, the bitmap cleared, then the stored drawing placed at
    // the top left: enlarged (fit) when it is smaller on both axes, else copied 1:1 as far as
    // both reach. Sets the mode word as LoadOutcome says and repaints the window.
    LoadOutcome LoadNoteBitmap(const CurrentNote& current, LoadFit fit = LoadFit::KeepProportions);

    // Stores the bitmap as the note's drawing with the mode word and drops the note's thumbnail,
    // which no longer shows it. Stores nothing (false) while the bitmap is empty or is the blank
    // left by an unreadable drawing, or when the note cannot take it. A text being typed must be
    // committed into the bitmap before.
    bool SaveNoteBitmap(Note& note, uint32_t bitmapMode);

    // A captured picture drawn over the whole bitmap, proportions kept and centred: 1:1 when the
    // bitmap has the picture's size. A text being typed must be committed before.
    void DrawPictureFullSize(const gdi::Dib& picture);

    // The export copy; none, after "GetNoteBitmapData() - failed to malloc bitmapdata", when
    // memory is short.
    std::optional<NoteBitmapData> GetNoteBitmapData();

    // ---- Typed text ----
    // The font typed text is drawn and wrapped in (the note bitmap's font); none draws no text.
    void SetTextFont(std::unique_ptr<gdi::Font> font) { m_textFont = std::move(font); }
    const gdi::Font* TextFont() const { return m_textFont.get(); }

    // Closes a text edit into the drawing: a reopened label is erased from the drawing and retired,
    // then a text that is not empty is drawn line by line as the edit showed it (wrapped at the
    // note's right edge) and recorded as a label whose box the lines cover; the edit's box is
    // copied to the window at the box less the scroll position.
    TextCommit CommitText(Note& note, const TextFace& face, const TextEntry& entry,
                          gdi::Point scroll);

    // ---- The view's reactions ----
    // The first note a view shows (its initial update). With a stored drawing the bitmap takes
    // the larger of the base and stored size on each axis, the voice scratch file is written and
    // the drawing loaded, and the answer is true: the scroll sizes follow the bitmap. Without one
    // the bitmap takes the base size and the voice scratch file is written all the same.
    bool StartWithNote(const CurrentNote& current, VoiceScratchFile& voice);

    // The document shows the current note: a stored drawing of another size than the bitmap
    // resizes it as StartWithNote does (true: new scroll sizes); then the voice scratch file is
    // written and the drawing loaded.
    bool ShowNote(const CurrentNote& current, VoiceScratchFile& voice);

    // The screen changed to a client area of the size: it becomes the base size. When it is
    // larger than the bitmap on an axis, the drawing is stored, the bitmap grows to the larger of
    // the two on each axis and the note is shown again, its drawing copied 1:1 (never stretched)
    // with the background colour on the new area. Without a current note only the sizes change.
    void OnScreenSizeChanged(int clientWidth, int clientHeight, const CurrentNote* current,
                             VoiceScratchFile& voice);

private:
    LoadOutcome PlaceStoredDrawing(const CurrentNote& current, LoadFit fit);
    void FillBackground();
    void RedrawWindow();

    DisplayInfo m_display;
    NoteBaseSize& m_baseSize;
    CanvasWindow* m_window = nullptr;
    gdi::Dib m_bitmap;
    gdi::Colour m_backgroundColour = gdi::White;
    InkPen m_inkPen{gdi::Black, gdi::Pen{gdi::Black, 1}};
    std::unique_ptr<gdi::Font> m_textFont;
    // The note's stored drawing could not be read and nothing has been drawn since.
    bool m_keepStoredDrawing = false;
};
