#include "app/views/JextoTextEdit.h"

bool JextoTextEdit::Create(ui::Window& view, const gdi::Rect& rect, const gdi::Font& font,
                           gdi::Colour ink, gdi::Colour paper)
{
    if (!ui::TextEdit::Create(view, rect, font, true))
        return false;
    // Every command closes the edit before the ink or the note colour can change, so the colours
    // it opened with stay right while it shows.
    SetColours(ink, paper);
    return true;
}

void JextoTextEdit::CreateHidden(gdi::Size size, const gdi::Font& font)
{
    UseFont(font, size);
}
