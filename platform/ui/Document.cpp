/*
 * Keeps a document's list of views and each view's pointer back to it in step: attaching detaches
 * the view from its former document, and destruction clears the pointers.
 */
#include "platform/ui/Document.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace ui {

Document::~Document()
{
    for (View* view : m_views)
        view->m_document = nullptr;
}

void Document::AddView(View& view)
{
    if (view.m_document == this)
        return;
    if (view.m_document)
        view.m_document->RemoveView(view);
    m_views.push_back(&view);
    view.m_document = this;
}

void Document::RemoveView(View& view)
{
    auto it = std::find(m_views.begin(), m_views.end(), &view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view.m_document = nullptr;
}

void Document::UpdateAllViews(View* sender, int hint, UpdateObject* object)
{
    // OnUpdate may add or remove views, so the loop runs over a copy and skips those no longer
    // attached.
    std::vector<View*> views = m_views;
    for (View* view : views) {
        if (view == sender)
            continue;
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        view->OnUpdate(sender, hint, object);
    }
}

} // namespace ui
