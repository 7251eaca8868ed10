/*
 * Paints one menu item in layers: white ground, black frame, focus rectangle, then the picture
 * where PlacePicture puts it, stretched or copied as it decides. Each way out returns true, a
 * blank item included, so the caller takes the item as drawn.
 */
#include "app/dialogs/PictureMenuItem.h"

#include "app/core/CommandBars.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"

#include <algorithm>

bool DrawBitmapMenuItem(ui::Painter& painter, const ui::MenuItem& item, const gdi::Rect& rect,
                        bool selected)
{
    painter.FillRect(rect, {255, 255, 255});
    painter.FrameRect(rect, {0, 0, 0});
    if (selected)
        painter.DrawFocusRect(rect);
    // A picture that is not there leaves the item blank.
    const gdi::Dib* picture = ui::Resources::FindPicture(static_cast<int>(item.data & 0xFFFF));
    if (!picture)
        return true;
    const PicturePlacement place = PlacePicture(rect.left, rect.top, rect.right, rect.bottom,
                                                picture->Width(), picture->Height());
    // A placement without width or height leaves nothing to draw.
    if (place.width <= 0 || place.height <= 0)
        return true;
    if (place.stretched) {
        painter.StretchPixels(*picture, {0, 0, picture->Width(), picture->Height()},
                              gdi::Rect::FromSize({place.x, place.y}, {place.width, place.height}));
    } else {
        // The part copied is held to the picture's own size, so a larger placement never reads
        // beyond its pixels.
        painter.DrawPixels(*picture,
                           {0, 0, std::min(place.width, picture->Width()),
                            std::min(place.height, picture->Height())},
                           {place.x, place.y});
    }
    return true;
}
