#include "shell/today/TodayItem.h"

#include "platform/device/DeviceAccess.h"
#include "platform/device/Process.h"
#include "platform/device/Registry.h"
#include "platform/gdi/Font.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shell/today/TodayIcon.h"
#include "shell/today/TodayLine.h"

#include "companions/launch/MainProgramPath.h"

namespace today {
namespace {

constexpr ui::MessageId kInitDialogMessage = 0x0110;
constexpr ui::MessageId kCommandMessage = 0x0111;

void* g_instance = nullptr;

void Paint(ui::WindowHandle handle, ui::Painter& painter)
{
    const ui::Window* window = ui::Window::FromHandle(handle);
    if (!window)
        return;
    if (const auto icon = LoadTodayBitmap(kIconBitmapId))
        painter.DrawPixels(*icon, {0, 0, kIconSize, kIconSize}, {kIconLeft, 0});

    const TodayLine line =
        MakeTodayLine(ReadTodayValue(kNextAlarmTimeValue), device::CurrentClock());
    gdi::Rect rect = window->ClientRect();
    rect.left += kTextLeft;
    const gdi::Colour colour = shell::UnpackColour(
        ui::SendTo(ui::ParentOf(handle), shell::kTodayGetColour, shell::kTodayColourText, 0));
    const auto font = OpenLineFont(line, static_cast<int>(rect.Width()), ui::LogPixelsY());
    if (font)
        painter.DrawText(*font, line.text, rect, colour);
}

void StartMainProgram()
{
    const device::DeviceAccess device = device::OpenDeviceFromEnvironment();
    if (!device.registry)
        return;
    const auto path = GetMainProgramPath(*device.registry);
    if (!path)
        return;
    // Started and left to run: a start that fails is not reported.
    device::StartProgram(*device.root, *path,
                         TapCommandLine(ReadTodayValue(*device.registry, kNextAlarmIdValue)));
}

} // namespace

uint32_t ReadTodayValue(std::u16string_view name)
{
    const device::DeviceAccess device = device::OpenDeviceFromEnvironment();
    return device.registry ? ReadTodayValue(*device.registry, name) : 0;
}

std::int64_t TodayItemWndProc(ui::WindowHandle window, ui::MessageId message, std::int64_t wParam,
                              std::int64_t lParam)
{
    switch (message) {
    case ui::kPaintMessage:
        if (auto* painter = reinterpret_cast<ui::Painter*>(wParam))
            Paint(window, *painter);
        return 0;
    case ui::kEraseBackgroundMessage: {
        const ui::Window* item = ui::Window::FromHandle(window);
        shell::TodayDrawWatermarkInfo info;
        info.painter = reinterpret_cast<ui::Painter*>(wParam);
        info.rect = item ? item->ClientRect() : gdi::Rect{};
        info.window = window;
        ui::SendTo(ui::ParentOf(window), shell::kTodayDrawWatermark, 0,
                   reinterpret_cast<std::int64_t>(&info));
        return 1;
    }
    case ui::kPenUpMessage:
        StartMainProgram();
        return ui::DefaultWindowProcedure(window, message, wParam, lParam);
    case shell::kTodayQueryRefreshCache: {
        auto* item = reinterpret_cast<shell::TodayListItem*>(wParam);
        const int height = ItemHeight(ui::LogPixelsY());
        if (!item || item->height == height)
            return 0;
        item->height = height;
        return 1;
    }
    default:
        return ui::DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

} // namespace today

extern "C" {

int DllMain(void*, uint32_t, void*)
{
    return 1;
}

ui::WindowHandle InitializeCustomItem(shell::TodayListItem* item, ui::WindowHandle parent)
{
    if (!item || item->enabled == 0)
        return 0;
    today::g_instance = item->instance;
    // A class left from an earlier call is the same class; its registration failing is harmless.
    ui::RegisterWindowClass(
        {today::kItemClassName, &today::TodayItemWndProc, gdi::White, today::g_instance});
    return ui::CreateClassWindow(today::kItemClassName, today::kItemClassName, parent,
                                 {0, 0, 0, today::ItemHeight(ui::LogPixelsY())}, true);
}

int32_t CustomItemOptionsDlgProc(ui::WindowHandle dialog, uint32_t message, std::int64_t wParam,
                                 std::int64_t)
{
    if (message == today::kInitDialogMessage)
        return 1;
    if (message == today::kCommandMessage && (wParam & 0xFFFF) == ui::kDialogOk) {
        if (auto* box = dynamic_cast<ui::Dialog*>(ui::Window::FromHandle(dialog)))
            box->EndDialog(ui::kDialogOk);
        return 1;
    }
    return 0;
}

} // extern "C"
