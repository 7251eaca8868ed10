// The picture a thumbnail button shows for a note: the thumbnail cached in the note, or else one
// made from the note's drawing at the button's size and stored in the note at once, so later paints
// never decode the full drawing. A note without a readable picture shows the blank-page picture and
// caches nothing. A view about to show several notes stores their missing thumbnails together,
// so that the rest of a large note file moves once rather than once per note.
#pragma once

#include "app/core/ScreenBitmap.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Geometry.h"

#include <optional>
#include <span>

class Note;
class NoteList;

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

// Makes the thumbnails that notes first .. first + count - 1 lack, as their buttons' first paint
// would, and stores them in one change before the buttons paint: the note file ends up as storing
// them one by one would leave it. `current`, when it is one of those notes, gets its thumbnail
// itself and is saved. False when they could not be stored (the buttons then make their own).
bool StoreMissingThumbnails(NoteList& notes, Note* current, int first, int count, gdi::Size button,
                            const DisplayInfo& display);
// The same for notes the caller has read already: read[i] is note first + i, or null.
bool StoreMissingThumbnails(NoteList& notes, Note* current, int first, std::span<Note* const> read,
                            gdi::Size button, const DisplayInfo& display);
