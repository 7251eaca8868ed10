// The picture a thumbnail button shows for a note: the thumbnail cached in the note, or else one
// made from the note's drawing at the button's size and stored in the note at once, so later paints
// never decode the full drawing. A note without a readable picture shows the blank-page picture and
// caches nothing.
#pragma once

#include "app/ScreenBitmap.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"

#include <optional>

class Note;

struct ThumbnailFace {
    enum class Kind {
        Cached,    // picture: the thumbnail the note held
        Made,      // picture: a thumbnail made from the drawing, now stored in the note
        NoDrawing, // the blank-page picture
        FrameOnly, // nothing inside the frame
    } kind = Kind::FrameOnly;
    std::optional<gdi::Dib> picture;
    // Made only: false when the note's record could not be written (the picture still shows).
    bool saved = false;
};

ThumbnailFace ThumbnailForButton(Note& note, gdi::Size button, const DisplayInfo& display);
