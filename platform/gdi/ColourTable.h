// The eight colours that a colour index 0-7 stands for, shared by ink and backgrounds (white,
// black, yellow, pale blue, purple, blue, green, red), the grey table that replaces them on
// displays of 4 bits per pixel or fewer, and the snapping of a colour to the nearest one a display
// of a given depth shows. An index outside 0-7 gives black.
#pragma once

#include "platform/gdi/Colour.h"

#include <span>
#include <vector>

namespace gdi {

inline constexpr int ColourIndexCount = 8;

// Displays of 4 bits per pixel or fewer show greys only.
bool IsLowColourDepth(int displayBitsPerPixel);

// The table colour of an index for a display of the given depth, before snapping.
Colour TableColour(int index, int displayBitsPerPixel);

// The palette of a display of 8 bits per pixel or fewer: 2^depth evenly spaced greys up to 4 bits,
// a 6 x 6 x 6 colour cube at 8. Empty for deeper displays, which have no palette.
std::vector<Colour> DisplayPalette(int displayBitsPerPixel);

// The index of the entry nearest to the colour (least squared distance, the first on a tie);
// -1 for an empty palette.
int NearestEntry(std::span<const Colour> palette, Colour colour);

// The colour a display of the given depth shows for a colour: the nearest palette entry up to 8
// bits per pixel, the nearest 5-bit levels at 15 and 16, the colour itself above.
Colour SnapToDisplay(Colour colour, int displayBitsPerPixel);

// TableColour snapped to the display: what ink and backgrounds of an index are drawn in.
Colour DisplayColour(int index, int displayBitsPerPixel);

} // namespace gdi
