// A tool bar of picture buttons docked at the top or bottom edge of the frame's area. Pictures are
// added once and referred to by the index they get; each button issues its command to the frame and
// can change its picture at any time; a button's rectangle is there for pop-ups opened beside it.
#pragma once

#include <optional>
#include <vector>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Dib.h"
#include "platform/ui/Window.h"

namespace ui {

class FrameWindow;

enum class Dock { Top, Bottom };

struct ToolButton {
    int command = 0;
    int image = 0;
    friend bool operator==(const ToolButton&, const ToolButton&) = default;
};

class ToolBar : public Window {
public:
    ToolBar() = default;
    ~ToolBar() override;

    // Makes the bar's window on frame's edge; false when the frame has no window.
    bool Create(FrameWindow& frame, Dock dock);
    Dock GetDock() const { return m_dock; }

    // Button and picture sizes (23 x 23 and 16 x 16 unless set); pictures are stretched to the size.
    void SetSizes(gdi::Size button, gdi::Size image);
    void SetHeight(int height);
    int Height() const;

    // Index of the picture (copied), or -1 for an empty one.
    int AddImage(const gdi::Dib& picture);
    int ImageCount() const { return static_cast<int>(m_images.size()); }
    // Index of the new button (buttons are added left to right).
    int AddButton(int command, int image = 0);
    bool SetButton(int index, int command, int image);
    std::optional<ToolButton> GetButton(int index) const;
    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // In the bar's client coordinates; empty for no such button.
    gdi::Rect ButtonRect(int index) const;

    void OnPaint(Painter& painter) override;
    void OnPenDown(gdi::Point p) override;
    void OnPenUp(gdi::Point p) override;

private:
    friend class FrameWindow;
    int ButtonAt(gdi::Point p) const;

    FrameWindow* m_frame = nullptr;
    Dock m_dock = Dock::Bottom;
    gdi::Size m_buttonSize{23, 23};
    gdi::Size m_imageSize{16, 16};
    int m_height = 0;
    std::vector<gdi::Dib> m_images;
    std::vector<ToolButton> m_buttons;
    int m_pressed = -1;
};

} // namespace ui
