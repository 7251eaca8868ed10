/*
 * Decodes a picture file to suit a box and the display's colour depth, then paints the result.
 * Load must come first, since both drawing methods read the picture it stored and change nothing.
 * The status it returns can be passed to PictureLoadMessage for the text to show.
 */
#include "app/views/VOImage.h"

imaging::DecodeStatus CVOImage::Load(const DisplayInfo& display,
                                     const std::filesystem::path& hostPath, gdi::Size box)
{
    // The old picture goes before decoding starts, so a failed load cannot leave it behind. The
    // new box is kept even then, and DrawFit still paints it empty.
    m_picture.reset();
    m_box = box;
    imaging::DecodedPicture decoded =
        imaging::DecodePictureFile(hostPath, box, display.bitsPerPixel);
    if (decoded.Ok())
        m_picture = std::move(decoded.picture);
    return decoded.status;
}

void CVOImage::DrawFit(gdi::Painter& painter) const
{
    const int boxWidth = m_box.width;
    const int boxHeight = m_box.height;
    const int w = GetWidth();
    const int h = GetHeight();
    // A picture covering the box in both directions hides the white ground and outline, so neither
    // is painted.
    if (m_picture && w >= boxWidth && h >= boxHeight) {
        painter.Copy(0, 0, w, h, *m_picture, 0, 0);
        return;
    }
    if (boxWidth > 0 && boxHeight > 0)
        painter.DrawRectangle({0, 0, boxWidth, boxHeight}, gdi::Pen{gdi::Black, 1},
                              gdi::Brush{gdi::White});
    // A zero width and height would also keep the loop below from ever ending.
    if (!m_picture || w <= 0 || h <= 0)
        return;
    // Never below 1: a picture wider or higher than the box is shown 1:1 from the corner, cut.
    int64_t k = 1;
    // A 30 x 20 picture in a 100 x 80 box stops at k = 3, as 4 * 30 exceeds 100; the 90 x 60
    // result lands at (5, 10).
    while ((k + 1) * w <= boxWidth && (k + 1) * h <= boxHeight)
        ++k;
    const int64_t zoomedWidth = k * w;
    const int64_t zoomedHeight = k * h;
    const int x = zoomedWidth < boxWidth ? static_cast<int>((boxWidth - zoomedWidth) / 2) : 0;
    const int y = zoomedHeight < boxHeight ? static_cast<int>((boxHeight - zoomedHeight) / 2) : 0;
    if (k == 1)
        painter.Copy(x, y, w, h, *m_picture, 0, 0);
    else
        painter.StretchCopy(gdi::Rect::FromSize({x, y}, {static_cast<int>(zoomedWidth),
                                                         static_cast<int>(zoomedHeight)}),
                            *m_picture, {0, 0, w, h});
}

int CVOImage::DrawAt(gdi::Painter& painter, int x, int y, int width, int height) const
{
    if (!m_picture)
        return 1;
    const int w = m_picture->Width();
    const int h = m_picture->Height();
    if (width == -1 && height == -1)
        painter.Copy(x, y, w, h, *m_picture, 0, 0);
    else
        painter.StretchCopy(gdi::Rect::FromSize({x, y}, {width, height}), *m_picture, {0, 0, w, h});
    return 1;
}

std::optional<std::string> PictureLoadMessage(imaging::DecodeStatus status)
{
    switch (status) {
    case imaging::DecodeStatus::Decoded:
        return std::nullopt;
    case imaging::DecodeStatus::CannotOpen:
        return "The picture could not be opened. The file may have been moved or deleted. "
               "Your note has not been changed.";
    case imaging::DecodeStatus::NotAPicture:
        return "This file is not a JPEG, GIF or BMP picture. Your note has not been changed.";
    case imaging::DecodeStatus::TooLarge:
        return "This picture is too large to be read. Your note has not been changed.";
    case imaging::DecodeStatus::BadBox:
        return "The note has no size to place a picture in yet. Close the input panel and "
               "import the picture again.";
    case imaging::DecodeStatus::Damaged:
        // Leaves the switch for the general message, which also serves any value without a case.
        break;
    }
    return "This picture is damaged or of a kind that cannot be read. Your note has not been "
           "changed.";
}
