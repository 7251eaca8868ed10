// The edit a note's text is typed in, over the note view: the device's multi-line edit in the
// note's own font, coloured from the view it belongs to (the ink colour on the note colour).
#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/TextEdit.h"

class JextoTextEdit : public ui::TextEdit {
public:
    // Shown: a window in the view at rect (window coordinates), the ink on the paper. False when
    // none can be made.
    bool Create(ui::Window& view, const gdi::Rect& rect, const gdi::Font& font, gdi::Colour ink,
                gdi::Colour paper);
    // Hidden: no window, only the text laid out at the note box's size.
    void CreateHidden(gdi::Size size, const gdi::Font& font);
};
