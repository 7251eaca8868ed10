// A copy of the device's screen on its way into a new note: the capture gives it to the frame with
// MSG_NEW_NOTE_FROM_CAPTURE, the frame hands it to the views with HINT_PICTURE_FULL_SIZE, and it
// is gone once the note view has drawn it. Its size travels with it, whatever the screen's width.
#pragma once

#include "platform/gdi/Dib.h"
#include "platform/ui/Document.h"
#include "platform/ui/Messages.h"

#include <utility>

class CapturedScreen : public ui::MessageObject, public ui::UpdateObject {
public:
    explicit CapturedScreen(gdi::Dib pixels) : m_pixels(std::move(pixels)) {}

    const gdi::Dib& Pixels() const { return m_pixels; }
    int GetWidth() const { return m_pixels.Width(); }
    int GetHeight() const { return m_pixels.Height(); }

private:
    gdi::Dib m_pixels;
};

// Said when a capture of the screen gives no picture; no note is made then.
inline constexpr char kScreenNotCaptured[] = "The screen could not be captured.";
