#pragma once
// The Today screen, the shell window's main area: it loads each enabled Today item from the
// library registered for it, gives it this window as its parent, stacks the items' windows from
// the top at the heights they ask for, and paints the watermark behind them. It answers the items'
// colour and watermark requests, asks each item regularly whether its record changed and repaints
// them so they follow what they show, and loads its items afresh when told the shell's settings
// changed (an installer added or retired an item).

#include "platform/device/DeviceRoot.h"
#include "platform/device/PluginLibrary.h"
#include "platform/shell/TodayItem.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace device {
class Registry;
}

namespace shell {

class TodayScreen : public ui::Window {
public:
    explicit TodayScreen(device::DeviceRoot root);
    ~TodayScreen() override;

    bool Create(ui::Window& parent, const gdi::Rect& rect);
    // Unloads the items loaded and loads every enabled registered one again.
    void ReloadItems();
    // Asks each item whether its record changed, lays them out again when one did, and repaints
    // them.
    void RefreshItems();

    struct Item {
        std::u16string name;
        std::unique_ptr<device::PluginLibrary> library;
        std::unique_ptr<TodayListItem> record;
    };
    const std::vector<Item>& Items() const { return m_items; }

    // The colour of the items' text and the watermark at a point of this window.
    static constexpr gdi::Colour kTextColour{0, 0, 0};
    static gdi::Colour WatermarkAt(int y, int height);

    void OnPaint(ui::Painter& painter) override;
    void OnSize(gdi::Size size) override;
    void OnTimer(int id) override;

private:
    void UnloadItems();
    void LoadItem(device::Registry& registry, const std::u16string& name);
    void LayOut();

    device::DeviceRoot m_root;
    std::vector<Item> m_items;
};

} // namespace shell
