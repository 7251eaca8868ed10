// Helpers for the canvas and ink tests: a window that records what the canvas asks of it and
// keeps its own pixels, notes in memory, and pixel checks.
#pragma once

#include "app/core/NoteCanvas.h"

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordingWindow : public CanvasWindow {
public:
    // The window's own pixels, the size of the visible area.
    explicit RecordingWindow(int width = 0, int height = 0);

    void RedrawNow() override { ++redraws; }
    void CopyToWindow(const gdi::Dib& noteBitmap, const WindowCopy& copy) override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    int redraws = 0;
    std::vector<WindowCopy> copies;
    std::vector<std::string> messages;
    gdi::Dib pixels;
};

// A note in memory, not attached to any file, with the default header and the colour.
std::unique_ptr<Note> BlankNote(uint16_t colour = 0);

// The note's bytes, for comparing before and after.
std::vector<uint8_t> NoteBytes(const Note& note);

// A 16-bit drawing whose every pixel value tells where it is: red from x, green from y (both
// modulo 32), blue half.
gdi::Dib PatternDrawing(int width, int height);
uint32_t PatternPixel(int x, int y);

// Stores the pixels as the note's drawing at the given depth and row length.
void StoreDrawing(Note& note, const gdi::Dib& drawing, uint32_t mode = 1);
// The note's drawing as stored, read at 16 bits per pixel; none while it holds none or it cannot
// be read.
std::optional<gdi::Dib> ReadStoredDrawing(Note& note);
