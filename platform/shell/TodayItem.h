#pragma once
// The Today screen's contract with its items: the record the host keeps for each item, the two
// entry points an item library exports, the messages the host answers (the text colour and the
// watermark behind an item) and the one it asks (the item's height). Items are registered under
// the local machine's Today items key, one subkey each with the library's device path ("DLL") and
// "Enabled".

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"

#include <cstdint>

namespace ui {
class Painter;
}

namespace shell {

inline constexpr char16_t kTodayItemsKey[] = u"Software\\Microsoft\\Today\\Items";
inline constexpr char16_t kTodayItemLibraryValue[] = u"DLL";
inline constexpr char16_t kTodayItemEnabledValue[] = u"Enabled";

inline constexpr uint32_t kTodayItemCustom = 4;

// The host's record of one item; the item reads `enabled` and `instance` and keeps its height in
// `height`.
struct TodayListItem {
    char16_t name[32] = {};
    uint32_t type = kTodayItemCustom;
    int32_t enabled = 1;
    uint32_t options = 0;
    void* instance = nullptr;    // the item library's
    ui::WindowHandle window = 0; // the item's window, once made
    int32_t height = 0;          // in pixels
};

// Sent by an item to the host's window: the colour of one of the host's elements as 0x00BBGGRR.
inline constexpr ui::MessageId kTodayGetColour = 1124;
inline constexpr std::int64_t kTodayColourText = 0x10000004;
// Sent by an item to the host's window with a TodayDrawWatermarkInfo in lParam: the host paints
// its background into the item's rectangle.
inline constexpr ui::MessageId kTodayDrawWatermark = 1125;
// Sent by the host to an item with its TodayListItem in wParam: TRUE when the item changed its
// record (its height), so the host lays the items out again.
inline constexpr ui::MessageId kTodayQueryRefreshCache = 1267;

struct TodayDrawWatermarkInfo {
    ui::Painter* painter = nullptr; // the item's paint in progress
    gdi::Rect rect;                 // in the item's coordinates
    ui::WindowHandle window = 0;    // the item's window
};

using InitializeCustomItemEntry = ui::WindowHandle (*)(TodayListItem* item,
                                                       ui::WindowHandle parent);
using CustomItemOptionsDlgProcEntry = int32_t (*)(ui::WindowHandle dialog, uint32_t message,
                                                  std::int64_t wParam, std::int64_t lParam);

inline constexpr std::int64_t PackColour(gdi::Colour c)
{
    return std::int64_t{c.red} | (std::int64_t{c.green} << 8) | (std::int64_t{c.blue} << 16);
}
inline constexpr gdi::Colour UnpackColour(std::int64_t v)
{
    return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>((v >> 8) & 0xFF),
            static_cast<uint8_t>((v >> 16) & 0xFF)};
}

} // namespace shell
