// The screen's resolution and colour depth as every window of the program scales and colours by
// them: the dots per inch of the scaling rule and whether the display shows 16 colours or fewer.
#pragma once

namespace ui {
class Window;
}

// The window is where the question is asked; the one screen answers for all.
int GetLogPixelsX(const ui::Window* window = nullptr);
int GetLogPixelsY(const ui::Window* window = nullptr);
bool IsLowColourDisplay(const ui::Window* window = nullptr);
