// The owner-drawn buttons of the summary views that stand each for one note by its number. They
// only paint: what a tap does belongs to the view that owns them. Every paint reads its note
// afresh; the thumbnail button keeps the reduced drawing as a cache in the note itself.
#pragma once

#include "platform/ui/Controls.h"

#include <cstdint>

namespace ui {
class View;
}

class CNoteButton : public ui::OwnerDrawnButton {
public:
    void SetNoteIndex(int n) { m_nNoteIndex = n; }
    int GetNoteIndex() const { return m_nNoteIndex; }
    // Shows the button and paints it anew.
    void ShowAndRedraw();

protected:
    int m_nNoteIndex = 0;
};

class CThumbnailButton : public CNoteButton {
public:
    // The view's document gives the notes.
    explicit CThumbnailButton(ui::View& view) : m_view(view) {}
    void Refresh() { ShowAndRedraw(); }
    void DrawItem(ui::Painter& painter, const ui::ButtonState& state) override;

private:
    ui::View& m_view;
};
