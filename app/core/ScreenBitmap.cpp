/*
 * Describes bitmaps at the display's depth and creates their pixel buffers. BuildScreenBitmapInfo
 * fills either the masks or the colour table, and SizeInBytes counts whichever the compression
 * field names.
 */
#include "app/core/ScreenBitmap.h"

#include "platform/gdi/ColourTable.h"

#include <new>

namespace {

// Listed as red, green, blue: the stored layout keeps red in the low five bits, the standard order
// keeps blue there.
constexpr std::array<uint32_t, 3> kStoredMasks{0x001F, 0x03E0, 0x7C00};
constexpr std::array<uint32_t, 3> kStandardMasks{0x7C00, 0x03E0, 0x001F};

bool HasBitFields(int bitsPerPixel)
{
    return bitsPerPixel == 16 || bitsPerPixel == 32;
}

} // namespace

gdi::Colour NoteColour(int index, const DisplayInfo& display)
{
    return gdi::DisplayColour(index, display.bitsPerPixel);
}

uint32_t ScreenBitmapInfo::SizeInBytes() const
{
    if (compression == kCompressionBitFields)
        return kHeaderSize + 4 * static_cast<uint32_t>(masks.size());
    // An empty table leaves the bare header of 40 bytes; 216 entries give 904.
    return kHeaderSize + 4 * static_cast<uint32_t>(colourTable.size());
}

ScreenBitmapInfo BuildScreenBitmapInfo(const DisplayInfo& display, int height, int width,
                                       bool standardOrder)
{
    ScreenBitmapInfo info;
    info.width = width;
    info.height = height;
    info.bitsPerPixel = static_cast<uint16_t>(display.bitsPerPixel);
    if (HasBitFields(display.bitsPerPixel)) {
        info.compression = ScreenBitmapInfo::kCompressionBitFields;
        info.masks = standardOrder ? kStandardMasks : kStoredMasks;
    } else {
        info.colourTable = gdi::DisplayPalette(display.bitsPerPixel);
    }
    return info;
}

std::optional<gdi::Dib> CreateScreenDIBSection(const DisplayInfo& display, int height, int width)
{
    // Running out of memory becomes an empty result; any other exception passes through to the
    // caller.
    try {
        return gdi::Dib::Create(width, height, display.bitsPerPixel);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
