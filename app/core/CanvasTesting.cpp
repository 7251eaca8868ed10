/*
 * Gives canvas tests a recording window and ways to build, fill and read back notes. A drawing
 * from PatternDrawing can go into a note through StoreDrawing and come back through
 * ReadStoredDrawing, where a misplaced pixel shows up as a wrong value. RecordingWindow logs each
 * copy and also carries it out, so both the request and the resulting pixels can be checked.
 */
#include "app/core/CanvasTesting.h"

#include "Shared/StoreTesting.h"

RecordingWindow::RecordingWindow(int width, int height)
    : pixels(*gdi::Dib::Create(width, height, 16))
{
}

void RecordingWindow::CopyToWindow(const gdi::Dib& noteBitmap, const WindowCopy& copy)
{
    copies.push_back(copy);
    gdi::Painter(pixels).Copy(copy.windowPos.x, copy.windowPos.y, int(copy.noteBox.Width()),
                              int(copy.noteBox.Height()), noteBitmap, copy.noteBox.left,
                              copy.noteBox.top);
}

std::unique_ptr<Note> BlankNote(uint16_t colour)
{
    auto note = std::make_unique<Note>();
    note->AttachBuffer(nullptr, StoreRecord::kNoRecord, DefaultNoteHeader());
    note->SetColour(colour);
    return note;
}

std::vector<uint8_t> NoteBytes(const Note& note)
{
    return {note.Bytes().begin(), note.Bytes().end()};
}

uint32_t PatternPixel(int x, int y)
{
    // Each part has five bits: x 33 and y 2 give 1 + 64 + 16384 = 16449. A shift by a multiple of
    // 32 pixels goes unseen.
    return uint32_t(x % 32) | (uint32_t(y % 32) << 5) | (16u << 10);
}

gdi::Dib PatternDrawing(int width, int height)
{
    gdi::Dib drawing = *gdi::Dib::Create(width, height, 16);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            drawing.SetPixelValue(x, y, PatternPixel(x, y));
    return drawing;
}

void StoreDrawing(Note& note, const gdi::Dib& drawing, uint32_t mode)
{
    BitmapHeader header;
    note.WriteBitmap(header, drawing.Bytes(), static_cast<uint16_t>(drawing.Height()),
                     static_cast<uint16_t>(drawing.Width()),
                     static_cast<uint32_t>(drawing.Stride()),
                     static_cast<uint16_t>(drawing.BitsPerPixel()), static_cast<uint16_t>(mode));
}

std::optional<gdi::Dib> ReadStoredDrawing(Note& note)
{
    BitmapHeader stored;
    if (!note.GetBitmapHeader(stored))
        return std::nullopt;
    // Sized from the stored header, so the buffer matches the height and width ReadBitmap is asked
    // for.
    std::optional<gdi::Dib> drawing = gdi::Dib::Create(stored.width, stored.height, 16);
    BitmapHeader header;
    uint32_t mode = 0;
    if (!drawing || !note.ReadBitmap(header, drawing->Bytes(), stored.height, stored.width,
                                     static_cast<uint32_t>(drawing->Stride()), 16, mode))
        return std::nullopt;
    return drawing;
}
