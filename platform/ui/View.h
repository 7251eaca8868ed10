// Views: the windows inside a frame that show its document. A view is made as an object, given its
// window by the frame when it is swapped in, told to show the document once (OnInitialUpdate) and
// then on every update hint. A scroll view shows a document larger than its window and paints in
// the document's coordinates.
#pragma once

#include <memory>

#include "platform/gdi/Colour.h"
#include "platform/gdi/Geometry.h"
#include "platform/ui/Window.h"

namespace ui {

class Document;
class FrameWindow;
class Painter;
class UpdateObject;
namespace detail {
class EventSink;
}

class View : public Window {
public:
    View() = default;
    ~View() override;

    Document* GetDocument() const { return m_document; }
    // The frame the view's window was made in (which owns the view); null before Create.
    FrameWindow* GetParentFrame() const { return m_frame; }

    // Makes the view's window (hidden) in the frame's area; false when it cannot be made.
    virtual bool Create(FrameWindow& frame);
    // The first showing; by default the same as an update with hint 0.
    virtual void OnInitialUpdate();
    // A hint from the document; by default the view paints itself anew.
    virtual void OnUpdate(View* sender, int hint, UpdateObject* object);
    // Paints the view (in document coordinates for scroll views).
    virtual void OnDraw(Painter&) {}
    void OnPaint(Painter& painter) override;

private:
    friend class Document;
    Document* m_document = nullptr;
    FrameWindow* m_frame = nullptr;
};

class ScrollView : public View {
public:
    ScrollView();
    ~ScrollView() override;
    bool Create(FrameWindow& frame) override;
    // The document's size; a zero size turns scrolling off. A zero page or line takes a tenth or a
    // hundredth of the total.
    void SetScrollSizes(gdi::Size total, gdi::Size page = {}, gdi::Size line = {});
    gdi::Size TotalSize() const { return m_total; }
    // The document point at the window's top-left corner.
    gdi::Point GetScrollPosition() const;
    void ScrollToPosition(gdi::Point position);
    void OnPaint(Painter& painter) override;
    void OnSize(gdi::Size client) override;

private:
    void UpdateScrollBars();
    void ScrollBy(bool vertical, ScrollCode code, int thumb);

    gdi::Size m_total;
    gdi::Size m_page;
    gdi::Size m_line;
    gdi::Point m_position;
    std::unique_ptr<detail::EventSink> m_sink;
};

} // namespace ui
