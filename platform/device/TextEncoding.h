#pragma once
// Text on the device is UTF-16; the host's files, program arguments and databases use UTF-8.
// These conversions never fail: malformed input becomes U+FFFD, so outside text cannot break them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);
// Outside text that is well-formed UTF-8 (a program argument, a file name), so ToUtf16 keeps it whole.
bool IsUtf8(std::string_view text);

// UTF-16 little-endian bytes of the text followed by its terminator, as the device stores strings.
std::vector<uint8_t> TerminatedUtf16Bytes(std::u16string_view text);

// The string held in UTF-16 little-endian bytes: it ends at the byte count (a trailing odd byte is
// dropped) or at the first terminator, whichever comes first; nothing beyond the bytes is read.
std::u16string StringFromUtf16Bytes(std::span<const uint8_t> bytes);

// Names compare as the device's file system compares them: ASCII letters without regard to case.
std::u16string FoldCase(std::u16string_view text);
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b);
bool EndsWithIgnoringCase(std::u16string_view text, std::u16string_view ending);

} // namespace device
