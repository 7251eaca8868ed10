/*
 * Converts between UTF-8, UTF-16 and the little-endian bytes of stored UTF-16 strings, and
 * compares text without regard to ASCII case. Conversion never fails: it goes one code point at a
 * time, and what is malformed becomes U+FFFD. IsUtf8() builds on that by converting there and back
 * and looking for a difference.
 */
#include "platform/device/TextEncoding.h"

namespace device {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is no surrogate; the callers see to that. For example,
// 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The 20 bits left are split in two: 0x1F600 becomes 0xF600, then D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate counts only with a low one right after it, and the two are consumed
        // together. Any other surrogate is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte's top bits give the sequence's length; 0 marks a continuation byte or a
        // value that cannot start one.
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        char32_t c = kReplacement;
        if (length == 1) {
            c = lead;
        } else if (length > 1 && i + length <= text.size()) {
            // Keeps the lead's payload bits: the mask is 0x1F for two bytes, 0x0F for three and
            // 0x07 for four.
            char32_t value = lead & (0x7F >> length);
            bool valid = true;
            for (size_t k = 1; k < length; ++k) {
                const auto next = static_cast<uint8_t>(text[i + k]);
                valid = valid && (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            // The smallest value each length may carry, indexed by length. It rejects overlong
            // forms: C0 AF would decode to 0x2F, which is below 0x80.
            static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && value >= kSmallest[length] && value <= 0x10FFFF &&
                !(value >= 0xD800 && value <= 0xDFFF)) {
                c = value;
            } else {
                // Only the lead byte is given up, so what follows is read afresh: C3 41 gives
                // U+FFFD and then "A".
                length = 1;
            }
        } else {
            length = 1;
        }
        AppendUtf16(out, c);
        i += length;
    }
    return out;
}

// A genuine U+FFFD in the input survives the round trip and counts as valid.
bool IsUtf8(std::string_view text)
{
    // Malformed input comes back with replacement characters in its place.
    return ToUtf8(ToUtf16(text)) == text;
}

std::vector<uint8_t> TerminatedUtf16Bytes(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::u16string StringFromUtf16Bytes(std::span<const uint8_t> bytes)
{
    std::u16string text;
    // An odd last byte is ignored, and the text ends at the first zero unit or at the end of the
    // bytes, so a terminator is optional.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0) {
            break;
        }
        text += c;
    }
    return text;
}

namespace {

// Letters outside A to Z stay as they are, so accented letters that differ in case remain
// different.
char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

std::u16string FoldCase(std::u16string_view text)
{
    std::u16string folded(text);
    for (char16_t& c : folded)
        c = AsciiLower(c);
    return folded;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

bool EndsWithIgnoringCase(std::u16string_view text, std::u16string_view ending)
{
    // The size is checked first, since the subtraction would wrap around for a text shorter than
    // the ending. An empty ending matches every text.
    return text.size() >= ending.size() &&
           SameIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

} // namespace device
