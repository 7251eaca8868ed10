/*
 * Loads the plug-in libraries named in the device's registry and hosts the windows they make as a
 * vertical stack over a painted gradient. Create starts a timer and does the first load;
 * ReloadItems runs UnloadItems, then LoadItem for each registered name, then LayOut. The timer
 * leads to RefreshItems, which stacks the windows again when an item reports a change. The
 * libraries are handed raw pointers to the records kept in m_items, so a record must keep its
 * address from load to unload.
 */
#include "platform/shell/TodayScreen.h"

#include "platform/device/Registry.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/Painter.h"
#include "platform/ui/WindowClass.h"

#include <algorithm>
#include <cstdio>

namespace shell {
namespace {

// Items are asked for changes and repainted this often, so a line follows what it shows.
constexpr int kRefreshTimer = 1;
constexpr int kRefreshIntervalMs = 2000;

void Complain(const std::u16string& item, const std::string& problem)
{
    std::fprintf(stderr, "shell: the Today item %s is not shown: %s\n",
                 device::ToUtf8(item).c_str(), problem.c_str());
}

} // namespace

TodayScreen::TodayScreen(device::DeviceRoot root) : m_root(std::move(root))
{
    MapMessage(kTodayGetColour, [](ui::Message& message) -> std::int64_t {
        return message.wParam == kTodayColourText ? PackColour(kTextColour) : 0;
    });
    MapMessage(kTodayDrawWatermark, [this](ui::Message& message) -> std::int64_t {
        const auto* info = reinterpret_cast<const TodayDrawWatermarkInfo*>(message.lParam);
        ui::Window* item = info ? ui::Window::FromHandle(info->window) : nullptr;
        // The answer 0 tells the item that nothing was painted: the info or its painter is null,
        // or the handle belongs to no window.
        if (!info || !info->painter || !item)
            return 0;
        // The item's rectangle in this window's coordinates picks the part of the watermark.
        const int top = item->RectInParent().top;
        const int height = ClientSize().height;
        // Rows are coloured by their place in this window, so the gradient runs on across items.
        // For an item whose top is 60, its own row 5 gets the colour of row 65.
        for (int y = info->rect.top; y < info->rect.bottom; ++y) {
            info->painter->FillRect({info->rect.left, y, info->rect.right, y + 1},
                                    WatermarkAt(top + y, height));
        }
        return 1;
    });
}

TodayScreen::~TodayScreen()
{
    // Done here, while the base window still exists, so the items' windows go before their parent.
    UnloadItems();
}

bool TodayScreen::Create(ui::Window& parent, const gdi::Rect& rect)
{
    if (!CreateChild(parent, rect, true))
        return false;
    StartTimer(kRefreshTimer, kRefreshIntervalMs);
    // Items get this window's handle as their parent, so they can be loaded only after CreateChild
    // succeeded.
    ReloadItems();
    return true;
}

gdi::Colour TodayScreen::WatermarkAt(int y, int height)
{
    // A soft blue that lightens towards the bottom of the screen.
    const int span = std::max(height, 1);
    // The step runs from 0 to 40, which keeps red at 245 or less. With a height of 640, row 320
    // gives 320 * 40 / 640 = 20 and so the colour (225, 232, 250). A height of 0 becomes a span of
    // 1, which avoids a division by zero.
    const int step = std::clamp(y, 0, span) * 40 / span;
    return {static_cast<uint8_t>(205 + step), static_cast<uint8_t>(222 + step / 2), 250};
}

void TodayScreen::UnloadItems()
{
    for (Item& item : m_items) {
        // The host owns the item's window; it goes before the library that runs it.
        if (item.record->window)
            ui::DestroyClassWindow(item.record->window);
        // Classes registered under the library's instance must go while the library is still
        // loaded. Clearing the list afterwards destroys each record before its library, because
        // members are destroyed in reverse order of declaration.
        if (item.library)
            ui::UnregisterWindowClasses(item.library->Instance());
    }
    m_items.clear();
}

void TodayScreen::ReloadItems()
{
    UnloadItems();
    device::SystemError error;
    auto registry = device::Registry::Open(m_root.RegistryFile(), &error);
    if (!registry) {
        std::fprintf(stderr, "shell: the Today items cannot be read: %s\n", error.text.c_str());
        return;
    }
    // The order in which the registry gives the names is the order of the items from top to
    // bottom.
    for (const std::u16string& name :
         registry->SubkeyNames(device::RegistryHive::LocalMachine, kTodayItemsKey))
        LoadItem(*registry, name);
    LayOut();
    Invalidate();
}

void TodayScreen::LoadItem(device::Registry& registry, const std::u16string& name)
{
    auto key = registry.OpenKey(device::RegistryHive::LocalMachine,
                                std::u16string(kTodayItemsKey) + u"\\" + name);
    if (!key)
        return;
    // A missing value counts as enabled. A disabled item is not skipped here: its library is
    // loaded and initialised too, and reads the flag from its record.
    const uint32_t enabled = key->QueryDword(kTodayItemEnabledValue).value_or(1);
    const std::optional<std::u16string> dll = key->QueryString(kTodayItemLibraryValue, 520);
    if (!dll) {
        Complain(name, "it names no library");
        return;
    }
    const std::u16string& devicePath = *dll;
    const auto hostPath = m_root.ToHostPath(devicePath);
    if (!hostPath) {
        Complain(name, device::ToUtf8(devicePath) + " is not a path of the device");
        return;
    }
    device::SystemError error;
    Item item;
    item.name = name;
    // The item reaches its device through the environment, as every plug-in does.
    m_root.NameInEnvironment();
    item.library = device::PluginLibrary::Load(*hostPath, &error);
    if (!item.library) {
        Complain(name, error.text);
        return;
    }
    const auto initialize =
        item.library->Find<InitializeCustomItemEntry>(device::kTodayInitializeCustomItem);
    if (!initialize) {
        Complain(name,
                 "its library has no " + std::string(device::kTodayInitializeCustomItem.name));
        return;
    }
    // The record lives on the heap so that the pointer given to the library stays valid when the
    // item is moved into m_items and when that vector grows.
    item.record = std::make_unique<TodayListItem>();
    // At most 31 characters are copied into the zeroed array of 32, so the name stays terminated;
    // a name of 40 characters loses its last 9.
    std::copy_n(name.begin(), std::min<size_t>(name.size(), std::size(item.record->name) - 1),
                item.record->name);
    item.record->enabled = enabled != 0;
    item.record->instance = item.library->Instance();
    item.record->window = initialize(item.record.get(), Handle());
    // A disabled item makes no window; it stays loaded as the handheld's shell keeps it.
    if (item.record->window)
        ui::SendTo(item.record->window, kTodayQueryRefreshCache,
                   reinterpret_cast<std::int64_t>(item.record.get()), 0);
    m_items.push_back(std::move(item));
}

// Stacks the windows without gaps at full width. Heights of 40, -5 and 60 give the spans 0 to 40,
// 40 to 40 and 40 to 100, since a negative height counts as 0. An item without a window takes no
// room.
void TodayScreen::LayOut()
{
    int top = 0;
    const int width = ClientSize().width;
    for (Item& item : m_items) {
        ui::Window* window = ui::Window::FromHandle(item.record->window);
        if (!window)
            continue;
        const int height = std::max(item.record->height, 0);
        window->Move({0, top, width, top + height});
        top += height;
    }
}

void TodayScreen::RefreshItems()
{
    bool changed = false;
    // The loop goes on after the first change, because each item updates the height in its own
    // record only when it is asked.
    for (Item& item : m_items) {
        if (item.record->window &&
            ui::SendTo(item.record->window, kTodayQueryRefreshCache,
                       reinterpret_cast<std::int64_t>(item.record.get()), 0) != 0)
            changed = true;
    }
    if (changed)
        LayOut();
    // Repainting does not depend on a change being reported: that answer concerns the record,
    // while an item's content may differ at the same height.
    for (Item& item : m_items) {
        if (ui::Window* window = ui::Window::FromHandle(item.record->window))
            window->Invalidate();
    }
}

void TodayScreen::OnPaint(ui::Painter& painter)
{
    const gdi::Rect box = painter.ClipBox();
    const int height = ClientSize().height;
    // Only the rows to be repainted are filled, but their colours come from the full height, so a
    // partial repaint matches what surrounds it.
    for (int y = box.top; y < box.bottom; ++y)
        painter.FillRect({box.left, y, box.right, y + 1}, WatermarkAt(y, height));
}

void TodayScreen::OnSize(gdi::Size)
{
    LayOut();
}

void TodayScreen::OnTimer(int id)
{
    if (id == kRefreshTimer)
        RefreshItems();
}

} // namespace shell
