/*
 * Converts class ids between the 16-byte Guid and the braced text of the registry. Writing gives
 * upper-case digits; reading takes either case but insists on the exact layout, so a parsed id
 * written again yields the same text in upper case.
 */
#include "platform/device/Com.h"

#include <cstdio>

namespace device {
namespace {

// Callers pass at most 8 digits, which just fill the 32 bits; more would push the first ones out.
std::optional<uint32_t> HexDigits(std::u16string_view text)
{
    uint32_t value = 0;
    for (char16_t c : text) {
        int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                    : c >= u'A' && c <= u'F' ? c - u'A' + 10
                    : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                             : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace

std::u16string GuidString(const Guid& guid)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid.data1, guid.data2, guid.data3, guid.data4[0], guid.data4[1], guid.data4[2],
                  guid.data4[3], guid.data4[4], guid.data4[5], guid.data4[6], guid.data4[7]);
    // Two braces, four dashes and 32 digits make 38 characters; the terminator is left behind.
    return std::u16string(text, text + 38);
}

std::optional<Guid> ParseGuid(std::u16string_view text)
{
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' ||
        text[14] != u'-' || text[19] != u'-' || text[24] != u'-') {
        return std::nullopt;
    }
    const auto d1 = HexDigits(text.substr(1, 8));
    const auto d2 = HexDigits(text.substr(10, 4));
    const auto d3 = HexDigits(text.substr(15, 4));
    if (!d1 || !d2 || !d3)
        return std::nullopt;
    Guid guid{*d1, static_cast<uint16_t>(*d2), static_cast<uint16_t>(*d3), {}};
    for (size_t i = 0; i < 8; ++i) {
        // Bytes 0 and 1 stand at 20 and 22; the dash at 24 is stepped over, so bytes 2 to 7 stand
        // at 25 to 35.
        const size_t at = i < 2 ? 20 + 2 * i : 25 + 2 * (i - 2);
        const auto byte = HexDigits(text.substr(at, 2));
        if (!byte)
            return std::nullopt;
        guid.data4[i] = static_cast<uint8_t>(*byte);
    }
    return guid;
}

} // namespace device
