// The program's frame: the top-level window that shows one view of its document at a time, lays
// out its tool bars and the view, swaps views (the new one is made, swapped in, the old one
// destroyed) and routes commands: the frame's own handlers, then the active view, the document and
// the application.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TopLevelWindow.h"

namespace ui {

class Document;
class ToolBar;
class View;

class FrameWindow : public TopLevelWindow {
public:
    FrameWindow();
    ~FrameWindow() override;

    // Makes the window on the screen (not shown yet) for document (which may be null), then runs
    // OnCreate; when that fails the window is destroyed again and Create returns false.
    bool Create(Document* document, const std::string& caption);
    // The frame's own set-up once its window exists (bars, caption); false fails Create.
    virtual bool OnCreate() { return true; }
    // Runs before the window goes, while the views still exist.
    virtual void OnDestroy() {}
    // OnDestroy, then the window goes; when this is the application's main frame, the program ends.
    // Destroying the object without Close takes the window without OnDestroy.
    void Close();

    Document* GetDocument() const { return m_document; }
    View* GetActiveView() const { return m_activeView.get(); }

    // Creates view's window in the frame, adds it to the document in place of the active view,
    // destroys the old view, lays out, runs the new view's initial update and shows it. When the new
    // view's window cannot be made, the old view stays and the result is null.
    View* SwapToView(std::unique_ptr<View> view);
    // Places the tool bars at their edges and gives the view the rest of the frame's area.
    void RecalcLayout();

    bool OnCommand(int id) override;
    void OnSize(gdi::Size client) override;

protected:
    void OnCloseRequest() override { Close(); }

private:
    friend class View;
    friend class ToolBar;
    void AddBar(ToolBar& bar);
    void RemoveBar(ToolBar& bar);

    Document* m_document = nullptr;
    std::unique_ptr<View> m_activeView;
    std::vector<ToolBar*> m_bars;
};

} // namespace ui
