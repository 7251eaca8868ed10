/*
 * Reads the platform's screen values and ignores the window, null included.
 */
#include "app/views/ScreenResolution.h"

#include "platform/ui/Screen.h"

int GetLogPixelsX(const ui::Window*)
{
    return ui::LogPixelsX();
}

int GetLogPixelsY(const ui::Window*)
{
    return ui::LogPixelsY();
}

bool IsLowColourDisplay(const ui::Window*)
{
    // 4 bits make 16 colours.
    return ui::kDisplayBitsPerPixel <= 4;
}
