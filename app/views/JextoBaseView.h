// The drawing surface a note is shown and edited on: a scroll view that holds the note canvas (the
// whole drawing of the current note in one off-screen bitmap), paints the visible part of it, loads
// it from the current note and stores it back, keeps the voice scratch file in step with the note
// and answers the document's update hints. A view made while the input panel was up, before any
// small-note size was known, has no canvas: it paints the background, ignores the pen and stores
// nothing. The note view and the alarm view derive from it.
#pragma once

#include "app/core/InkStroke.h"
#include "app/core/NoteCanvas.h"
#include "app/services/CanvasHost.h"

#include "Shared/Note.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/PixelCache.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class CJextoDoc;
class VoiceScratchFile;

class JextoTextEdit;

class CJextoBaseView : public ui::ScrollView, private CanvasWindow {
public:
    // REQUIRES: the document and the host outlive the view (the frame that shows the view is
    // closed first).
    CJextoBaseView(CJextoDoc& doc, CanvasHost& host);
    ~CJextoBaseView() override;

    // ---- The framework's ----
    void OnInitialUpdate() override;
    void OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object) override;
    void OnDraw(ui::Painter& painter) override;

    CJextoDoc& GetJextoDoc() const { return m_doc; }

    // The note's size for scrolling; page and line take their defaults.
    void SetNoteScrollSizes(gdi::Size total);

    // ---- The note bitmap (0 x 0 without a canvas) ----
    bool HasCanvas() const { return m_canvas != nullptr; }
    NoteCanvas* Canvas() { return m_canvas.get(); }
    int GetNoteBitmapWidth() const;
    int GetNoteBitmapHeight() const;
    gdi::Colour GetBackgroundColour() const;
    gdi::Colour GetInkColour() const;

    void ResizeNoteBitmap(int width, int height);
    void ClearNoteBitmap();
    // The current note's colour as background, its ink pen from the preferences.
    void ApplyBackgroundColour();
    void ApplyInkPens();
    void LoadNoteBitmap();
    void SaveNoteBitmap();
    void SaveVoiceToTempFile();
    void LoadVoiceFromTempFile();
    // A blank drawing of the size kind for the new current note, stored into it at once.
    void NewNote(int kind);
    void OnScreenSizeChanged();
    std::optional<NoteBitmapData> GetNoteBitmapData();

    // ---- The text tool ----
    // The font the note's typed text is drawn in: the text edit's.
    void CaptureDefaultFont();
    // Opens a text edit at a point in note coordinates: over the label there (its text, the caret
    // at the character tapped) or empty at the point, reaching to the note's right and bottom
    // edges. Shown, it takes the keyboard and the input panel; hidden, it only gathers text the
    // program writes. An edit already open is closed first.
    void BeginTextEdit(int x, int y, bool show);
    bool IsTextEditOpen() const { return m_textEdit != nullptr; }
    // Replaces the open edit's selection.
    void InsertTextAtCaret(std::u16string_view text);
    // Commits the open edit's text into the drawing and the note, closes it and lowers the input
    // panel. Every close commits.
    void EndTextEdit();
    // The open edit, for its tests; none when closed.
    JextoTextEdit* TextEditWindow() const { return m_textEdit.get(); }
    // The date-and-time text at the top left of the note, through an edit never shown.
    void WriteTimestampText();

protected:
    // The current note with the document's preferences and mode word; none without a current
    // note, and every path that needs one then does nothing.
    std::optional<CurrentNote> Current() const;
    VoiceScratchFile& VoiceFile() const;
    // Where the window stands over the note, for ink.
    InkViewport Viewport() const;

private:
    // CanvasWindow
    void RedrawNow() override;
    void CopyToWindow(const gdi::Dib& noteBitmap, const WindowCopy& copy) override;
    void ShowMessage(const std::string& text) override;

    void StartWithoutNote();
    void CommitTextEdit(JextoTextEdit& edit);
    void MakeCanvas();
    void ScrollToBitmapSize();

    CJextoDoc& m_doc;
    CanvasHost& m_host;
    std::unique_ptr<NoteCanvas> m_canvas;
    // The note bitmap as the window last showed it: a repaint of the whole window (scrolling, the
    // scroll bars showing over a large note) sends only what changed.
    ui::PixelCache m_screenCopy;

    gdi::FontRequest m_defaultFont;
    std::unique_ptr<JextoTextEdit> m_textEdit;
    // The edit's box in note coordinates.
    gdi::Rect m_editBox;
    std::optional<TextLabel> m_editedLabel;
};
