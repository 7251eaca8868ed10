// Titles, body texts, text labels, the voice recording, and clearing a note.
#include "Shared/Note.h"

#include "Shared/RecordStore.h"

#include <algorithm>
#include <new>

using namespace NoteFormat;

namespace {

// Keeps SetNoteString to the two tags whose body is a u16 byte length followed by the text.
bool IsTextTag(NoteElementTag tag)
{
    return tag == NoteElementTag::NoteTitle || tag == NoteElementTag::BodyText;
}

// Up to the first zero character: stored texts are bounded by their element, never by a terminator.
std::u16string TextFrom(const uint8_t* p, size_t bytes)
{
    std::u16string text;
    // An odd last byte is ignored: five bytes give at most two characters.
    for (size_t i = 0; i + 2 <= bytes; i += 2) {
        const char16_t c = static_cast<char16_t>(LoadU16(p + i));
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

std::u16string_view UpToZero(std::u16string_view text)
{
    // Without a zero character find returns npos, and substr then keeps the whole text.
    return text.substr(0, text.find(u'\0'));
}

std::vector<uint8_t> TextBytes(std::u16string_view text)
{
    // The extra zero-filled pair is the terminator, so "t" takes 4 bytes and an empty text 2.
    std::vector<uint8_t> bytes(2 * (text.size() + 1), 0);
    for (size_t i = 0; i < text.size(); ++i)
        StoreU16(bytes.data() + 2 * i, static_cast<uint16_t>(text[i]));
    return bytes;
}

} // namespace

// An absent element gives nullopt, while a stored empty text gives an empty string. Running out of
// memory also gives nullopt.
std::optional<std::u16string> Note::GetNoteString(NoteElementTag tag)
{
    AccessScope access(*this, false);
    auto found = FindElement(tag);
    if (!found)
        return std::nullopt;
    const uint8_t* body = m_buffer.data() + found->body;
    // Only titles and texts begin with their length; for any other key the element bounds it.
    if (found->size < 2)
        return std::u16string();
    try {
        // The stored length is not relied on alone: a length of 0xFFFF in a 10-byte body still
        // reads just the 8 bytes after it.
        return TextFrom(body + 2, std::min<size_t>(LoadU16(body), found->size - 2));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Replaces the text under a tag, or retires it when given nullopt. The nullopt case returns false
// as well, so false does not mean that the note is unchanged.
bool Note::SetNoteString(NoteElementTag tag, std::optional<std::u16string_view> text)
{
    if (!IsTextTag(tag))
        return false;
    // Measured after the cut at the first zero. 16382 characters take 32766 bytes; one more would
    // take 32768, which the walk reads as a negative length.
    if (text && UpToZero(*text).size() > kMaxTextChars)
        return false;
    AccessScope access(*this, true);
    if (!text) {
        RetireElements(tag);
        return false;
    }
    // Append before retiring, so that a failed append leaves the old text live.
    std::vector<size_t> live;
    int32_t position = 0;
    // Keeps the offset of each live tag byte, which sits just before the body. Offsets, unlike
    // pointers, stay usable if the append moves the buffer.
    while (auto found = FindElement(tag, &position))
        live.push_back(found->body - 1);
    std::vector<uint8_t> body;
    try {
        body = TextBytes(UpToZero(*text));
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8_t head[2];
    StoreU16(head, static_cast<uint16_t>(body.size()));
    if (!AppendElement(tag, head, body))
        return false;
    // Changing the tag is enough, since a retired element has the same length-then-bytes layout as
    // a text. The new element is not in the list and stays live.
    for (size_t at : live)
        m_buffer[at] = static_cast<uint8_t>(NoteElementTag::Retired);
    return true;
}

// Returns the live labels in stored order. Running out of memory leaves here as an exception,
// which FindTextLabel catches.
std::vector<TextLabel> Note::TextLabels()
{
    AccessScope access(*this, false);
    std::vector<TextLabel> labels;
    int32_t position = 0;
    while (auto found = FindElement(NoteElementTag::TextLabel, &position)) {
        // A label shorter than its own header is damage: skip it.
        if (found->size < kTextLabelHeaderSize)
            continue;
        const uint8_t* body = m_buffer.data() + found->body;
        labels.push_back(
            {TextLabelHeader::Load(body),
             TextFrom(body + kTextLabelHeaderSize, found->size - kTextLabelHeaderSize)});
    }
    return labels;
}

std::optional<TextLabel> Note::FindTextLabel(uint16_t x, uint16_t y)
{
    try {
        for (auto& label : TextLabels()) {
            const TextLabelHeader& h = label.header;
            // The right and bottom edges are outside: x 10 with width 30 covers 10 to 39. The sums
            // are computed as int, so a box near 65535 does not wrap round.
            if (x >= h.x && x < h.x + h.width && y >= h.y && y < h.y + h.height)
                return std::move(label);
        }
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

// The caller supplies the box; total and count are filled in here, and stay filled in even if the
// append fails. A text that is too long is refused before the header is touched.
bool Note::AddTextLabel(TextLabelHeader& header, std::u16string_view text)
{
    text = UpToZero(text);
    if (text.size() > kMaxLabelChars)
        return false;
    AccessScope access(*this, true);
    // Three characters give 14 + 2 * 4 = 22. At the limit of 16376 characters the total is 32768,
    // which still fits the field.
    header.total = static_cast<uint16_t>(kTextLabelHeaderSize + 2 * (text.size() + 1));
    header.count = static_cast<uint16_t>(text.size());
    try {
        auto head = header.Bytes();
        return AppendElement(NoteElementTag::TextLabel, head, TextBytes(text));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Matches on the corner alone, so of several labels sharing it the first stored is retired.
void Note::RetireTextLabel(const TextLabelHeader& key)
{
    RetireFirstTextLabel([&](const TextLabelHeader& h, const uint8_t*, size_t) {
        return h.x == key.x && h.y == key.y;
    });
}

// Compares box and text too, so a label obtained from FindTextLabel is not confused with another
// at the same corner.
void Note::RetireTextLabel(const TextLabel& label)
{
    const TextLabelHeader& key = label.header;
    RetireFirstTextLabel([&](const TextLabelHeader& h, const uint8_t* body, size_t size) {
        return h.x == key.x && h.y == key.y && h.width == key.width && h.height == key.height &&
               TextFrom(body + kTextLabelHeaderSize, size - kTextLabelHeaderSize) == label.text;
    });
}

void Note::RetireFirstTextLabel(
    const std::function<bool(const TextLabelHeader&, const uint8_t* body, size_t size)>& matches)
{
    AccessScope access(*this, true);
    int32_t position = 0;
    while (auto found = FindElement(NoteElementTag::TextLabel, &position)) {
        // The matchers subtract the header size from the element size, which would wrap for a
        // shorter element.
        if (found->size < kTextLabelHeaderSize)
            continue;
        uint8_t* body = m_buffer.data() + found->body;
        const TextLabelHeader h = TextLabelHeader::Load(body);
        if (matches(h, body, found->size)) {
            // As a retired element (u16 length, then that many bytes) it spans the same bytes;
            // a stored label too long for that stays live rather than end every walk there.
            if (h.total - 2 > INT16_MAX)
                return;
            body[-1] = static_cast<uint8_t>(NoteElementTag::Retired);
            // A total of 22 becomes length 20: the two length bytes plus 20 cover the same 22
            // bytes, so the next element is still found.
            StoreU16(body, static_cast<uint16_t>(h.total - 2));
            return;
        }
    }
}

bool Note::HasVoice()
{
    AccessScope access(*this, false);
    return FindElement(NoteElementTag::Voice).has_value();
}

// Any file already at the path is removed first, so a note without a recording succeeds and leaves
// no file there.
bool Note::ExportVoice(const std::string& path)
{
    StoreFileSystem& files = Files();
    if (files.RemoveFile(path) == RemoveResult::Failed)
        return false;
    AccessScope access(*this, false);
    auto found = FindElement(NoteElementTag::Voice);
    if (!found)
        return true;
    auto file = files.CreateForWriting(path);
    if (!file)
        return false;
    // The element's size includes its u32 length, which is not part of the exported file.
    std::span<const uint8_t> recording(m_buffer.data() + found->body + 4, found->size - 4);
    const bool ok = file->WriteAt(0, recording) && file->Truncate(recording.size());
    // Closes the file before a failed export is removed, so no partial recording stays behind.
    file.reset();
    if (!ok)
        files.RemoveFile(path);
    return ok;
}

// The file is read completely before the note is touched, so a failed read keeps the old
// recording.
bool Note::ImportVoice(const std::string& path)
{
    auto opening = Files().OpenForReading(path);
    if (!opening.file) {
        // Only a missing file means "no recording"; one that exists but will not open keeps it.
        if (!opening.missing)
            return false;
        AccessScope access(*this, true);
        auto found = FindElement(NoteElementTag::Voice);
        return !found || DeleteElement(found->body, found->size);
    }
    auto size = opening.file->Size();
    // The element's length is a u32: a larger file cannot be kept whole.
    if (!size || *size == 0 || *size > UINT32_MAX)
        return false;
    std::vector<uint8_t> element;
    try {
        element.resize(4 + static_cast<size_t>(*size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto got = opening.file->ReadAt(0, std::span(element).subspan(4));
    // A short read is refused too, for instance when the file shrank after its size was taken.
    if (!got || *got != *size)
        return false;
    StoreU32(element.data(), static_cast<uint32_t>(*size));

    AccessScope access(*this, true);
    if (auto found = FindElement(NoteElementTag::Voice)) {
        size_t body = found->body;
        if (!ResizeElement(body, found->size, element.size()))
            return false;
        // The buffer's start is fetched after the resize, which may have moved the buffer.
        std::copy(element.begin(), element.end(), m_buffer.begin() + static_cast<ptrdiff_t>(body));
        return true;
    }
    return AppendElement(NoteElementTag::Voice, std::span(element).first(4),
                         std::span(element).subspan(4));
}

void Note::ClearNote()
{
    // Emptying the buffer first discards the old header as well, so alarm and colour go back to
    // their defaults along with the elements.
    ResizeBuffer(0);
    EnsureHeader();
}
