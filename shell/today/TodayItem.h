#pragma once
// JextoToday: the Today screen's item that shows the next alarm beside its icon and starts the
// main program at that alarm's note when tapped. The host loads it, gives it the item record and
// its window, and sizes its window; the item keeps no state of its own between calls but the
// library's instance. Its exports are extern "C" (see PluginLibrary.h for their names and
// ordinals).

#include "platform/shell/TodayItem.h"
#include "platform/ui/WindowClass.h"

#include <cstdint>
#include <string_view>

namespace today {

inline constexpr char kItemClassName[] = "MyToday";

// The window procedure of the item's class.
std::int64_t TodayItemWndProc(ui::WindowHandle window, ui::MessageId message, std::int64_t wParam,
                              std::int64_t lParam);

// One Today value from the device the host runs on; 0 when it cannot be read.
uint32_t ReadTodayValue(std::u16string_view name);

} // namespace today

extern "C" {
int DllMain(void* instance, uint32_t reason, void* reserved);
ui::WindowHandle InitializeCustomItem(shell::TodayListItem* item, ui::WindowHandle parent);
int32_t CustomItemOptionsDlgProc(ui::WindowHandle dialog, uint32_t message, std::int64_t wParam,
                                 std::int64_t lParam);
}
