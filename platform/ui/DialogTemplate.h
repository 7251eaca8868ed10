// Dialog templates as data: one table per dialog or form, each control with its id, kind, text,
// rectangle in dialog units and style. Dialog units follow the dialog's font: four to the font's
// average character width across, eight to its height down, so layouts keep their proportions at
// every screen resolution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"

namespace ui {

enum class ControlKind {
    Static,
    Edit,
    Button,
    CheckBox,
    DropDownList,
    ListBox,
    ScrollBar,
    TrackBar,
    DatePicker,
    TimePicker
};

// Control styles (bits). Vertical applies to scroll bars and track bars; OwnerDraw to buttons.
namespace style {
inline constexpr std::uint32_t Hidden = 1u << 0;
inline constexpr std::uint32_t Disabled = 1u << 1;
inline constexpr std::uint32_t Border = 1u << 2;
inline constexpr std::uint32_t TabStop = 1u << 3;
inline constexpr std::uint32_t Multiline = 1u << 4;
inline constexpr std::uint32_t VerticalScroll = 1u << 5;
inline constexpr std::uint32_t WantReturn = 1u << 6;
inline constexpr std::uint32_t ReadOnly = 1u << 7;
inline constexpr std::uint32_t AlignCenter = 1u << 8;
inline constexpr std::uint32_t AlignRight = 1u << 9;
inline constexpr std::uint32_t Notify = 1u << 10;
inline constexpr std::uint32_t OwnerDraw = 1u << 11;
inline constexpr std::uint32_t Vertical = 1u << 12;
inline constexpr std::uint32_t DefaultButton = 1u << 13;
} // namespace style

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    gdi::Rect units; // left, top, right, bottom in dialog units
    std::uint32_t style = 0;
};

struct DialogTemplate {
    gdi::Size units; // the dialog's own size in dialog units
    std::string caption;
    std::string fontName = "System";
    int fontPoints = 8;
    std::vector<ControlTemplate> controls;
};

// Dialog units for x y width height, as templates list them.
constexpr gdi::Rect Units(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

// The pixel size of one character of the dialog font: average width and height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// Dialog units to pixels, rounded to the nearest pixel as the device does it.
int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);
gdi::Rect DialogUnitsToPixels(const gdi::Rect& units, const DialogBaseUnits& base);

// The base units of a font from its measured metrics: the width of the 52 letters A-Z and a-z and
// the character height, in pixels.
DialogBaseUnits BaseUnitsFromMetrics(int widthOfAlphabet, int characterHeight);

} // namespace ui
