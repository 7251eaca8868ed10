// The Today item with the real programs: jexto-device lays out the package and runs the device's
// shell on the display; the Today screen shows the item the package registered, and a tap on its
// line starts Jexto at the note of the next alarm.
#include "app/frame/JextoTesting.h"

#include "platform/device/InstanceLock.h"
#include "platform/device/Registry.h"
#include "platform/testsupport/TestProgram.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "shell/today/TodayIcon.h"
#include "shell/today/TodayLine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>

namespace {

using namespace std::chrono_literals;

class TodayItemEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto run = device.InstallPackage();
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }
    void TearDown() override
    {
        device.EndDeviceStartedJexto();
        if (shell)
            shell->Stop(SIGTERM);
    }

    TestDevice device;
    std::unique_ptr<testsupport::BackgroundProgram> shell;
};

TEST_F(TodayItemEndToEndTest, ATapOnTheTodayLineStartsJextoAtTheAlarmsNote)
{
    device.WriteNotes(ColouredNotes(14)); // note 12 is purple
    device.SetNextAlarmId(12);
    auto registry = device::Registry::Open(device.Root().RegistryFile());
    ASSERT_EQ(registry->OpenKey(device::RegistryHive::CurrentUser, kTodayKey)
                  ->SetDword(kNextAlarmTimeValue, static_cast<uint32_t>(std::time(nullptr) + 600)),
              device::RegistryStatus::Ok);

    shell = std::make_unique<testsupport::BackgroundProgram>(
        JEXTO_DEVICE_TOOL,
        std::vector<std::string>{"--root", device.Root().HostFolder().string(), "run"},
        testsupport::Environment{{"JEXTO_MESSAGE_LOG", device.MessageLog().string()}});

    // The item's line lies at the top of the shell's own area, its icon 2 pixels in.
    const gdi::Rect area = ui::LayOutScreen(ui::CurrentScreenProfile()).content;
    const gdi::Point inIcon{area.left + today::kIconLeft + 4, area.top + 2};
    const gdi::Colour paper = today::LoadTodayBitmap(today::kIconBitmapId)->GetColour(4, 2);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ui::testing::ScreenPixel(inIcon) == paper; }))
        << "the Today screen shows the item's icon";
    EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/today-run.png"));

    ui::testing::Tap({area.left + 100, area.top + today::kItemHeight / 2});
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return device::InstanceLock::IsHeld(device.Root(), "Jexto");
    })) << "Jexto starts";
    const gdi::Point inNote{240, 200};
    gdi::Colour seen;
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            seen = ui::testing::ScreenPixel(inNote);
            return std::abs(seen.red - 156) <= 8 && seen.green <= 8 &&
                   std::abs(seen.blue - 100) <= 8;
        },
        20s))
        << "note 12 shows: the note area is " << int{seen.red} << "," << int{seen.green} << ","
        << int{seen.blue};
    EXPECT_TRUE(ui::testing::SaveScreenshot(std::string(SCREENSHOT_DIR) + "/today-run-tapped.png"));
    EXPECT_TRUE(device.TakeMessages().empty());
}

} // namespace
