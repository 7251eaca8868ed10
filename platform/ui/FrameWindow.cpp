/*
 * Keeps one view and a list of tool bars fitted into a top-level window. Create makes the screen,
 * lets OnCreate add to it and then lays out; Close runs the same path backwards. SwapToView
 * replaces the view and keeps the document's list of views in step. The view is owned here, the
 * document and the bars are not.
 */
#include "platform/ui/FrameWindow.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"

namespace ui {

FrameWindow::FrameWindow() = default;

FrameWindow::~FrameWindow()
{
    // Views and bars go before the screen they live on.
    m_activeView.reset();
    // A bar may outlive the frame, so its pointer back is cleared rather than left dangling.
    for (ToolBar* bar : m_bars)
        bar->m_frame = nullptr;
    m_bars.clear();
}

bool FrameWindow::Create(Document* document, const std::string& caption)
{
    if (Exists())
        return false;
    m_document = document;
    SetCaption(caption);
    if (!CreateScreen(false))
        return false;
    if (!OnCreate()) {
        m_activeView.reset();
        DestroyScreen();
        return false;
    }
    RecalcLayout();
    return true;
}

void FrameWindow::Close()
{
    if (!Exists())
        return;
    OnDestroy();
    Application* app = Application::Current();
    bool isMain = app && app->MainFrame() == this;
    m_activeView.reset();
    DestroyScreen();
    if (isMain)
        app->Quit(app->ExitCode());
}

View* FrameWindow::SwapToView(std::unique_ptr<View> view)
{
    if (!view || !Exists())
        return nullptr;
    Application* app = Application::Current();
    if (app)
        app->DoWaitCursor(1);
    View* shown = nullptr;
    if (view->Create(*this)) {
        // The old view leaves the document before it is destroyed, so no hint can reach a dead
        // view. Layout comes before the initial update, which therefore sees the final size.
        std::unique_ptr<View> old = std::move(m_activeView);
        if (old)
            old->Show(false);
        if (m_document) {
            m_document->AddView(*view);
            if (old)
                m_document->RemoveView(*old);
        }
        old.reset();
        m_activeView = std::move(view);
        RecalcLayout();
        m_activeView->OnInitialUpdate();
        m_activeView->Show(true);
        m_activeView->SetFocus();
        shown = m_activeView.get();
    }
    if (app)
        app->DoWaitCursor(-1);
    return shown;
}

void FrameWindow::RecalcLayout()
{
    if (!Exists())
        return;
    // Each bar cuts its height off what earlier bars left, so the first one added lies outermost.
    // In a 480x536 client area, a bottom bar of 46 and a top bar of 25 leave the view {0, 25, 480,
    // 490}.
    gdi::Rect free = ClientRect();
    for (ToolBar* bar : m_bars) {
        if (!bar->Exists())
            continue;
        int height = bar->Height();
        if (bar->GetDock() == Dock::Top) {
            bar->Move({free.left, free.top, free.right, free.top + height});
            free.top += height;
        } else {
            bar->Move({free.left, free.bottom - height, free.right, free.bottom});
            free.bottom -= height;
        }
    }
    if (m_activeView)
        m_activeView->Move(free);
}

bool FrameWindow::OnCommand(int id)
{
    if (CommandTarget::OnCommand(id))
        return true;
    if (m_activeView && m_activeView->OnCommand(id))
        return true;
    if (m_document && m_document->OnCommand(id))
        return true;
    Application* app = Application::Current();
    return app && app->OnCommand(id);
}

void FrameWindow::OnSize(gdi::Size)
{
    RecalcLayout();
}

void FrameWindow::AddBar(ToolBar& bar)
{
    // A bar is listed once, since a second entry would take its height from the view twice.
    if (std::find(m_bars.begin(), m_bars.end(), &bar) == m_bars.end())
        m_bars.push_back(&bar);
    RecalcLayout();
}

void FrameWindow::RemoveBar(ToolBar& bar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), &bar), m_bars.end());
    RecalcLayout();
}

} // namespace ui
