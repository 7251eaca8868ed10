/*
 * Reads the control's text as a picture number on each paint and stretches that picture over a
 * white ground.
 */
#include "app/dialogs/PictureStatic.h"

#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"

#include <charconv>

void CPictureStatic::OnPaint(ui::Painter& painter)
{
    const std::string text = GetText();
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be a number: "12a" stops before the a and gives no picture, and an empty
    // text is an error.
    const gdi::Dib* picture = error == std::errc() && end == text.data() + text.size()
                                  ? ui::Resources::FindPicture(id)
                                  : nullptr;
    painter.FillRect(ClientRect(), gdi::White);
    if (picture)
        painter.StretchPixels(*picture, {0, 0, picture->Width(), picture->Height()}, ClientRect());
}
