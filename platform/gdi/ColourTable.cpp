/*
 * Turns a colour index into the colour a display can show, in two steps: a table chosen by depth
 * gives the ideal colour, then snapping moves it to a displayable one. Up to 8 bits per pixel,
 * snapping searches a palette built afresh on each call; at 15 and 16 it goes through the pixel
 * format instead. Other depths have no palette, and the colour passes through.
 */
#include "platform/gdi/ColourTable.h"

#include "platform/gdi/Dib.h"

#include <array>

namespace gdi {

namespace {

constexpr std::array<Colour, ColourIndexCount> ColourTableValues = {{
    {255, 255, 255}, // white
    {0, 0, 0},       // black
    {255, 255, 0},   // yellow
    {206, 206, 255}, // pale blue
    {156, 0, 100},   // purple
    {0, 0, 206},     // blue
    {0, 206, 0},     // green
    {206, 0, 0},     // red
}};

// Every value is a multiple of 17, the step between 4-bit greys, so snapping at that depth changes
// none of them. Shallower displays do move them: 51 becomes 85 at 2 bits and 0 at 1 bit.
constexpr std::array<Colour, ColourIndexCount> GreyTableValues = {{
    {255, 255, 255},
    {0, 0, 0},
    {51, 51, 51},
    {85, 85, 85},
    {119, 119, 119},
    {153, 153, 153},
    {187, 187, 187},
    {221, 221, 221},
}};

} // namespace

bool IsLowColourDepth(int displayBitsPerPixel)
{
    return displayBitsPerPixel <= 4;
}

Colour TableColour(int index, int displayBitsPerPixel)
{
    // Checked before either table is read, so an out-of-range index gives black at every depth.
    if (index < 0 || index >= ColourIndexCount) {
        return Black;
    }
    return IsLowColourDepth(displayBitsPerPixel) ? GreyTableValues[size_t(index)]
                                                 : ColourTableValues[size_t(index)];
}

std::vector<Colour> DisplayPalette(int displayBitsPerPixel)
{
    std::vector<Colour> palette;
    if (displayBitsPerPixel >= 1 && displayBitsPerPixel <= 4) {
        const int levels = 1 << displayBitsPerPixel;
        for (int i = 0; i < levels; ++i) {
            // Multiplying before dividing makes the last level exactly 255. Four levels give 0,
            // 85, 170 and 255.
            const auto v = static_cast<uint8_t>(i * 255 / (levels - 1));
            palette.push_back({v, v, v});
        }
    } else if (displayBitsPerPixel > 4 && displayBitsPerPixel <= 8) {
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    // Six levels per channel in steps of 51 span 0 to 255, for 216 entries in all,
                    // with blue varying fastest.
                    palette.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                       static_cast<uint8_t>(b * 51)});
                }
            }
        }
    }
    return palette;
}

int NearestEntry(std::span<const Colour> palette, Colour colour)
{
    int best = -1;
    int bestDistance = 0;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].red - colour.red;
        const int dg = palette[i].green - colour.green;
        const int db = palette[i].blue - colour.blue;
        const int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earliest entry on a tie, and the test on best accepts
        // the first entry whatever its distance.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

Colour SnapToDisplay(Colour colour, int displayBitsPerPixel)
{
    if (displayBitsPerPixel == 15 || displayBitsPerPixel == 16) {
        // Packing to a pixel and unpacking again drops the precision the format cannot hold. Both
        // depths use the 16-bit form, so they give the same colour.
        return ColourFromPixel(PixelFromColour(colour, 16), 16);
    }
    const std::vector<Colour> palette = DisplayPalette(displayBitsPerPixel);
    const int entry = NearestEntry(palette, colour);
    // A negative entry means the palette was empty, so the colour is returned as it came.
    return entry < 0 ? colour : palette[size_t(entry)];
}

Colour DisplayColour(int index, int displayBitsPerPixel)
{
    return SnapToDisplay(TableColour(index, displayBitsPerPixel), displayBitsPerPixel);
}

} // namespace gdi
