#include "platform/ui/TopLevelWindow.h"

#include <wx/dialog.h>
#include <wx/frame.h>

#include "platform/ui/Painter.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolkit.h"

namespace ui {

namespace detail {

// The strip at the top of the screen that shows the window's caption.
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
    void OnPaint(Painter& painter) override
    {
        gdi::Size size = ClientSize();
        int dpi = CurrentScreenProfile().dpi;
        painter.FillRect({0, 0, size.width, size.height}, gdi::Colour{32, 40, 64});
        int inset = gdi::ScaleToDpi(6, dpi);
        painter.DrawText(m_caption, {inset, 0, size.width - inset, size.height}, TextAlign::Left,
                         gdi::Colour{255, 255, 255}, gdi::ScaleToDpi(13, dpi), true);
    }
    // The owner may open a menu: it runs after this handler, as a soft key's press does.
    void OnPenUp(gdi::Point p) override
    {
        if (!ClientRect().Contains(p))
            return;
        const gdi::Point onScreen = ClientToScreen(p);
        TopLevelWindow* owner = &m_owner;
        RunLater(Handle(), [owner, onScreen](Window&) { owner->OnCaptionTap(onScreen); });
    }

private:
    const std::string& m_caption;
    TopLevelWindow& m_owner;
};

} // namespace detail

TopLevelWindow::TopLevelWindow() : m_softKeys(std::make_unique<SoftKeyBar>(*this))
{
}

TopLevelWindow::~TopLevelWindow()
{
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
    m_screen->SetClientSize(size);
    m_screen->SetSizeHints(m_screen->GetSize(), m_screen->GetSize());
    m_screen->Move(0, 0);
    m_sink = std::make_unique<detail::EventSink>();
    m_sink->On(*m_screen, wxEVT_CLOSE_WINDOW, [this](wxEvent& event) {
        auto& close = static_cast<wxCloseEvent&>(event);
        if (close.CanVeto())
            close.Veto();
        OnCloseRequest();
    });
    m_captionStrip = std::make_unique<detail::CaptionStrip>(m_caption, *this);
    m_captionStrip->CreateOn(m_screen, layout.title);
    m_softKeys->CreateOn(m_screen, layout.softKeys);
    auto* content =
        new wxWindow(m_screen, wxID_ANY, detail::ToWx(layout.content.TopLeft()),
                     detail::ToWx(layout.content.GetSize()), wxBORDER_NONE | wxTAB_TRAVERSAL);
    content->SetBackgroundColour(*wxWHITE);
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
    detail::RemoveTopLevel(Handle());
    if (!m_screen)
        return;
    m_sink.reset();
    m_softKeys->DestroyWindow();
    m_captionStrip.reset();
    DestroyWindow();
    wxTopLevelWindow* screen = m_screen;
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
    m_screen->SetSizeHints(wxDefaultSize, wxDefaultSize);
    m_screen->SetClientSize(wxSize(profile.width, profile.height));
    m_screen->SetSizeHints(m_screen->GetSize(), m_screen->GetSize());
    m_captionStrip->Move(layout.title);
    m_softKeys->Move(layout.softKeys);
    Window::Move(layout.content);
}

void TopLevelWindow::Show(bool visible)
{
    if (!m_screen)
        return;
    m_screen->Show(visible);
    if (visible)
        m_screen->Raise();
}

} // namespace ui
