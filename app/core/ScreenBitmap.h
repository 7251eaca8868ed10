// The display as the drawing code sees it (depth and dots per inch), the colour a colour index
// stands for on it, and the pixel buffers at its depth in the program's own stored layout, which
// every internal bitmap shares: note drawings, thumbnails, picture previews. Only the export for
// sending uses the standard order (NoteCanvas::GetNoteBitmapData).
#pragma once

#include "platform/gdi/Colour.h"
#include "platform/gdi/Dib.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct DisplayInfo {
    int bitsPerPixel = 16;
    int dpi = 96; // horizontal pixels per inch, the one the screen scaling rule takes
};

// The colour of a note or ink colour index (0-7) on the display, snapped to what the display
// shows; any other index gives black.
gdi::Colour NoteColour(int index, const DisplayInfo& display);

// The description of a bitmap at the display's depth. At 16 and 32 bits per pixel the pixels are
// bit fields (three masks after the 40-byte header); at other depths they index a colour table
// copied from the display's palette.
struct ScreenBitmapInfo {
    static constexpr uint32_t kHeaderSize = 40;
    static constexpr uint32_t kCompressionNone = 0;
    static constexpr uint32_t kCompressionBitFields = 3;

    int32_t width = 0;
    int32_t height = 0; // negative: rows top-down
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = kCompressionNone;
    std::array<uint32_t, 3> masks{}; // red, green, blue; bit fields only
    std::vector<gdi::Colour> colourTable;

    // Header, masks and colour table as they would be laid out: 52 bytes with bit fields, else
    // 40 + 4 per colour table entry.
    uint32_t SizeInBytes() const;
};

ScreenBitmapInfo BuildScreenBitmapInfo(const DisplayInfo& display, int height, int width,
                                       bool standardOrder);

// A bottom-up buffer of width x height at the display's depth in the stored layout, all black;
// none when the size is negative or too large, the depth is not one a buffer holds, or memory is short.
std::optional<gdi::Dib> CreateScreenDIBSection(const DisplayInfo& display, int height, int width);
