// The Today item as a person meets it: the package's own library, registered on a device in a
// temporary folder, loaded by the device's shell window and its Today screen on a display. The
// line is read from the screen's pixels against the line and icon the item is meant to show, and
// a tap starts a stand-in main program that records its command line.

#include "shell/today/TodayIcon.h"
#include "shell/today/TodayLine.h"

#include "platform/device/PluginLibrary.h"
#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Painter.h"
#include "platform/shell/ShellWindow.h"
#include "platform/testsupport/TestFolder.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace today {
namespace {

using device::RegistryHive;
using testsupport::ReadFileText;

constexpr char16_t kLibraryPath[] = u"\\Program Files\\Jexto\\JextoToday.dll";

int64_t At(int year, int month, int day, int hour, int minute)
{
    return device::DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60;
}

// The device's clock at a set moment, in UTC.
class SetClock final : public device::Clock {
public:
    explicit SetClock(int64_t now) : m_now(now) {}
    int64_t Now() const override { return m_now; }
    device::LocalTime ToLocal(int64_t seconds) const override
    {
        const int64_t days = seconds / 86400;
        device::LocalTime time = device::CivilFromDays(days);
        time.hour = static_cast<int>(seconds % 86400 / 3600);
        time.minute = static_cast<int>(seconds % 3600 / 60);
        time.second = static_cast<int>(seconds % 60);
        return time;
    }
    std::optional<int64_t> ToUtc(const device::LocalTime& t) const override
    {
        return At(t.year, t.month, t.day, t.hour, t.minute) + t.second;
    }
    std::string ShortDatePattern() const override { return "%d/%m/%Y"; }
    std::string TimePattern() const override { return "%H:%M"; }

private:
    int64_t m_now;
};

class TodayItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At 96 pixels per inch the 8.5-point line fits the item's 15 pixels.
        ui::SetScreenProfile({240, 320, 96});
        setenv("JEXTO_DEVICE_ROOT", m_folder.Path().c_str(), 1);
        setenv("JEXTO_STUB_RECORD", Record().c_str(), 1);
        device::UseClock(&m_clock);
        m_registry = device::Registry::Open(m_root.RegistryFile());
        ASSERT_TRUE(m_registry);
        std::filesystem::create_directories(Host(kLibraryPath).parent_path());
        testsupport::CopyDeviceLibrary(JEXTO_TODAY, Host(kLibraryPath));
        m_today = m_registry->CreateKey(RegistryHive::CurrentUser, kTodayKey);
        ASSERT_TRUE(m_today);
    }
    void TearDown() override
    {
        m_shell.reset();
        ui::testing::Flush();
        device::UseClock(nullptr);
        unsetenv("JEXTO_DEVICE_ROOT");
        unsetenv("JEXTO_STUB_RECORD");
    }

    std::filesystem::path Record() const { return m_folder.Path() / "stub.txt"; }
    std::filesystem::path Host(std::u16string_view devicePath) const
    {
        return *m_root.ToHostPath(devicePath);
    }
    // Registers the item as the package does and shows the shell with its Today screen.
    void ShowShell(uint32_t enabled = 1)
    {
        auto item = m_registry->CreateKey(RegistryHive::LocalMachine,
                                          std::u16string(shell::kTodayItemsKey) + u"\\Jexto");
        ASSERT_TRUE(item);
        item->SetString(shell::kTodayItemLibraryValue, kLibraryPath);
        item->SetDword(shell::kTodayItemEnabledValue, enabled);
        m_shell = std::make_unique<shell::ShellWindow>(m_root);
        ASSERT_TRUE(m_shell->Create());
        m_shell->Show(true);
        ui::testing::Flush();
        ASSERT_EQ(m_shell->Today().Items().size(), 1u);
    }
    shell::TodayListItem& Record0() { return *m_shell->Today().Items()[0].record; }
    ui::Window& ItemWindow() { return *ui::Window::FromHandle(Record0().window); }
    void InstallMainProgram()
    {
        std::filesystem::copy_file(JEXTO_DEVICE_STUB, Host(u"\\Program Files\\Jexto\\Jexto.exe"));
        m_registry->CreateKey(RegistryHive::CurrentUser, u"Software\\Quorvane\\Jexto\\FilePaths")
            ->SetString(u"AppName", u"Jexto.exe");
        m_registry->CreateKey(RegistryHive::LocalMachine, u"SOFTWARE\\Apps\\Quorvane Jexto")
            ->SetString(u"InstallDir", u"\\Program Files");
    }

    // How far the item's pixels on the screen are from what it is meant to show: the icon at
    // (2, 0) pixel for pixel, the host's watermark between the icon and the text, and the strokes
    // of the line in its font from 30 pixels in. The count of pixels that differ; -1 when the
    // screen cannot be read.
    int Difference(const TodayLine& line)
    {
        const auto screen = ui::CaptureScreen(24);
        const auto icon = LoadTodayBitmap(kIconBitmapId);
        const gdi::Rect item = ItemWindow().ScreenRect();
        const auto font =
            OpenLineFont(line, static_cast<int>(item.Width()) - kTextLeft, ui::LogPixelsY());
        if (!screen || !icon || !font)
            return -1;
        const int top = ItemWindow().RectInParent().top;
        const int screenHeight = m_shell->Today().ClientSize().height;
        // The line as it would be drawn with room to spare: every stroke past the item's edge is
        // one the screen cannot show.
        const int wide = static_cast<int>(item.Width()) + 200;
        auto strokes = gdi::Dib::Create(wide, kItemHeight, 24);
        gdi::Painter draw(*strokes);
        draw.FillRect(draw.Bounds(), gdi::White);
        font->Draw(draw, kTextLeft, 0, line.text, {gdi::Black, std::nullopt});

        int differ = 0;
        for (int y = 0; y < kItemHeight; ++y) {
            const gdi::Colour watermark = shell::TodayScreen::WatermarkAt(top + y, screenHeight);
            for (int x = 0; x < item.Width(); ++x) {
                const gdi::Colour shown = screen->GetColour(item.left + x, item.top + y);
                if (x >= kIconLeft && x < kIconLeft + kIconSize && y < kIconSize) {
                    differ += shown != icon->GetColour(x - kIconLeft, y);
                } else if (x < kTextLeft) {
                    differ += shown != watermark;
                } else {
                    // A stroke is a pixel darker than halfway to the text's colour; the edges
                    // of strokes near halfway may round either way and are not counted.
                    const int coverage = 255 - strokes->GetColour(x, y).green;
                    if (coverage < 96 || coverage > 160)
                        differ += (coverage > 160) != (shown.green < watermark.green / 2);
                }
            }
            for (int x = static_cast<int>(item.Width()); x < wide; ++x)
                differ += strokes->GetColour(x, y).green < 128;
        }
        return differ;
    }
    // Waits until the screen shows the line.
    void ExpectShown(const TodayLine& line, const char* what)
    {
        m_shell->Today().RefreshItems();
        int differ = -1;
        ui::testing::RunUntil([&] {
            differ = Difference(line);
            return differ == 0;
        });
        EXPECT_EQ(differ, 0) << what << ": " << differ << " pixels differ from "
                             << device::ToUtf8(line.text);
    }

    testsupport::TestFolder m_folder;
    device::DeviceRoot m_root{m_folder.Path()};
    SetClock m_clock{At(2007, 4, 1, 6, 0)};
    std::unique_ptr<device::Registry> m_registry;
    std::optional<device::RegistryKey> m_today;
    std::unique_ptr<shell::ShellWindow> m_shell;
};

TEST_F(TodayItemTest, TheItemMakesItsFifteenPixelLineAndSaysOnceThatItsRecordChanged)
{
    ShowShell();
    ASSERT_NE(Record0().window, 0u);
    EXPECT_EQ(ui::ClassNameOf(Record0().window), "MyToday");
    EXPECT_EQ(ui::WindowTitleOf(Record0().window), "MyToday");
    EXPECT_EQ(Record0().height, 15);
    EXPECT_EQ(ItemWindow().RectInParent(), (gdi::Rect{0, 0, 240, 15}));

    // The host asked once when it loaded the item; from then on nothing changes.
    EXPECT_EQ(ui::SendTo(Record0().window, shell::kTodayQueryRefreshCache,
                         reinterpret_cast<std::int64_t>(&Record0()), 0),
              0);
    const auto& library = *m_shell->Today().Items()[0].library;
    const auto initialize =
        library.Find<shell::InitializeCustomItemEntry>(device::kTodayInitializeCustomItem);
    ASSERT_TRUE(initialize);
    // A second item while the class is still registered gets a window of its own that works.
    shell::TodayListItem second;
    second.instance = library.Instance();
    const ui::WindowHandle window = initialize(&second, m_shell->Today().Handle());
    ASSERT_NE(window, 0u);
    EXPECT_NE(window, Record0().window);
    EXPECT_EQ(ui::ClassNameOf(window), "MyToday");
    for (const std::int64_t answer : {1, 0}) {
        EXPECT_EQ(ui::SendTo(window, shell::kTodayQueryRefreshCache,
                             reinterpret_cast<std::int64_t>(&second), 0),
                  answer);
        EXPECT_EQ(second.height, 15);
    }
    EXPECT_TRUE(ui::DestroyClassWindow(window));

    const auto options =
        library.Find<shell::CustomItemOptionsDlgProcEntry>(device::kTodayOptionsDialogProc);
    ASSERT_TRUE(options);
    EXPECT_EQ(options(0, 0x0110, 0, 0), 1) << "the dialog starting";
    EXPECT_EQ(options(0, 0x0111, 1, 0), 1) << "OK";
    EXPECT_EQ(options(0, 0x0111, 2, 0), 0) << "another command";
}

TEST_F(TodayItemTest, ADisabledItemMakesNoWindow)
{
    ShowShell(0);
    EXPECT_EQ(Record0().window, 0u);
    const auto initialize =
        m_shell->Today().Items()[0].library->Find<shell::InitializeCustomItemEntry>(
            device::kTodayInitializeCustomItem);
    shell::TodayListItem off;
    off.enabled = 0;
    EXPECT_EQ(initialize(&off, m_shell->Today().Handle()), 0u);
}

TEST_F(TodayItemTest, TheLineShowsTheNextAlarmBesideTheIcon)
{
    ShowShell();
    struct Case {
        const char* what;
        device::RegistryType type;
        std::vector<uint8_t> value;
        const char* shot;
    };
    const Case cases[] = {
        {"no alarm", device::RegistryType::Dword, device::DwordBytes(0), "today-no-alarm.png"},
        {"later today", device::RegistryType::Dword,
         device::DwordBytes(static_cast<uint32_t>(At(2007, 4, 1, 8, 5))), "today-alarm.png"},
        {"another day", device::RegistryType::Dword,
         device::DwordBytes(static_cast<uint32_t>(At(2007, 4, 3, 17, 30))), nullptr},
        // The widest dates the clock gives: too wide for the item in the device's own face.
        {"a wide date", device::RegistryType::Dword,
         device::DwordBytes(static_cast<uint32_t>(At(2027, 12, 30, 17, 30))),
         "today-wide-date.png"},
        {"another wide date", device::RegistryType::Dword,
         device::DwordBytes(static_cast<uint32_t>(At(2027, 10, 10, 17, 30))), nullptr},
        {"a value of another type", device::RegistryType::Binary,
         device::DwordBytes(static_cast<uint32_t>(At(2007, 4, 1, 8, 5))), nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_today->SetValue(kNextAlarmTimeValue, c.type, c.value),
                  device::RegistryStatus::Ok);
        const TodayLine line =
            MakeTodayLine(ReadTodayValue(*m_registry, kNextAlarmTimeValue), m_clock);
        ExpectShown(line, c.what);
        if (c.shot) {
            EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/" + c.shot));
        }
    }
}

TEST_F(TodayItemTest, ATapStartsTheMainProgramAtTheAlarmsNote)
{
    InstallMainProgram();
    ShowShell();
    struct Case {
        device::RegistryType type;
        std::vector<uint8_t> id;
        std::string started;
    };
    const Case cases[] = {
        {device::RegistryType::Dword, device::DwordBytes(12), "1:12Index\n"},
        {device::RegistryType::Dword, device::DwordBytes(0xFFFFFFFF), "1:-1\n"},
        {device::RegistryType::String, device::TerminatedUtf16Bytes(u"12"), "1:0Index\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Record());
        ASSERT_EQ(m_today->SetValue(kNextAlarmIdValue, c.type, c.id), device::RegistryStatus::Ok);
        ui::testing::Tap(ui::testing::Centre(ItemWindow().ScreenRect()));
        testsupport::WaitUntil([&] { return ReadFileText(Record()) == c.started; },
                               std::chrono::seconds(10));
        EXPECT_EQ(ReadFileText(Record()), c.started);
    }
}

} // namespace
} // namespace today
