// The pen that ink is drawn with: its width from the pen tool, scaled to the display, and its
// colour, the ink colour of the preferences or, for the eraser, the note's own colour so that it
// erases ink and text alike.
#pragma once

#include "app/core/ScreenBitmap.h"

#include "platform/gdi/Painter.h"

#include <cstdint>

// Pen tools as the preferences store them.
inline constexpr uint16_t kPenThin = 0;
inline constexpr uint16_t kPenThick = 1;
inline constexpr uint16_t kPenEraser = 2;
inline constexpr uint16_t kPenText = 3;
inline constexpr uint16_t kPenMedium = 4;

// The width in pixels at dpi dots per inch: thick 5, eraser 19, medium 3, every other tool 1,
// each scaled by the screen scaling rule.
int GetPenWidth(uint16_t penTool, int dpi);

struct InkPen {
    gdi::Colour inkColour; // the ink colour, also the text colour with the eraser
    gdi::Pen pen;          // what strokes and dots are drawn with
};

InkPen SelectInkPen(uint16_t inkColour, uint16_t penTool, uint16_t noteColour,
                    const DisplayInfo& display);
