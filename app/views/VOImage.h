// A picture file decoded for the program: at the display's depth, no larger than the box it was
// loaded for and with its proportions kept, drawn either fitted into that box or at a point, at
// natural size or stretched. The box travels with each load and stays with the picture, so the
// fit that follows a load always uses the box the picture was decoded for.
#pragma once

#include "app/core/ScreenBitmap.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Painter.h"
#include "platform/imaging/PictureDecoder.h"
#include "platform/ui/Document.h"

#include <filesystem>
#include <optional>

class CVOImage : public ui::UpdateObject {
public:
    // Decodes the file into a picture within the box, replacing the one held. Anything but
    // Decoded leaves the object without a picture (size 0 x 0) and says why.
    imaging::DecodeStatus Load(const DisplayInfo& display, const std::filesystem::path& hostPath,
                               gdi::Size box);

    bool HasPicture() const { return m_picture.has_value(); }
    const gdi::Dib* Picture() const { return m_picture ? &*m_picture : nullptr; }
    int GetWidth() const { return m_picture ? m_picture->Width() : 0; }
    int GetHeight() const { return m_picture ? m_picture->Height() : 0; }
    // The box of the last load.
    gdi::Size Box() const { return m_box; }

    // Draws into the box at (0, 0): a picture that fills the box is copied 1:1; otherwise the box
    // is painted white within a one-pixel black outline and the picture centred on it, enlarged
    // by the largest whole factor that still fits. Without a picture only the white box.
    void DrawFit(gdi::Painter& painter) const;
    // Draws at (x, y): natural size when width and height are both -1, else stretched to them.
    // Without a picture nothing is drawn. Always 1.
    int DrawAt(gdi::Painter& painter, int x, int y, int width, int height) const;

private:
    std::optional<gdi::Dib> m_picture;
    gdi::Size m_box;
};

// What the user is told when a picked picture cannot be used; none for a decoded one.
std::optional<std::string> PictureLoadMessage(imaging::DecodeStatus status);
