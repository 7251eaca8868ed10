#include "platform/device/TextEncoding.h"

#include <gtest/gtest.h>

namespace device {
namespace {

TEST(TextEncodingTest, ConvertsBothWaysAndReplacesMalformedInput)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } const cases[] = {
        {"Jexto", u"Jexto"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x93\x9D", u"\U0001F4DD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
    }
    // The literal is split because a hex escape takes every hex digit that follows, so "\xFFb"
    // would be read as one escape.
    EXPECT_EQ(ToUtf16("a\xFF"
                      "b"),
              u"a\uFFFDb");
    // These bytes would decode to 0x2F, below the two-byte minimum of 0x80; the lead and the stray
    // 0xAF are then replaced separately.
    EXPECT_EQ(ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD") << "an overlong form is refused";
    EXPECT_EQ(ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD") << "a cut-off sequence";
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx") << "a lone surrogate";
}

TEST(TextEncodingTest, DeviceStringsEndAtTheirByteCountOrTerminator)
{
    const std::vector<uint8_t> bytes = TerminatedUtf16Bytes(u"Ab");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'A', 0, 'b', 0, 0, 0}));
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string text;
    } const cases[] = {
        {bytes, u"Ab"},
        {{'A', 0, 'b', 0}, u"Ab"},      // no terminator: ends at the byte count
        {{'A', 0, 'b'}, u"A"},          // an odd trailing byte is dropped
        {{'A', 0, 0, 0, 'b', 0}, u"A"}, // ends at the first terminator
        {{}, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringFromUtf16Bytes(c.bytes), c.text);
    }
}

TEST(TextEncodingTest, NamesCompareIgnoringTheCaseOfAsciiLettersOnly)
{
    EXPECT_EQ(FoldCase(u"Notes.JXN \u00C4"), u"notes.jxn \u00C4");
    struct Case {
        std::u16string_view a;
        std::u16string_view b;
        bool same;
    } const cases[] = {
        {u"My Pictures", u"my PICTURES", true},
        {u"\u00C4", u"\u00E4", false},
        {u"a", u"ab", false},
        {u"", u"", true},
        {u"[", u"{", false}, // one apart from the letters, as 'A' is from 'a'
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << ToUtf8(c.a) << " / " << ToUtf8(c.b);
    EXPECT_TRUE(EndsWithIgnoringCase(u"Photo.JPG", u".jpg"));
    EXPECT_FALSE(EndsWithIgnoringCase(u"jpg", u".jpg"));
}

} // namespace
} // namespace device
