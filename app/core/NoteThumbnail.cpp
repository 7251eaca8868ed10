#include "app/core/NoteThumbnail.h"

#include "Shared/Note.h"
#include "Shared/NoteList.h"
#include "platform/gdi/Painter.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A thumbnail the note holds at the display's depth, by its header alone.
bool HasThumbnailHeader(Note& note, const DisplayInfo& display, BitmapHeader& stored)
{
    return note.GetThumbnailHeader(stored) && stored.bitsPerPixel == display.bitsPerPixel &&
           stored.width != 0 && stored.height != 0;
}

std::optional<gdi::Dib> ReadCachedThumbnail(Note& note, const DisplayInfo& display)
{
    BitmapHeader stored;
    if (!HasThumbnailHeader(note, display, stored))
        return std::nullopt;
    auto picture = CreateScreenDIBSection(display, stored.height, stored.width);
    BitmapHeader header;
    if (!picture || !note.ReadThumbnail(header, picture->Bytes(), stored.height, stored.width,
                                        static_cast<uint32_t>(picture->Stride())))
        return std::nullopt;
    return picture;
}

std::optional<gdi::Dib> ReadDrawing(Note& note, const DisplayInfo& display, uint32_t& mode)
{
    BitmapHeader stored;
    // The reader compares only sizes and row lengths; pixels of another depth would be read as if
    // they were ours.
    if (!note.GetBitmapHeader(stored) || stored.bitsPerPixel != display.bitsPerPixel ||
        stored.width == 0 || stored.height == 0)
        return std::nullopt;
    auto drawing = CreateScreenDIBSection(display, stored.height, stored.width);
    BitmapHeader header;
    if (!drawing || !note.ReadBitmap(header, drawing->Bytes(), stored.height, stored.width,
                                     static_cast<uint32_t>(drawing->Stride()),
                                     static_cast<uint16_t>(drawing->BitsPerPixel()), mode))
        return std::nullopt;
    return drawing;
}

// The drawing reduced to the button's size and whether it went into the note as its thumbnail (in
// memory: the caller saves the note). None when the drawing cannot be read.
struct Reduced {
    gdi::Dib picture;
    bool written = false;
};

std::optional<Reduced> ReduceDrawing(Note& note, uint32_t mode, gdi::Size button,
                                     const DisplayInfo& display)
{
    auto drawing = ReadDrawing(note, display, mode);
    auto thumbnail = drawing && button.width > 0 && button.height > 0
                         ? CreateScreenDIBSection(display, button.height, button.width)
                         : std::nullopt;
    if (!thumbnail)
        return std::nullopt;
    gdi::Painter painter(*thumbnail);
    // Averaging keeps thin strokes that picking single pixels would drop.
    painter.StretchCopy({0, 0, button.width, button.height}, *drawing,
                        {0, 0, drawing->Width(), drawing->Height()}, gdi::StretchMode::Average);
    BitmapHeader header;
    const bool written = note.WriteThumbnail(
        header, thumbnail->Bytes(), static_cast<uint16_t>(button.height),
        static_cast<uint16_t>(button.width), static_cast<uint32_t>(thumbnail->Stride()),
        static_cast<uint16_t>(thumbnail->BitsPerPixel()), static_cast<uint16_t>(mode));
    return Reduced{std::move(*thumbnail), written};
}

} // namespace

ThumbnailFace ThumbnailForButton(Note& note, gdi::Size button, const DisplayInfo& display)
{
    ThumbnailFace face;
    if (note.HasThumbnail()) {
        if (auto cached = ReadCachedThumbnail(note, display)) {
            face.kind = ThumbnailFace::Kind::Cached;
            face.picture = std::move(cached);
            return face;
        }
        // A thumbnail that cannot be read is made again from the drawing below.
    }
    uint32_t mode = 0;
    if (note.GetBitmapMode(mode)) {
        auto reduced = ReduceDrawing(note, mode, button, display);
        if (!reduced) {
            // A drawing that cannot be read is never cached as a picture of nothing.
            face.kind = ThumbnailFace::Kind::NoDrawing;
            return face;
        }
        face.saved = reduced->written && note.SaveRecord();
        face.kind = ThumbnailFace::Kind::Made;
        face.picture = std::move(reduced->picture);
        return face;
    }
    const uint16_t kind = note.GetRecordKind();
    face.kind =
        kind == 0 || kind == 2 ? ThumbnailFace::Kind::NoDrawing : ThumbnailFace::Kind::FrameOnly;
    return face;
}

bool StoreMissingThumbnails(NoteList& notes, Note* current, int first, std::span<Note* const> read,
                            gdi::Size button, const DisplayInfo& display)
{
    // One bracket: the note file is opened once for all the notes.
    const StoreBracket bracket(notes);
    if (!bracket.Opened())
        return false;
    std::vector<StoreRecord*> made;
    for (size_t i = 0; i < read.size(); ++i) {
        const int n = first + static_cast<int>(i);
        Note* note = current && current->GetRecordIndex() == n ? current : read[i];
        // The header is enough here: a thumbnail whose pixels cannot be read is made again by its
        // button's paint.
        uint32_t mode = 0;
        BitmapHeader stored;
        if (!note || HasThumbnailHeader(*note, display, stored) || !note->GetBitmapMode(mode))
            continue;
        if (auto reduced = ReduceDrawing(*note, mode, button, display); reduced && reduced->written)
            made.push_back(note);
    }
    // One record goes the single-record way, which keeps the store's place in the file.
    const bool stored =
        made.size() == 1 ? made.front()->SaveRecord() : StoreRecord::SaveRecords(made);
    if (!stored) {
        // Only a cache: the buttons make their thumbnails again when they paint. The current note
        // keeps its own, to be written with the note.
        for (StoreRecord* note : made)
            if (note != current)
                note->DiscardChanges();
    }
    return stored;
}

bool StoreMissingThumbnails(NoteList& notes, Note* current, int first, int count, gdi::Size button,
                            const DisplayInfo& display)
{
    const StoreBracket bracket(notes);
    if (!bracket.Opened())
        return false;
    std::vector<std::unique_ptr<Note>> loaded;
    std::vector<Note*> read;
    for (int n = std::max(first, 0); n < first + count; ++n) {
        const bool isCurrent = current && current->GetRecordIndex() == n;
        loaded.push_back(isCurrent ? nullptr : notes.LoadNote(static_cast<uint16_t>(n)));
        read.push_back(loaded.back().get());
    }
    const bool stored =
        StoreMissingThumbnails(notes, current, std::max(first, 0), read, button, display);
    return stored;
}
