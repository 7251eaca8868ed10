// The Today item's line, command line and values without a window: the line for each kind of
// alarm on a clock the test sets, the command line of a tap, and which stored values count.

#include "shell/today/TodayLine.h"

#include "platform/device/TextEncoding.h"
#include "platform/testsupport/TestFolder.h"

#include <gtest/gtest.h>

#include <utility>

namespace today {
namespace {

int64_t At(int year, int month, int day, int hour, int minute)
{
    return device::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60;
}

// A clock in UTC whose reading back of a local time lands `shift` seconds away, as a time zone's
// conversion does when it puts a repeated hour on its other side.
class SetClock final : public device::Clock {
public:
    SetClock(int64_t now, int64_t shift) : m_now(now), m_shift(shift) {}
    int64_t Now() const override { return m_now; }
    device::LocalTime ToLocal(int64_t seconds) const override
    {
        const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
        device::LocalTime time = device::CivilFromDays(days);
        const int64_t rest = seconds - days * 86400;
        time.hour = static_cast<int>(rest / 3600);
        time.minute = static_cast<int>(rest / 60 % 60);
        time.second = static_cast<int>(rest % 60);
        return time;
    }
    std::optional<int64_t> ToUtc(const device::LocalTime& t) const override
    {
        return At(t.year, t.month, t.day, t.hour, t.minute) + t.second + m_shift;
    }
    std::string ShortDatePattern() const override { return "%d/%m/%Y"; }
    std::string TimePattern() const override { return "%H:%M"; }

private:
    int64_t m_now;
    int64_t m_shift;
};

TEST(TodayLineTest, ShowsTheNextAlarmAsTheDevicesClockDoes)
{
    struct Case {
        const char* what;
        int64_t now;
        int64_t alarm;
        int64_t shift;
        std::string text;
        bool bold;
    };
    const Case cases[] = {
        {"no alarm", At(2007, 4, 3, 6, 0), 0, 0, "No Active Alarms", false},
        {"later today", At(2007, 4, 3, 6, 0), At(2007, 4, 3, 8, 5), 0, "Jexto Alarm - 08:05 Today!",
         true},
        {"another day", At(2007, 4, 1, 12, 0), At(2007, 4, 3, 17, 30), 0,
         "Jexto Alarm - 17:30 on 3/4/2007", true},
        {"the last minute of today", At(2007, 4, 3, 23, 55), At(2007, 4, 3, 23, 59), 0,
         "Jexto Alarm - 23:59 Today!", true},
        {"just past midnight", At(2007, 4, 3, 23, 55), At(2007, 4, 4, 0, 5), 0,
         "Jexto Alarm - 00:05 on 4/4/2007", true},
        {"an earlier day", At(2007, 4, 4, 0, 5), At(2007, 4, 3, 23, 55), 0,
         "Jexto Alarm - 23:55 on 3/4/2007", true},
        // The clock an hour ahead of the conversion: the day is the one its time falls on.
        {"corrected into tomorrow", At(2007, 4, 3, 22, 30), At(2007, 4, 3, 23, 30), 3600,
         "Jexto Alarm - 00:30 on 4/4/2007", true},
        {"corrected into today", At(2007, 4, 3, 23, 30), At(2007, 4, 4, 0, 20), 3600,
         "Jexto Alarm - 01:20 Today!", true},
        {"corrected back into today", At(2007, 4, 4, 0, 10), At(2007, 4, 3, 23, 55), -3600,
         "Jexto Alarm - 22:55 Today!", true},
    };
    for (const Case& c : cases) {
        const SetClock clock(c.now, c.shift);
        const TodayLine line = MakeTodayLine(static_cast<uint32_t>(c.alarm), clock);
        EXPECT_EQ(device::ToUtf8(line.text), c.text) << c.what;
        EXPECT_EQ(line.bold, c.bold) << c.what;
    }
}

TEST(TodayLineTest, TheLineFitsItsWindowOnEveryScreen)
{
    for (const auto& [dpi, height] : {std::pair{96, 15}, {192, 30}, {131, 20}}) {
        EXPECT_EQ(ItemHeight(dpi), height) << dpi;
        EXPECT_LE(FontPixelHeight(dpi), ItemHeight(dpi)) << dpi;
    }
}

TEST(TodayLineTest, TapCommandLineNamesTheNoteOrNone)
{
    const std::pair<uint32_t, std::u16string> cases[] = {
        {12, u"12Index"},
        {0, u"0Index"},
        {0xFFFFFFFF, u"-1"},
        {0x80000000, u"-2147483648Index"},
    };
    for (const auto& [id, line] : cases) {
        EXPECT_EQ(TapCommandLine(id), line) << id;
        EXPECT_LE(TapCommandLine(id).size(), 31u) << id;
    }
}

TEST(TodayLineTest, OnlyAFourByteNumberCountsAsAValue)
{
    testsupport::TestFolder folder;
    auto registry = device::Registry::Open(folder.Path() / "registry.db");
    ASSERT_TRUE(registry);
    EXPECT_EQ(ReadTodayValue(*registry, kNextAlarmTimeValue), 0u) << "no Today key";
    auto key = registry->CreateKey(device::RegistryHive::CurrentUser, kTodayKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(ReadTodayValue(*registry, kNextAlarmTimeValue), 0u) << "no value";

    struct Case {
        const char* what;
        device::RegistryType type;
        std::vector<uint8_t> data;
        uint32_t read;
    };
    const Case cases[] = {
        {"a number", device::RegistryType::Dword, device::DwordBytes(1175621400), 1175621400},
        {"a text", device::RegistryType::String, device::TerminatedUtf16Bytes(u"12"), 0},
        {"four bytes of binary", device::RegistryType::Binary, device::DwordBytes(12), 0},
        {"a number of eight bytes", device::RegistryType::Dword, {12, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(key->SetValue(kNextAlarmIdValue, c.type, c.data), device::RegistryStatus::Ok);
        EXPECT_EQ(ReadTodayValue(*registry, kNextAlarmIdValue), c.read) << c.what;
    }
}

} // namespace
} // namespace today
