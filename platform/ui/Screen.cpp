/*
 * Splits a screen into full-width title, content and soft-key rectangles that meet without gaps,
 * the two bars being equally high.
 */
#include "platform/ui/Screen.h"

namespace ui {

int BarHeight(int dpi)
{
    return gdi::ScaleToDpi(26, dpi);
}

ScreenLayout LayOutScreen(const ScreenProfile& profile)
{
    int bar = BarHeight(profile.dpi);
    ScreenLayout layout;
    layout.title = {0, 0, profile.width, bar};
    layout.softKeys = {0, profile.height - bar, profile.width, profile.height};
    layout.content = {0, bar, profile.width, profile.height - bar};
    return layout;
}

} // namespace ui
