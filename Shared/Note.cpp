/*
 * Works on a note's raw buffer: ElementAt measures one element, FindElement steps from one to the
 * next, and the append, resize, delete and retire methods act on the positions found. Header
 * fields are read and changed through a copy of the whole header. FindElement and the methods that
 * append, resize, delete or retire open no access of their own, so the caller must hold one.
 * Positions go stale once the buffer changes size, so removal searches afresh after each delete.
 */
#include "Shared/Note.h"

#include "Shared/RecordStore.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace NoteFormat;

namespace {

// Tags whose elements a replacement may retire.
bool IsRetirable(uint8_t tag)
{
    switch (tag) {
    case 5:
    case 6:
    case 8:
    case 9:
    case 11:
    case 12:
    case 14:
    case 15:
    case 19:
    case 22:
    case 23:
        return true;
    default:
        return false;
    }
}

// `body` and `size` leave out the tag byte, so the next element's tag is at `body + size`.
struct Step {
    uint8_t tag = 0;
    size_t body = 0;
    size_t size = 0;
};

// One step of the element walk at `pos`; none when the element is damaged (a length that runs past
// the buffer end or backwards), which ends every walk there.
std::optional<Step> ElementAt(std::span<const uint8_t> buf, size_t pos)
{
    if (pos >= buf.size())
        return std::nullopt;
    Step step;
    step.tag = buf[pos];
    step.body = pos + 1;
    // Cannot wrap: `pos` is inside the buffer, so `body` is at most its size.
    const size_t left = buf.size() - step.body;
    const uint8_t* p = buf.data() + step.body;
    uint64_t size = 0;
    // Guards the reads of the length fields below, which come before the element's whole size is
    // known.
    auto need = [&](size_t n) { return left >= n; };
    switch (step.tag) {
    case 0:
        size = 8;
        break;
    case 1: {
        // Six bytes, then 16-bit characters up to a zero one; stored n characters count n bytes.
        if (!need(6))
            return std::nullopt;
        size_t n = 0;
        for (size_t i = 6;; i += 2, ++n) {
            // The loop has no other limit, so this is what stops a text without its zero character
            // at the buffer's end.
            if (i + 2 > left)
                return std::nullopt;
            if (LoadU16(p + i) == 0)
                break;
        }
        size = 6 + n + 1;
        break;
    }
    case 2:
        if (!need(8))
            return std::nullopt;
        size = 8 + static_cast<uint64_t>(LoadU16(p + 6));
        break;
    case 3:
    case 4:
        size = 4;
        break;
    case static_cast<uint8_t>(NoteElementTag::TextLabel):
        if (!need(2))
            return std::nullopt;
        // This length counts from the start of the body and includes itself: a stored 20 means 20
        // bytes, where the default case below would make it 22.
        size = LoadU16(p);
        break;
    case static_cast<uint8_t>(NoteElementTag::NoteBitmap):
    case static_cast<uint8_t>(NoteElementTag::Thumbnail):
        if (!need(kBitmapHeaderSize))
            return std::nullopt;
        // Added in 64 bits, so a stored length near the u32 limit cannot wrap to a small size and
        // pass the check against `left`.
        size = kBitmapHeaderSize + static_cast<uint64_t>(LoadU32(p));
        break;
    case static_cast<uint8_t>(NoteElementTag::Voice):
        if (!need(4))
            return std::nullopt;
        size = 4 + static_cast<uint64_t>(LoadU32(p));
        break;
    default: {
        // Titles, texts, retired elements and every unknown tag: a signed 16-bit length.
        if (!need(2))
            return std::nullopt;
        const auto length = static_cast<int16_t>(LoadU16(p));
        // Lengths from 0x8000 up read as negative and end the walk, so such an element holds at
        // most 32767 bytes behind its length.
        if (length < 0)
            return std::nullopt;
        size = 2 + static_cast<uint64_t>(length);
        break;
    }
    }
    // Callers index the buffer with the result unchecked; this test is what keeps every element
    // given back inside it.
    if (size > left)
        return std::nullopt;
    step.size = static_cast<size_t>(size);
    return step;
}

bool Matches(NoteElementTag key, uint8_t tag)
{
    const auto k = static_cast<uint8_t>(key);
    if (key == NoteElementTag::AnyElement)
        return true;
    // A stored tag 2 answers only to OldTag2Key or AnyElement, so a key whose own value is 2 does
    // not find it.
    if (tag == 2)
        return key == NoteElementTag::OldTag2Key;
    return tag == k;
}

} // namespace

Note::~Note()
{
    if (m_changed)
        SaveRecord();
}

StoreFileSystem& Note::Files()
{
    // A note that belongs to no store works on the real file system.
    return m_store ? m_store->Files() : PosixFileSystem();
}

// ---- Element primitives ------------------------------------------------------------------------

std::optional<ElementRef> Note::FindElement(NoteElementTag key, int32_t* position) const
{
    std::span<const uint8_t> buf = m_buffer;
    size_t pos = 0;
    if (position && *position >= 1) {
        pos = static_cast<size_t>(*position);
    } else {
        // The header is only found when the walk starts from the beginning. In a buffer too short
        // to hold it, the walk below starts behind the end and finds nothing.
        if (key == NoteElementTag::NoteHeader && buf.size() >= kHeaderSize) {
            if (position)
                *position = static_cast<int32_t>(kHeaderSize);
            return ElementRef{0, kHeaderSize};
        }
        pos = kHeaderSize;
    }
    std::optional<ElementRef> found;
    while (!found && pos < buf.size()) {
        auto step = ElementAt(buf, pos);
        // `pos` stays on the damaged element, so a call that continues from there stops at once.
        if (!step)
            break;
        if (Matches(key, step->tag))
            found = ElementRef{step->body, step->size};
        // Moves past the element even when it matched, which lets the next call look for the one
        // behind it.
        pos = step->body + step->size;
    }
    if (position)
        *position = static_cast<int32_t>(std::min<size_t>(pos, INT32_MAX));
    return found;
}

bool Note::CanGrowBy(size_t bytes) const
{
    // A record's length is a u32 that still needs room for its slack.
    constexpr size_t kMaxRecord = UINT32_MAX - 100;
    // The first comparison keeps the subtraction in the second from wrapping.
    return m_buffer.size() <= kMaxRecord && bytes <= kMaxRecord - m_buffer.size();
}

bool Note::AppendElement(NoteElementTag tag, std::span<const uint8_t> head,
                         std::span<const uint8_t> body)
{
    const size_t extra = 1 + head.size() + body.size();
    if (!CanGrowBy(extra))
        return false;
    const size_t at = m_buffer.size();
    // May move the buffer, so `head` and `body` must not point into it.
    if (!ResizeBuffer(at + extra))
        return false;
    m_buffer[at] = static_cast<uint8_t>(tag);
    std::copy(head.begin(), head.end(), m_buffer.begin() + static_cast<ptrdiff_t>(at + 1));
    std::copy(body.begin(), body.end(),
              m_buffer.begin() + static_cast<ptrdiff_t>(at + 1 + head.size()));
    return true;
}

bool Note::ResizeElement(size_t& body, size_t oldSize, size_t newSize)
{
    // Compared by subtraction, as `body + oldSize` could overflow.
    if (body > m_buffer.size() || oldSize > m_buffer.size() - body)
        return false;
    if (newSize > oldSize && !CanGrowBy(newSize - oldSize))
        return false;
    const size_t tailFrom = body + oldSize;
    const size_t tail = m_buffer.size() - tailFrom;
    if (newSize < oldSize) {
        // Shrinking moves the tail before the cut. With a 40-byte buffer, body 19 and sizes 10 to
        // 6, the 11 bytes from 29 move to 25 and the buffer drops to 36.
        std::memmove(m_buffer.data() + body + newSize, m_buffer.data() + tailFrom, tail);
        return ResizeBuffer(m_buffer.size() - (oldSize - newSize));
    }
    if (!ResizeBuffer(m_buffer.size() + (newSize - oldSize)))
        return false;
    // Growing needs the room first, then the move. From 10 to 14 in the same buffer, the size
    // becomes 44 and the tail goes from 29 to 33. The 4 bytes opened up are for the caller to
    // fill.
    std::memmove(m_buffer.data() + body + newSize, m_buffer.data() + tailFrom, tail);
    return true;
}

bool Note::DeleteElement(size_t& body, size_t size)
{
    // A body at 0 has no tag byte before it. This also refuses the header, which FindElement gives
    // back with body 0.
    if (body == 0 || body > m_buffer.size() || size > m_buffer.size() - body)
        return false;
    m_buffer.erase(m_buffer.begin() + static_cast<ptrdiff_t>(body - 1),
                   m_buffer.begin() + static_cast<ptrdiff_t>(body + size));
    m_changed = true;
    return true;
}

void Note::RetireElements(NoteElementTag tag)
{
    if (!IsRetirable(static_cast<uint8_t>(tag)))
        return;
    int32_t position = 0;
    // Only the tag byte is overwritten and nothing moves, so `position` stays valid and the walk
    // goes on behind the element.
    while (auto found = FindElement(tag, &position))
        m_buffer[found->body - 1] = static_cast<uint8_t>(NoteElementTag::Retired);
}

bool Note::RemoveAllElements(NoteElementTag tag)
{
    AccessScope access(*this, true);
    while (auto found = FindElement(tag)) {
        // Stopping on a refused delete matters: the next search would find the same element again,
        // without end.
        if (!DeleteElement(found->body, found->size))
            return false;
    }
    return true;
}

bool Note::RemoveFirstElement(NoteElementTag tag)
{
    AccessScope access(*this, true);
    auto found = FindElement(tag);
    // Having nothing to remove counts as success.
    return !found || DeleteElement(found->body, found->size);
}

// ---- Header ------------------------------------------------------------------------------------

bool Note::GetHeader(Header& destination)
{
    AccessScope access(*this, false);
    if (m_buffer.size() < kHeaderSize)
        return false;
    std::copy_n(m_buffer.begin(), kHeaderSize, destination.begin());
    return true;
}

bool Note::SetHeader(const Header& source)
{
    AccessScope access(*this, true);
    if (m_buffer.size() < kHeaderSize)
        return false;
    std::copy(source.begin(), source.end(), m_buffer.begin());
    return true;
}

template <typename Field>
Field Note::GetHeaderField(size_t offset)
{
    Header header{};
    // An unreadable header gives 0, which callers cannot tell from a stored 0.
    if (!GetHeader(header))
        return 0;
    // Anything but a 2-byte Field is read as a u32, so only 16-bit and 32-bit types fit here.
    if constexpr (sizeof(Field) == 2)
        return LoadU16(header.data() + offset);
    else
        return LoadU32(header.data() + offset);
}

template <typename Field>
bool Note::SetHeaderField(size_t offset, Field value)
{
    // Reads the whole header, patches one field and writes it all back, so the other fields keep
    // their values.
    Header header{};
    if (!GetHeader(header))
        return true;
    if constexpr (sizeof(Field) == 2)
        StoreU16(header.data() + offset, value);
    else
        StoreU32(header.data() + offset, value);
    SetHeader(header);
    return true;
}

uint32_t Note::GetAlarmTime()
{
    return GetHeaderField<uint32_t>(kAlarmTimeOffset);
}
bool Note::SetAlarmTime(uint32_t time)
{
    // The argument's type sets the stored width: uint32_t writes four bytes here, uint16_t two in
    // the setters below. Changing a parameter's type would change the layout.
    return SetHeaderField(kAlarmTimeOffset, time);
}
uint16_t Note::GetAlarmRepeat()
{
    return GetHeaderField<uint16_t>(kAlarmRepeatOffset);
}
bool Note::SetAlarmRepeat(uint16_t repeat)
{
    return SetHeaderField(kAlarmRepeatOffset, repeat);
}
uint16_t Note::GetColour()
{
    return GetHeaderField<uint16_t>(kColourOffset);
}
bool Note::SetColour(uint16_t colour)
{
    return SetHeaderField(kColourOffset, colour);
}
uint32_t Note::GetSnoozeTime()
{
    return GetHeaderField<uint32_t>(kSnoozeTimeOffset);
}
bool Note::SetSnoozeTime(uint32_t time)
{
    return SetHeaderField(kSnoozeTimeOffset, time);
}
bool Note::SetUnlocked(uint16_t unlocked)
{
    return SetHeaderField(kUnlockedOffset, unlocked);
}

// A stored 0x0100 reads as 0, and 0x00FF as -1.
int8_t Note::IsUnlocked()
{
    // Only the low byte counts.
    return static_cast<int8_t>(GetHeaderField<uint16_t>(kUnlockedOffset) & 0xFF);
}

uint32_t Note::GetDueTime()
{
    Header header{};
    if (!GetHeader(header))
        return 0;
    const uint32_t alarm = LoadU32(header.data() + kAlarmTimeOffset);
    const uint32_t snooze = LoadU32(header.data() + kSnoozeTimeOffset);
    // Without an alarm nothing is due, even if a snooze time is set.
    if (alarm == 0)
        return 0;
    // With an alarm at 500, a snooze at 300 gives 300, while a snooze at 700 or 0 gives 500.
    return snooze != 0 && snooze < alarm ? snooze : alarm;
}

// Writes straight into the buffer without opening an access; EnsureHeader calls it inside its own.
void Note::SetHeaderDefaults()
{
    if (m_buffer.size() < kHeaderSize)
        return;
    uint8_t* h = m_buffer.data();
    StoreU32(h + kAlarmTimeOffset, 0);
    StoreU16(h + kAlarmRepeatOffset, 0);
    StoreU16(h + kColourOffset, 0);
    StoreU16(h + kUnlockedOffset, 1);
    StoreU16(h + kReserved12Offset, kReserved12Default);
    StoreU32(h + kSnoozeTimeOffset, 0);
    m_changed = true;
}

void Note::EnsureHeader()
{
    AccessScope access(*this, true);
    // Only an empty buffer gets a header. A short one that is not empty is left alone, since its
    // bytes may be a damaged note's.
    if (m_buffer.empty() && ResizeBuffer(kHeaderSize))
        SetHeaderDefaults();
}
