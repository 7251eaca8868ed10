/*
 * Converts dialog units to pixels in whole numbers, scaling widths by base.x / 4 and heights by
 * base.y / 8.
 */
#include "platform/ui/DialogTemplate.h"

namespace ui {
namespace {

// value * numerator / denominator, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    // Division truncates towards zero, so half is added with the product's sign: 1 unit at base 6
    // gives (6 + 2) / 4 = 2, and -1 gives -2.
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base)
{
    return ScaleRounded(units, base.x, 4);
}
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base)
{
    return ScaleRounded(units, base.y, 8);
}

gdi::Rect DialogUnitsToPixels(const gdi::Rect& units, const DialogBaseUnits& base)
{
    // Edges are converted, not sizes, so controls that touch in dialog units share a pixel edge.
    return {DialogUnitsToPixelsX(units.left, base), DialogUnitsToPixelsY(units.top, base),
            DialogUnitsToPixelsX(units.right, base), DialogUnitsToPixelsY(units.bottom, base)};
}

DialogBaseUnits BaseUnitsFromMetrics(int widthOfAlphabet, int characterHeight)
{
    // The average over the 52 letters, rounded to the nearest pixel.
    return {(widthOfAlphabet / 26 + 1) / 2, characterHeight};
}

} // namespace ui
