// What the note canvas views need of the program around them: the size of a small note for the
// whole run, the display and the input panel. The frame hands its program services to the views
// it makes; a test hands its own.
#pragma once

#include "app/core/NoteBaseSize.h"
#include "app/core/ScreenBitmap.h"

class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    virtual NoteBaseSize& GetNoteBaseSize() = 0;
    virtual DisplayInfo GetDisplayInfo() const = 0;
    virtual bool IsInputPanelUp() = 0;
    // The input panel for typing; a host without one does nothing. A device with a keyboard of its
    // own ("HasKeyboard" 1) needs none.
    virtual void RaiseInputPanel() {}
    virtual void LowerInputPanel() {}
    virtual bool DeviceHasKeyboard() { return false; }
};
