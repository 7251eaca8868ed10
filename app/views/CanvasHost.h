// What the note canvas views need of the program around them: the size of a small note for the
// whole run, the display, the input panel, and the main frame for the messages they post. The
// application object is the host; a test puts its own in place.
#pragma once

#include "app/core/NoteBaseSize.h"
#include "app/core/ScreenBitmap.h"

#include "platform/ui/Messages.h"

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
    // Posts a registered message to the program's main frame, to run after the current handler.
    virtual void PostToMainFrame(ui::Message message);
};

// The host every view uses from now on; null goes back to the application object, or, when that
// is no host, to one that keeps its own note size and has the input panel down.
void UseCanvasHost(CanvasHost* host);
CanvasHost& GetCanvasHost();
