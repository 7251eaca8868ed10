#include "app/JextoTextEdit.h"

#include "app/JextoBaseView.h"

bool JextoTextEdit::Create(CJextoBaseView& view, const gdi::Rect& rect, const gdi::Font& font)
{
    if (!ui::TextEdit::Create(view, rect, font, true))
        return false;
    m_parentView = &view;
    // Every command closes the edit before the ink or the note colour can change, so the colours
    // it opened with stay right while it shows.
    SetColours(view.GetInkColour(), view.GetBackgroundColour());
    return true;
}

void JextoTextEdit::CreateHidden(CJextoBaseView& view, gdi::Size size, const gdi::Font& font)
{
    m_parentView = &view;
    UseFont(font, size);
}
