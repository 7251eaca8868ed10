#include "app/core/NoteButtonCaptions.h"

#include <gtest/gtest.h>

namespace {

// A clock ten hours ahead of UTC, so the local and the UTC day differ for part of every day.
class TenHoursAhead : public device::Clock {
public:
    explicit TenHoursAhead(int64_t now) : m_now(now) {}
    int64_t Now() const override { return m_now; }
    device::LocalTime ToLocal(int64_t seconds) const override
    {
        const int64_t local = seconds + 10 * 3600;
        const int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
        device::LocalTime t = device::CivilFromDays(days);
        const int64_t rest = local - days * 86400;
        t.hour = static_cast<int>(rest / 3600);
        t.minute = static_cast<int>(rest / 60 % 60);
        t.second = static_cast<int>(rest % 60);
        return t;
    }
    std::optional<int64_t> ToUtc(const device::LocalTime& t) const override
    {
        return device::DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 +
               t.minute * 60 + t.second - 10 * 3600;
    }
    std::string ShortDatePattern() const override { return "%d/%m/%Y"; }
    std::string TimePattern() const override { return "%I:%M:%S %p"; }

private:
    int64_t m_now;
};

constexpr int64_t kDay = 1772841600; // 2026-03-07 00:00 UTC

TEST(NoteButtonCaptionsTest, TitlesAndTextsReadAsOneLine)
{
    EXPECT_EQ(TitleCaption(std::nullopt), u"Untitled");
    EXPECT_EQ(TitleCaption(u""), u"Untitled");
    EXPECT_EQ(TitleCaption(u"Shopping"), u"Shopping");
    EXPECT_EQ(TitleCaption(u"Shopping\r\nlist"), u"Shopping  list");
    EXPECT_EQ(BodyTextCaption(std::nullopt), u"");
    EXPECT_EQ(BodyTextCaption(u"milk\r\neggs"), u"milk  eggs");
    EXPECT_EQ(BodyTextCaption(u"milk\r\n"), u"milk ");
}

TEST(NoteButtonCaptionsTest, TheAlarmShowsTheTimeAloneOnTheLocalDayItIsDue)
{
    // Now: 20:00 UTC, 06:00 on 8 March locally.
    const TenHoursAhead clock(kDay + 20 * 3600);
    struct Case {
        uint32_t due;
        int picture;
        std::u16string caption;
    } const cases[] = {
        {0, kPictureNoAlarm, u""},
        // 01:00 UTC on 8 March is 11:00 the same local morning, though the UTC day differs.
        {static_cast<uint32_t>(kDay + 25 * 3600), kPictureAlarm, u"11:00"},
        // 13:00 UTC on 7 March shares the UTC day but is 23:00 on the local day before.
        {static_cast<uint32_t>(kDay + 13 * 3600), kPictureAlarm, u"07/03/2026 23:00"},
        {static_cast<uint32_t>(kDay + 3 * 86400), kPictureAlarm, u"10/03/2026 10:00"},
    };
    for (const Case& c : cases) {
        const AlarmButtonFace face = AlarmButtonCaption(c.due, clock);
        EXPECT_EQ(face.picture, c.picture) << c.due;
        EXPECT_EQ(face.caption, c.caption) << c.due;
    }
}

TEST(NoteButtonCaptionsTest, ACaptionTooWideIsCutWithDotsTwoPixelsFurtherRight)
{
    // Every character four pixels wide.
    const auto measure = [](std::u16string_view text) { return static_cast<int>(text.size()) * 4; };
    struct Case {
        std::u16string caption;
        int buttonWidth;
        std::optional<std::u16string> text;
        int x;
    } const cases[] = {
        // The icon is 16 wide: 100 - 16 - 4 leaves 80 pixels, twenty characters.
        {u"Twenty characters ok", 100, u"Twenty characters ok", 18},
        {u"Twenty-one characters", 100, u"Twenty-one chara ...", 20},
        {u"abc", 30, std::nullopt, 0},
        {u"abcdef", 41, u"a ...", 20},
        {u"", 100, u"", 18},
    };
    for (const Case& c : cases) {
        const auto fitted = FitCaption(c.caption, 16, c.buttonWidth, measure);
        ASSERT_EQ(fitted.has_value(), c.text.has_value()) << c.buttonWidth;
        if (fitted) {
            EXPECT_EQ(fitted->text, *c.text);
            EXPECT_EQ(fitted->x, c.x);
        }
    }
    // A character outside the basic plane is never cut in half.
    const std::u16string wide = u"ab\U0001F600cdef";
    const auto cut = FitCaption(wide, 0, 4 + 7 * 4, measure);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->text, u"ab ...");
}

} // namespace
