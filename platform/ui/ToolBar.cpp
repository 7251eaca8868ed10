/*
 * Draws a strip of equally sized picture buttons and turns a tap on one of them into a command for
 * the frame. Painting, hit testing and the repaint of a single button share the geometry of
 * ButtonRect. Create must succeed before a tap can issue anything, because it sets the frame
 * pointer that OnPenUp sends through and that the destructor uses to take the bar off the frame. A
 * change of size asks the frame to recalculate its layout.
 */
#include "platform/ui/ToolBar.h"

#include "platform/ui/FrameWindow.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Toolkit.h"

namespace ui {
namespace {

constexpr gdi::Colour kBarColour{222, 226, 234};
constexpr gdi::Colour kPressedColour{160, 170, 190};
constexpr gdi::Colour kEdgeColour{150, 156, 170};

} // namespace

ToolBar::~ToolBar()
{
    if (m_frame)
        m_frame->RemoveBar(*this);
}

bool ToolBar::Create(FrameWindow& frame, Dock dock)
{
    if (Exists() || !frame.Exists())
        return false;
    m_dock = dock;
    if (!CreateChild(frame, {0, 0, frame.ClientSize().width, Height()}, true))
        return false;
    // Set only once the window exists, so after a failed Create the destructor has no frame to
    // leave.
    m_frame = &frame;
    frame.AddBar(*this);
    return true;
}

void ToolBar::SetSizes(gdi::Size button, gdi::Size image)
{
    m_buttonSize = button;
    m_imageSize = image;
    if (m_frame)
        m_frame->RecalcLayout();
    Invalidate();
}

void ToolBar::SetHeight(int height)
{
    m_height = height;
    if (m_frame)
        m_frame->RecalcLayout();
    Invalidate();
}

int ToolBar::Height() const
{
    // With no height set, the buttons get one pixel above and one below: 23 + 2 = 25 by default.
    return m_height > 0 ? m_height : m_buttonSize.height + 2;
}

int ToolBar::AddImage(const gdi::Dib& picture)
{
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return -1;
    m_images.push_back(picture);
    return static_cast<int>(m_images.size()) - 1;
}

int ToolBar::AddButton(int command, int image)
{
    m_buttons.push_back({command, image});
    Invalidate();
    return static_cast<int>(m_buttons.size()) - 1;
}

bool ToolBar::SetButton(int index, int command, int image)
{
    if (index < 0 || index >= ButtonCount())
        return false;
    m_buttons[static_cast<std::size_t>(index)] = {command, image};
    Invalidate(ButtonRect(index));
    return true;
}

std::optional<ToolButton> ToolBar::GetButton(int index) const
{
    if (index < 0 || index >= ButtonCount())
        return std::nullopt;
    return m_buttons[static_cast<std::size_t>(index)];
}

gdi::Rect ToolBar::ButtonRect(int index) const
{
    if (index < 0 || index >= ButtonCount())
        return {};
    // Centres the row: height 25 and 23-pixel buttons give top 1, and button 2 starts at x = 46.
    int top = (Height() - m_buttonSize.height) / 2;
    return gdi::Rect::FromSize({index * m_buttonSize.width, top}, m_buttonSize);
}

int ToolBar::ButtonAt(gdi::Point p) const
{
    for (int i = 0; i < ButtonCount(); ++i)
        if (ButtonRect(i).Contains(p))
            return i;
    return -1;
}

void ToolBar::OnPaint(Painter& painter)
{
    gdi::Size size = ClientSize();
    painter.FillRect({0, 0, size.width, size.height}, kBarColour);
    // The one-pixel line lies on the side away from the docked edge: the first row of a bottom
    // bar, the last row of a top bar.
    int edge = m_dock == Dock::Bottom ? 0 : size.height - 1;
    painter.FillRect({0, edge, size.width, edge + 1}, kEdgeColour);
    for (int i = 0; i < ButtonCount(); ++i) {
        gdi::Rect button = ButtonRect(i);
        if (i == m_pressed)
            painter.FillRect(button, kPressedColour);
        int image = m_buttons[static_cast<std::size_t>(i)].image;
        // A button whose index matches no picture stays blank but still takes taps.
        if (image < 0 || image >= ImageCount())
            continue;
        const gdi::Dib& picture = m_images[static_cast<std::size_t>(image)];
        // A picture 16 wide in a button 23 wide leaves 7, halved to 3 pixels on the left.
        gdi::Point at{button.left + (button.GetSize().width - m_imageSize.width) / 2,
                      button.top + (button.GetSize().height - m_imageSize.height) / 2};
        painter.StretchPixels(picture, {0, 0, picture.Width(), picture.Height()},
                              gdi::Rect::FromSize(at, m_imageSize));
    }
}

void ToolBar::OnPenDown(gdi::Point p)
{
    m_pressed = ButtonAt(p);
    Invalidate();
}

void ToolBar::OnPenUp(gdi::Point p)
{
    int button = m_pressed;
    // Reset before the early return, so the highlight goes even when the pen comes up elsewhere.
    m_pressed = -1;
    Invalidate();
    if (button < 0 || button != ButtonAt(p) || !m_frame)
        return;
    int command = m_buttons[static_cast<std::size_t>(button)].command;
    // The lambda holds the command's number and not the bar, since the command may destroy the
    // bar.
    detail::RunLater(m_frame->Handle(), [command](Window& frame) { frame.OnCommand(command); });
}

} // namespace ui
