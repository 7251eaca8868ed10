/*
 * Builds a screen-sized toolkit window and lays a caption strip, the window's own area and a
 * soft-key bar on it, all placed from the current screen profile. CreateScreen makes these parts
 * and registers the window for broadcasts; DestroyScreen takes them down in a fixed order. The
 * strip holds no copy of the caption or of the flags for its two controls but reads them from its
 * owner, so a setter stores the value and invalidates the strip. Taps on the strip reach the owner
 * through RunLater, once the current event is done.
 */
#include "platform/ui/TopLevelWindow.h"

#include <wx/dialog.h>
#include <wx/frame.h>

#include <algorithm>

#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"

namespace ui {

namespace detail {

namespace {
constexpr gdi::Colour kStripColour{32, 40, 64};
constexpr gdi::Colour kStripText{255, 255, 255};
constexpr gdi::Colour kOkPressed{70, 90, 140};

// The start control: three bars across a square, the sign of a menu behind the caption.
void PaintStartControl(Painter& painter, const gdi::Rect& square)
{
    // Three bars and two gaps of equal height make five parts: a square 20 high gives bars of 4 at
    // 0, 8 and 16. The minimum of 1 keeps the bars visible in a square less than 5 high.
    const int bar = std::max(1, static_cast<int>(square.Height()) / 5);
    for (int i = 0; i < 3; ++i) {
        const int top = square.top + 2 * i * bar;
        painter.FillRect({square.left, top, square.right, top + bar}, kStripText);
    }
}
} // namespace

// The strip at the top of the screen that shows the window's caption, and the OK button at its
// right end when the window shows one.
class CaptionStrip : public Window {
public:
    CaptionStrip(const std::string& caption, TopLevelWindow& owner)
        : m_caption(caption), m_owner(owner)
    {
    }
    bool CreateOn(wxWindow* screen, const gdi::Rect& rect)
    {
        Attach(NewBarWindow(screen, rect), true);
        return true;
    }
    // In the strip's client coordinates; empty while the owner shows no OK button.
    gdi::Rect OkRect() const
    {
        // Painting, the pen handlers and CaptionOkButtonRect share this rectangle, so what is
        // drawn is what can be tapped.
        if (!m_owner.ShowsCaptionOkButton())
            return {};
        const gdi::Size size = ClientSize();
        const int inset = gdi::ScaleToDpi(4, CurrentScreenProfile().dpi);
        // A strip of 480 by 52 with an inset of 8 gives a button 78 wide, from 394 to 472 across
        // and from 8 to 44 down.
        const int width = size.height * 3 / 2;
        return {size.width - inset - width, inset, size.width - inset, size.height - inset};
    }
    // In the strip's client coordinates; empty while the owner shows no start control.
    gdi::Rect StartRect() const
    {
        if (!m_owner.ShowsCaptionStartControl())
            return {};
        const gdi::Size size = ClientSize();
        const int inset = gdi::ScaleToDpi(5, CurrentScreenProfile().dpi);
        const int side = size.height - 2 * inset;
        return {inset, inset, inset + side, inset + side};
    }
    void OnPaint(Painter& painter) override
    {
        gdi::Size size = ClientSize();
        int dpi = CurrentScreenProfile().dpi;
        painter.FillRect({0, 0, size.width, size.height}, kStripColour);
        int inset = gdi::ScaleToDpi(6, dpi);
        const gdi::Rect start = StartRect();
        if (!start.IsEmpty())
            PaintStartControl(painter, start);
        // The caption gets the room between the controls that show; without them it runs from
        // inset to inset.
        const int textLeft = start.IsEmpty() ? inset : start.right + inset;
        const gdi::Rect ok = OkRect();
        const int textRight = ok.IsEmpty() ? size.width - inset : ok.left - inset;
        painter.DrawText(m_caption, {textLeft, 0, textRight, size.height}, TextAlign::Left,
                         kStripText, gdi::ScaleToDpi(13, dpi), true);
        if (ok.IsEmpty())
            return;
        if (m_okPressed)
            painter.FillRect(ok, kOkPressed);
        // The frame is 2 pixels thick at 192 dpi; below 96 dpi the division gives 0 and the
        // minimum keeps 1.
        painter.FrameRect(ok, kStripText, std::max(1, dpi / 96));
        painter.DrawText("ok", ok, TextAlign::Center, kStripText, gdi::ScaleToDpi(12, dpi), true);
    }
    void OnPenDown(gdi::Point p) override
    {
        // The press merely arms the button: OnPenUp runs the command if the pen also leaves the
        // screen on it.
        m_okPressed = OkRect().Contains(p);
        if (m_okPressed)
            Invalidate();
    }
    // The owner may open a menu or close: it runs after this handler, as a soft key's press does.
    void OnPenUp(gdi::Point p) override
    {
        const bool wasPressed = m_okPressed;
        m_okPressed = false;
        // The deferred action needs the owner, not the strip. RunLater drops it once the strip's
        // window is gone, and DestroyScreen removes the strip before the owner ends, so the
        // pointer is not used after the owner's life.
        TopLevelWindow* owner = &m_owner;
        if (wasPressed) {
            Invalidate();
            if (OkRect().Contains(p))
                RunLater(Handle(), [owner](Window&) { owner->OnCaptionOk(); });
            // A press that began on OK and slid off ends here, so it does not count as a tap on
            // the caption.
            return;
        }
        if (!ClientRect().Contains(p))
            return;
        const gdi::Point onScreen = ClientToScreen(p);
        RunLater(Handle(), [owner, onScreen](Window&) { owner->OnCaptionTap(onScreen); });
    }

private:
    // Refers to the owner's own string: a new caption needs just a repaint, and the owner must
    // outlive the strip.
    const std::string& m_caption;
    TopLevelWindow& m_owner;
    bool m_okPressed = false;
};

} // namespace detail

// The bar object exists before any toolkit window does, so the methods that use m_softKeys need no
// null check.
TopLevelWindow::TopLevelWindow() : m_softKeys(std::make_unique<SoftKeyBar>(*this))
{
}

TopLevelWindow::~TopLevelWindow()
{
    // m_screen is a plain pointer, so the toolkit window would stay behind if this were left to
    // the members' own destructors.
    DestroyScreen();
}

bool TopLevelWindow::CreateScreen(bool dialog)
{
    if (m_screen)
        return false;
    device::ScreenProfile profile = CurrentScreenProfile();
    ScreenLayout layout = LayOutScreen(profile);
    wxSize size(profile.width, profile.height);
    wxString title = wxString::FromUTF8(m_caption);
    if (dialog) {
        m_screen = new wxDialog(nullptr, wxID_ANY, title, wxPoint(0, 0), wxDefaultSize,
                                wxCAPTION | wxCLOSE_BOX);
    } else {
        m_screen = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxDefaultSize,
                               wxCAPTION | wxCLOSE_BOX | wxMINIMIZE_BOX | wxSYSTEM_MENU);
    }
    // The profile gives the size of the client area, so the outer size follows from it, with the
    // desktop's borders added. Equal minimum and maximum hints then keep the user from resizing
    // the window.
    m_screen->SetClientSize(size);
    m_screen->SetSizeHints(m_screen->GetSize(), m_screen->GetSize());
    m_screen->Move(0, 0);
    m_sink = std::make_unique<detail::EventSink>();
    m_sink->On(*m_screen, wxEVT_CLOSE_WINDOW, [this](wxEvent& event) {
        auto& close = static_cast<wxCloseEvent&>(event);
        // The toolkit must not destroy the window by itself: the close is refused where that is
        // allowed, and OnCloseRequest decides what happens.
        if (close.CanVeto())
            close.Veto();
        OnCloseRequest();
    });
    m_captionStrip = std::make_unique<detail::CaptionStrip>(m_caption, *this);
    m_captionStrip->CreateOn(m_screen, layout.title);
    m_softKeys->CreateOn(m_screen, layout.softKeys);
    // ShowSoftKeyBar may have been called before there was a screen; its stored choice takes
    // effect here and in OwnArea.
    m_softKeys->Show(m_softKeyBarShown);
    const gdi::Rect area = OwnArea(layout);
    auto* content = new wxWindow(m_screen, wxID_ANY, detail::ToWx(area.TopLeft()),
                                 detail::ToWx(area.GetSize()), wxBORDER_NONE | wxTAB_TRAVERSAL);
    content->SetBackgroundColour(*wxWHITE);
    // The Window object stands for the own area, not for the outer frame, so its client
    // coordinates start below the caption strip.
    Attach(content, false);
    detail::AddTopLevel(Handle());
    return true;
}

wxWindow* TopLevelWindow::ChildParent() const
{
    return Native();
}

void TopLevelWindow::DestroyScreen()
{
    // Leaving the broadcast list comes first, so no broadcast finds the window half taken apart.
    detail::RemoveTopLevel(Handle());
    if (!m_screen)
        return;
    // With the sink gone, a close event can no longer call into this object. The child windows
    // follow while their toolkit parent still exists.
    m_sink.reset();
    m_softKeys->DestroyWindow();
    m_captionStrip.reset();
    DestroyWindow();
    wxTopLevelWindow* screen = m_screen;
    // Cleared before the toolkit window goes, so a call that comes in meanwhile finds no screen.
    // The toolkit puts off deleting a top-level window, hence the Hide.
    m_screen = nullptr;
    screen->Hide();
    screen->Destroy();
}

void TopLevelWindow::SetCaption(const std::string& caption)
{
    m_caption = caption;
    if (m_screen)
        m_screen->SetTitle(wxString::FromUTF8(caption));
    if (m_captionStrip)
        m_captionStrip->Invalidate();
}

void TopLevelWindow::ShowCaptionOkButton(bool show)
{
    m_captionOk = show;
    if (m_captionStrip)
        m_captionStrip->Invalidate();
}

void TopLevelWindow::ShowCaptionStartControl(bool show)
{
    m_captionStart = show;
    if (m_captionStrip)
        m_captionStrip->Invalidate();
}

gdi::Rect TopLevelWindow::CaptionStartControlRect() const
{
    if (!m_captionStrip)
        return {};
    const gdi::Rect start = m_captionStrip->StartRect();
    // An empty rectangle is returned unmoved, so a hidden control is not given a place on the
    // screen.
    return start.IsEmpty() ? start : start.Offset(m_captionStrip->ClientToScreen({0, 0}));
}

gdi::Rect TopLevelWindow::CaptionOkButtonRect() const
{
    if (!m_captionStrip)
        return {};
    const gdi::Rect ok = m_captionStrip->OkRect();
    return ok.IsEmpty() ? ok : ok.Offset(m_captionStrip->ClientToScreen({0, 0}));
}

bool TopLevelWindow::CreateMenuBar(int menuId, bool showInputPanelButton)
{
    const Menu* menu = Resources::FindMenu(menuId);
    if (!menu)
        return false;
    SetSoftKeys(*menu, showInputPanelButton);
    return true;
}

void TopLevelWindow::SetSoftKeys(Menu menu, bool showInputPanelButton)
{
    m_softKeys->SetMenu(std::move(menu), showInputPanelButton);
}

void TopLevelWindow::Move(const gdi::Rect& onScreen)
{
    Window::Move(onScreen);
}

void TopLevelWindow::FitScreen()
{
    if (!m_screen)
        return;
    device::ScreenProfile profile = CurrentScreenProfile();
    ScreenLayout layout = LayOutScreen(profile);
    // The old hints hold the window at its former size, so they are lifted before the new size is
    // set and then pinned again.
    m_screen->SetSizeHints(wxDefaultSize, wxDefaultSize);
    m_screen->SetClientSize(wxSize(profile.width, profile.height));
    m_screen->SetSizeHints(m_screen->GetSize(), m_screen->GetSize());
    m_captionStrip->Move(layout.title);
    m_softKeys->Move(layout.softKeys);
    // Naming Window::Move bypasses overrides in derived classes, so the layout is applied as
    // computed.
    Window::Move(OwnArea(layout));
}

void TopLevelWindow::ShowSoftKeyBar(bool shown)
{
    m_softKeyBarShown = shown;
    if (!m_screen)
        return;
    m_softKeys->Show(shown);
    Window::Move(OwnArea(LayOutScreen(CurrentScreenProfile())));
}

gdi::Rect TopLevelWindow::OwnArea(const ScreenLayout& layout) const
{
    gdi::Rect area = layout.content;
    // With keys from 588 to 640, hiding the bar moves the area's bottom from 588 to 640.
    if (!m_softKeyBarShown)
        area.bottom = layout.softKeys.bottom;
    return area;
}

void TopLevelWindow::Show(bool visible)
{
    if (!m_screen)
        return;
    // Acts on the outer window, so the strip and the soft keys appear and vanish with the own
    // area.
    m_screen->Show(visible);
    if (visible)
        m_screen->Raise();
}

} // namespace ui
