// The byte layout of a note record: the 18-byte note header, the element tags, and the fixed heads
// of text labels and bitmaps. Reader and writer share these; the layout is fixed.
#pragma once

#include "Shared/ByteOrder.h"

#include <array>
#include <cstdint>
#include <span>

// Element tags as stored, plus the search keys that are not tags (NoteHeader, AnyElement).
enum class NoteElementTag : uint8_t {
    NoteTitle = 6,
    BodyText = 8,
    Retired = 9,
    TextLabel = 10,
    NoteBitmap = 16,
    Voice = 18,
    Thumbnail = 24,
    OldTag2Key = 26, // the key that finds elements stored with tag 2
    NoteHeader = 27,
    AnyElement = 28,
};

namespace NoteFormat {

constexpr size_t kHeaderSize = 18;
constexpr size_t kAlarmTimeOffset = 0;
constexpr size_t kAlarmRepeatOffset = 4;
constexpr size_t kColourOffset = 6;
constexpr size_t kReserved8Offset = 8;
constexpr size_t kUnlockedOffset = 10;
constexpr size_t kReserved12Offset = 12;
constexpr size_t kSnoozeTimeOffset = 14;
constexpr uint16_t kReserved12Default = 150;

// Texts: u16 byte length L = 2 * (characters + 1), read as signed by the walk.
constexpr size_t kMaxTextChars = 16382;
// Labels: the whole body T = 14 + 2 * (n + 1) must still be a valid retired length (T - 2 <= 32767).
constexpr size_t kMaxLabelChars = 16376;

constexpr size_t kTextLabelHeaderSize = 14;
constexpr size_t kBitmapHeaderSize = 18;

} // namespace NoteFormat

// The fixed head of a text label element; coordinates in pixels of the note drawing.
struct TextLabelHeader {
    uint16_t total = 0; // whole body length
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t reserved = 0;
    uint16_t count = 0; // characters before the zero character

    static TextLabelHeader Load(const uint8_t* p)
    {
        return {LoadU16(p),     LoadU16(p + 2),  LoadU16(p + 4), LoadU16(p + 6),
                LoadU16(p + 8), LoadU16(p + 10), LoadU16(p + 12)};
    }
    std::array<uint8_t, NoteFormat::kTextLabelHeaderSize> Bytes() const
    {
        std::array<uint8_t, NoteFormat::kTextLabelHeaderSize> b{};
        StoreU16(b.data(), total);
        StoreU16(b.data() + 2, x);
        StoreU16(b.data() + 4, y);
        StoreU16(b.data() + 6, width);
        StoreU16(b.data() + 8, height);
        StoreU16(b.data() + 10, reserved);
        StoreU16(b.data() + 12, count);
        return b;
    }
};

// The fixed head of a note bitmap or thumbnail element.
struct BitmapHeader {
    uint32_t storedLength = 0; // bytes after the header
    uint16_t height = 0;
    uint16_t width = 0;
    uint32_t bytesPerRow = 0;
    uint16_t bitsPerPixel = 0;
    uint8_t runLength = 0; // 1: the stored bytes are run-length coded
    uint8_t reserved = 0;
    uint16_t mode = 0; // 3: always stored uncoded

    static BitmapHeader Load(const uint8_t* p)
    {
        return {LoadU32(p),      LoadU16(p + 4), LoadU16(p + 6), LoadU32(p + 8),
                LoadU16(p + 12), p[14],          p[15],          LoadU16(p + 16)};
    }
    std::array<uint8_t, NoteFormat::kBitmapHeaderSize> Bytes() const
    {
        std::array<uint8_t, NoteFormat::kBitmapHeaderSize> b{};
        StoreU32(b.data(), storedLength);
        StoreU16(b.data() + 4, height);
        StoreU16(b.data() + 6, width);
        StoreU32(b.data() + 8, bytesPerRow);
        StoreU16(b.data() + 12, bitsPerPixel);
        b[14] = runLength;
        b[15] = reserved;
        StoreU16(b.data() + 16, mode);
        return b;
    }
};
