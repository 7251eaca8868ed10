#include "app/core/InkPen.h"

#include "platform/gdi/ScreenScale.h"

int GetPenWidth(uint16_t penTool, int dpi)
{
    int designWidth = 1;
    switch (penTool) {
    case kPenThick:
        designWidth = 5;
        break;
    case kPenEraser:
        designWidth = 19;
        break;
    case kPenMedium:
        designWidth = 3;
        break;
    default:
        break;
    }
    return gdi::ScaleToDpi(designWidth, dpi);
}

InkPen SelectInkPen(uint16_t inkColour, uint16_t penTool, uint16_t noteColour,
                    const DisplayInfo& display)
{
    const gdi::Colour ink = NoteColour(inkColour, display);
    const gdi::Colour stroke = penTool == kPenEraser ? NoteColour(noteColour, display) : ink;
    return {ink, gdi::Pen{stroke, GetPenWidth(penTool, display.dpi)}};
}
