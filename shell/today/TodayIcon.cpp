#include "shell/today/TodayIcon.h"

#include "platform/gdi/Painter.h"

namespace today {
namespace {

constexpr gdi::Colour kPaper{255, 232, 120};
constexpr gdi::Colour kRule{90, 110, 170};
constexpr gdi::Colour kClock{200, 30, 30};

} // namespace

std::optional<gdi::Dib> LoadTodayBitmap(int id)
{
    if (id != kIconBitmapId)
        return std::nullopt;
    std::optional<gdi::Dib> icon = gdi::Dib::Create(16, 16, 24);
    if (!icon)
        return std::nullopt;
    gdi::Painter draw(*icon);
    draw.FillRect(draw.Bounds(), gdi::White);
    // The note: a sheet with ruled lines.
    draw.DrawRectangle({1, 1, 12, 15}, gdi::Pen{gdi::Black}, gdi::Brush{kPaper});
    for (int y : {4, 7, 10})
        draw.FillRect({3, y, 10, y + 1}, kRule);
    // The alarm clock over its lower right corner: two bells, the face, the hands at ten to two.
    draw.FillRect({7, 6, 9, 8}, kClock);
    draw.FillRect({14, 6, 16, 8}, kClock);
    draw.DrawEllipse({7, 7, 16, 16}, gdi::Pen{kClock}, gdi::Brush{gdi::White});
    draw.DrawLine({11, 11}, {11, 9}, gdi::Pen{gdi::Black});
    draw.DrawLine({11, 11}, {13, 11}, gdi::Pen{gdi::Black});
    return icon;
}

} // namespace today
