// The edit a note's text is typed in, over the note view: the device's multi-line edit in the
// note's own font, coloured from the view it belongs to (the ink colour on the note colour).
#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/TextEdit.h"

class CJextoBaseView;

class JextoTextEdit : public ui::TextEdit {
public:
    // Shown: a window in the view at rect (window coordinates). False when none can be made.
    bool Create(CJextoBaseView& view, const gdi::Rect& rect, const gdi::Font& font);
    // Hidden: no window, only the text laid out at the note box's size.
    void CreateHidden(CJextoBaseView& view, gdi::Size size, const gdi::Font& font);

    CJextoBaseView* ParentView() const { return m_parentView; }

private:
    CJextoBaseView* m_parentView = nullptr;
};
