#pragma once
// Where the parts of a message box lie, as the device draws one: a framed box across the screen
// with the caption in a strip at its top, the icon at the left, the text wrapped to the width the
// screen leaves, and the buttons, each as wide as its label needs, in one row centred under the
// text. Plain arithmetic over a text measure, so it is tested without a display.

#include "platform/device/MessageBox.h"
#include "platform/device/ScreenProfile.h"
#include "platform/gdi/Geometry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// The label the device gives each answer's button.
std::u16string ButtonLabel(MessageAnswer answer);

struct MessageBoxFonts {
    int caption = 0; // pixel heights; the caption is bold
    int text = 0;
    int button = 0;
};
MessageBoxFonts MessageBoxFontsFor(int dpi);

// The width in pixels of a text in a font of the given pixel height.
using TextWidth = std::function<int(std::u16string_view text, int fontHeight, bool bold)>;

struct MessageBoxLine {
    std::u16string text;
    gdi::Rect rect;
};

struct MessageBoxLayout {
    gdi::Rect box; // on the screen; everything below is in the box's own coordinates
    gdi::Rect caption;
    gdi::Rect captionText; // the caption's own room inside its strip
    gdi::Rect icon;        // empty for a box without an icon
    std::vector<MessageBoxLine> lines;
    std::vector<gdi::Rect> buttons; // left to right, as ButtonsOf gives the answers
    MessageBoxFonts fonts;
};

MessageBoxLayout LayOutMessageBox(const MessageRequest& request, const ScreenProfile& screen,
                                  const TextWidth& width);

// The lines a text takes in `width` pixels: broken at its line breaks, then between words, and a
// word wider than a line between its characters.
std::vector<std::u16string> WrapText(std::u16string_view text, int width,
                                     const std::function<int(std::u16string_view)>& measure);

} // namespace device
