/*
 * Gives views their toolkit window and their link to a document's updates, and scroll views a
 * position kept within the document. An update invalidates the view by default, and the repaint
 * runs through OnPaint to OnDraw. In a scroll view, scroll events, new sizes and position changes
 * all lead to UpdateScrollBars, which clamps the position and sets the bars to match.
 */
#include "platform/ui/View.h"

#include <wx/window.h>

#include <algorithm>

#include "platform/ui/Document.h"
#include "platform/ui/FrameWindow.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Toolkit.h"

namespace ui {

View::~View()
{
    // Takes the view off its document, which would otherwise go on sending hints to a destroyed
    // object.
    if (m_document)
        m_document->RemoveView(*this);
}

bool View::Create(FrameWindow& frame)
{
    wxWindow* host = detail::Access::ChildParent(frame);
    if (!host || Exists())
        return false;
    // The parent area handles Tab traversal; wxWANTS_CHARS lets the view receive keys such as Tab
    // and Enter itself. The scroll styles provide the bars, which a range of 0 keeps off until
    // sizes are set.
    auto* native = new wxWindow(host, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE |
                                    wxHSCROLL | wxVSCROLL);
    native->Hide();
    native->SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    native->SetScrollbar(wxVERTICAL, 0, 0, 0);
    detail::UseSolidScrollBars(*native);
    Attach(native, true);
    m_frame = &frame;
    return true;
}

void View::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void View::OnUpdate(View*, int, UpdateObject*)
{
    Invalidate();
}

void View::OnPaint(Painter& painter)
{
    Window::OnPaint(painter);
    OnDraw(painter);
}

// Defined here because destroying m_sink needs the full EventSink type, which the header just
// declares.
ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

bool ScrollView::Create(FrameWindow& frame)
{
    if (!View::Create(frame))
        return false;
    m_sink = std::make_unique<detail::EventSink>();
    struct Binding {
        wxEventTypeTag<wxScrollWinEvent> type;
        ScrollCode code;
    };
    const Binding bindings[] = {
        {wxEVT_SCROLLWIN_LINEUP, ScrollCode::LineUp},
        {wxEVT_SCROLLWIN_LINEDOWN, ScrollCode::LineDown},
        {wxEVT_SCROLLWIN_PAGEUP, ScrollCode::PageUp},
        {wxEVT_SCROLLWIN_PAGEDOWN, ScrollCode::PageDown},
        {wxEVT_SCROLLWIN_THUMBTRACK, ScrollCode::ThumbTrack},
        {wxEVT_SCROLLWIN_THUMBRELEASE, ScrollCode::ThumbPosition},
        {wxEVT_SCROLLWIN_TOP, ScrollCode::Top},
        {wxEVT_SCROLLWIN_BOTTOM, ScrollCode::Bottom},
    };
    for (const Binding& binding : bindings) {
        // Copied by value into the handler, since the table is gone when Create returns.
        ScrollCode code = binding.code;
        m_sink->On(*Native(), binding.type, [this, code](wxEvent& event) {
            auto& scroll = static_cast<wxScrollWinEvent&>(event);
            ScrollBy(scroll.GetOrientation() == wxVERTICAL, code, scroll.GetPosition());
        });
    }
    return true;
}

void ScrollView::SetScrollSizes(gdi::Size total, gdi::Size page, gdi::Size line)
{
    m_total = total;
    // A total of 800 by 1200 gives a default page of 80 by 120 and a line of 8 by 12. The minimum
    // of 1 keeps a small document scrolling: a total of 50 would otherwise give a line of 0.
    m_page = {page.width > 0 ? page.width : std::max(1, total.width / 10),
              page.height > 0 ? page.height : std::max(1, total.height / 10)};
    m_line = {line.width > 0 ? line.width : std::max(1, total.width / 100),
              line.height > 0 ? line.height : std::max(1, total.height / 100)};
    UpdateScrollBars();
    Invalidate();
}

gdi::Point ScrollView::GetScrollPosition() const
{
    return m_position;
}

void ScrollView::ScrollToPosition(gdi::Point position)
{
    // Any value may be passed, as UpdateScrollBars clamps it; before the window exists it stays as
    // given.
    m_position = position;
    UpdateScrollBars();
    Invalidate();
}

void ScrollView::OnSize(gdi::Size)
{
    UpdateScrollBars();
}

void ScrollView::UpdateScrollBars()
{
    wxWindow* native = Native();
    if (!native)
        return;
    gdi::Size client = ClientSize();
    auto axis = [&](int orient, int total, int visible, int& position) {
        // Content that fits, or a window without room, goes back to 0 and loses its bar. This also
        // ensures that the upper bound of the clamp below is not negative.
        if (total <= visible || visible <= 0) {
            position = 0;
            native->SetScrollbar(orient, 0, 0, 0);
            return;
        }
        // With a total of 1000 and 300 visible the range is 0 to 700, so a position of 900 left
        // from a larger document becomes 700.
        position = std::clamp(position, 0, total - visible);
        native->SetScrollbar(orient, position, visible, total);
    };
    axis(wxHORIZONTAL, m_total.width, client.width, m_position.x);
    axis(wxVERTICAL, m_total.height, client.height, m_position.y);
}

void ScrollView::ScrollBy(bool vertical, ScrollCode code, int thumb)
{
    // A reference, so the new position lands in the chosen axis of m_position.
    int& position = vertical ? m_position.y : m_position.x;
    int line = vertical ? m_line.height : m_line.width;
    int page = vertical ? m_page.height : m_page.width;
    int total = vertical ? m_total.height : m_total.width;
    // Bottom aims at the total; the window's size narrows it when the bars are updated.
    if (const std::optional<int> next =
            NextScrollPosition(code, position, thumb, {line, page, total}))
        position = *next;
    UpdateScrollBars();
    Invalidate();
}

void ScrollView::OnPaint(Painter& painter)
{
    Window::OnPaint(painter);
    // Shifted after the base has painted in window coordinates. At a vertical position of 120,
    // document row 150 is drawn at window row 30.
    painter.SetOrigin({-m_position.x, -m_position.y});
    OnDraw(painter);
}

} // namespace ui
