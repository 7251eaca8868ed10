// The view the user works on the current note in: the pen draws ink into the note's drawing (or,
// with the text tool, places text), the Up and Down keys step through the notes, the document's
// hints store the drawing and the voice recording into the note and start new notes, and the note
// menu follows the note's lock and recording. A stroke ends when the pen comes up or the view
// loses the pen, and a locked note takes no ink.
#pragma once

#include "app/core/BrowseKeys.h"
#include "app/core/InkStroke.h"
#include "app/views/JextoBaseView.h"

class CapturedScreen;

namespace ui {
class Menu;
}

class CVOImage;

// Where an imported picture of the size goes in a note bitmap of the size: at natural size centred
// at the top when it fits, else shrunk with its proportions to the top-left corner.
gdi::Rect ReducedPicturePlacement(gdi::Size picture, gdi::Size note);

class CNoteView : public CJextoBaseView {
public:
    // Up and Down ask the frame the view is shown in for the next and previous note.
    CNoteView(CJextoDoc& doc, CanvasHost& host);
    ~CNoteView() override;

    void OnUpdate(ui::View* sender, int hint, ui::UpdateObject* object) override;

    // ---- Pen and keys ----
    void OnPenDown(gdi::Point point) override;
    void OnPenMove(gdi::Point point) override;
    void OnPenUp(gdi::Point point) override;
    void OnPenCaptureLost() override;
    bool OnKeyDown(ui::Key key, int code) override;
    bool OnKeyUp(ui::Key key, int code) override;

    // An ink stroke is in progress.
    bool IsPenDown() const { return m_stroke.IsPenDown(); }

    // The captured picture over the whole drawing (1:1 once the drawing has its size), stored
    // into the note at once.
    void DrawImageFullSize(const CapturedScreen& picture);
    // An imported picture drawn into the cleared drawing as ReducedPicturePlacement puts it,
    // stored into the note at once.
    void DrawImageReduced(const CVOImage& picture);

    // Relabels the note menu that is about to open for the current note; position is not used.
    void UpdateNoteMenu(ui::Menu& menu, int position);

private:
    InkStroke m_stroke;
    BrowseKeys m_browseKeys;
};
