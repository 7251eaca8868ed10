// The note's drawing and its thumbnail: stored rows, coded or as they are.
#include "Shared/Note.h"

#include "Shared/RunLengthCodec.h"

#include <algorithm>
#include <new>

using namespace NoteFormat;

namespace {
// Pixels written with this mode are stored as they are; with any other mode run-length coding is
// tried first.
constexpr uint16_t kModeUncoded = 3;
} // namespace

std::optional<BitmapHeader> Note::FindBitmapHeader(NoteElementTag tag)
{
    AccessScope access(*this, false);
    auto found = FindElement(tag);
    if (!found)
        return std::nullopt;
    // The walk accepts a bitmap or thumbnail element only if a full header fits, so Load has
    // enough bytes. The result does not point into the note's elements.
    return BitmapHeader::Load(m_buffer.data() + found->body);
}

bool Note::GetBitmapHeader(BitmapHeader& destination)
{
    auto header = FindBitmapHeader(NoteElementTag::NoteBitmap);
    // On a note without a drawing the caller's header is left as it was.
    if (header)
        destination = *header;
    return header.has_value();
}

bool Note::GetThumbnailHeader(BitmapHeader& destination)
{
    auto header = FindBitmapHeader(NoteElementTag::Thumbnail);
    if (header)
        destination = *header;
    return header.has_value();
}

uint16_t Note::GetBitmapHeight()
{
    auto h = FindBitmapHeader(NoteElementTag::NoteBitmap);
    // 0 stands for a missing drawing as well as for a stored height of 0.
    return h ? h->height : 0;
}

uint16_t Note::GetBitmapWidth()
{
    auto h = FindBitmapHeader(NoteElementTag::NoteBitmap);
    return h ? h->width : 0;
}

uint16_t Note::GetThumbnailHeight()
{
    auto h = FindBitmapHeader(NoteElementTag::Thumbnail);
    return h ? h->height : 0;
}

uint16_t Note::GetThumbnailWidth()
{
    auto h = FindBitmapHeader(NoteElementTag::Thumbnail);
    return h ? h->width : 0;
}

bool Note::GetBitmapMode(uint32_t& mode)
{
    auto h = FindBitmapHeader(NoteElementTag::NoteBitmap);
    // A missing drawing also sets 0, so only the return value tells it from a stored mode 0.
    mode = h ? h->mode : 0;
    return h.has_value();
}

bool Note::HasThumbnail()
{
    return FindBitmapHeader(NoteElementTag::Thumbnail).has_value();
}

bool Note::ReadPixels(NoteElementTag tag, BitmapHeader& header, std::span<uint8_t> pixels,
                      uint16_t height, uint16_t width, uint32_t bytesPerRow)
{
    AccessScope access(*this, false);
    auto found = FindElement(tag);
    if (!found)
        return false;
    const uint8_t* body = m_buffer.data() + found->body;
    // Filled in before the checks, so a caller that asked with the wrong dimensions gets false
    // together with the stored ones.
    header = BitmapHeader::Load(body);
    // Multiplied in 64 bits, as a 16-bit height times a 32-bit row length can exceed 32 bits.
    const uint64_t raw = static_cast<uint64_t>(height) * bytesPerRow;
    if (header.height != height || header.width != width || header.bytesPerRow != bytesPerRow ||
        pixels.size() < raw)
        return false;
    // Bounded by the element's size, not by the length in the stored header, which could be
    // damaged. The walk has made sure that the size covers the header, so the subtraction cannot
    // wrap.
    std::span<const uint8_t> stored(body + kBitmapHeaderSize, found->size - kBitmapHeaderSize);
    // For 10 rows of 4 bytes only the first 40 bytes of `pixels` are touched, however large it is.
    auto destination = pixels.first(static_cast<size_t>(raw));
    // Uncoded rows that are shorter than expected fill only the start; the rest of the caller's
    // pixels keep their old values.
    if (header.runLength)
        DecodeRle(destination, stored, header.bitsPerPixel);
    else
        std::copy_n(stored.begin(), std::min(stored.size(), destination.size()),
                    destination.begin());
    return true;
}

bool Note::ReadBitmap(BitmapHeader& header, std::span<uint8_t> pixels, uint16_t height,
                      uint16_t width, uint32_t bytesPerRow, uint16_t /*bitsPerPixel*/,
                      uint32_t& mode)
{
    // The stored depth decides how the bytes are expanded, not the caller's.
    mode = 0;
    // On failure `mode` keeps the 0 set above, though `header` may already hold the stored values.
    if (!ReadPixels(NoteElementTag::NoteBitmap, header, pixels, height, width, bytesPerRow))
        return false;
    mode = header.mode;
    return true;
}

bool Note::ReadThumbnail(BitmapHeader& header, std::span<uint8_t> pixels, uint16_t height,
                         uint16_t width, uint32_t bytesPerRow)
{
    return ReadPixels(NoteElementTag::Thumbnail, header, pixels, height, width, bytesPerRow);
}

bool Note::WritePixels(NoteElementTag tag, BitmapHeader& header, std::span<const uint8_t> pixels,
                       uint16_t height, uint16_t width, uint32_t bytesPerRow, uint16_t bitsPerPixel,
                       uint16_t mode)
{
    const uint64_t raw = static_cast<uint64_t>(height) * bytesPerRow;
    // Keeps header plus rows within 32 bits, so the stored length below is never cut short by its
    // cast.
    if (pixels.size() < raw || raw > UINT32_MAX - kBitmapHeaderSize)
        return false;
    AccessScope access(*this, true);
    // The caller gets this header back; its stored length and coding flag are filled in further
    // down, once they are known.
    header = BitmapHeader{0, height, width, bytesPerRow, bitsPerPixel, 0, 0, mode};

    // Declared out here because `stored` may come to point into it and is read until the end of
    // the method.
    std::vector<uint8_t> coded;
    std::span<const uint8_t> stored = pixels.first(static_cast<size_t>(raw));
    if (mode != kModeUncoded) {
        try {
            coded.resize(RunLength::kOutputStep);
        } catch (const std::bad_alloc&) {
            return false;
        }
        const size_t codedLength = EncodeRle(coded, stored, height, bytesPerRow, bitsPerPixel);
        // When EncodeRle gives 0, `stored` still refers to the raw rows and `runLength` stays 0,
        // so ReadPixels copies them instead of decoding.
        if (codedLength > 0) {
            header.runLength = 1;
            stored = std::span<const uint8_t>(coded).first(codedLength);
        }
    }
    header.storedLength = static_cast<uint32_t>(stored.size());
    // Must follow the changes to `runLength` and `storedLength`, as these bytes are what goes into
    // the note.
    const auto head = header.Bytes();
    const size_t bodySize = kBitmapHeaderSize + stored.size();

    // An existing picture is replaced where it stands, so the elements keep their order; only the
    // first one with this tag is used.
    if (auto found = FindElement(tag)) {
        size_t body = found->body;
        // Elements behind the picture are moved only when its size changes. The offset `body` is
        // used afterwards, not a pointer, because resizing may move the buffer.
        if (found->size != bodySize && !ResizeElement(body, found->size, bodySize))
            return false;
        std::copy(head.begin(), head.end(), m_buffer.begin() + static_cast<ptrdiff_t>(body));
        std::copy(stored.begin(), stored.end(),
                  m_buffer.begin() + static_cast<ptrdiff_t>(body + kBitmapHeaderSize));
        return true;
    }
    return AppendElement(tag, head, stored);
}

bool Note::WriteBitmap(BitmapHeader& header, std::span<const uint8_t> pixels, uint16_t height,
                       uint16_t width, uint32_t bytesPerRow, uint16_t bitsPerPixel, uint16_t mode)
{
    return WritePixels(NoteElementTag::NoteBitmap, header, pixels, height, width, bytesPerRow,
                       bitsPerPixel, mode);
}

bool Note::WriteThumbnail(BitmapHeader& header, std::span<const uint8_t> pixels, uint16_t height,
                          uint16_t width, uint32_t bytesPerRow, uint16_t bitsPerPixel,
                          uint16_t mode)
{
    return WritePixels(NoteElementTag::Thumbnail, header, pixels, height, width, bytesPerRow,
                       bitsPerPixel, mode);
}
