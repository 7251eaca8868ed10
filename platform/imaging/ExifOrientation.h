// The orientation a camera records in a JPEG's Exif block (its APP1 segment): how the stored rows
// are to be turned and mirrored to be seen upright. The block is outside input: every offset and
// count is checked against it, and a block that is damaged or says nothing gives the stored
// orientation.
#pragma once

#include <cstdint>
#include <span>

namespace imaging {

// The Exif orientation values: how the picture as stored is shown.
enum class Orientation : uint8_t {
    Stored = 1,
    Mirrored = 2, // left and right swapped
    Turned180 = 3,
    Flipped = 4,         // top and bottom swapped
    Transposed = 5,      // mirrored, then turned a quarter anticlockwise
    TurnedClockwise = 6, // a quarter clockwise: a phone's usual portrait photo
    Transversed = 7,     // mirrored, then turned a quarter clockwise
    TurnedAnticlockwise = 8,
};

// True for the orientations that show the stored width as the height.
constexpr bool SwapsSides(Orientation orientation)
{
    return orientation >= Orientation::Transposed;
}

// The orientation tag of the first image's directory in an APP1 segment's contents (from the
// "Exif" signature on, the marker and length left off); Stored for anything else.
Orientation ExifOrientation(std::span<const uint8_t> app1);

} // namespace imaging
