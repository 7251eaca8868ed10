/*
 * Builds the view's window first and then the template's controls inside it, taking the window
 * down again when a control cannot be made.
 */
#include "platform/ui/FormView.h"

namespace ui {

FormView::FormView(int templateId) : TemplateControls(templateId)
{
}

FormView::FormView(DialogTemplate form) : TemplateControls(std::move(form))
{
}

FormView::~FormView() = default;

bool FormView::Create(FrameWindow& frame)
{
    if (!Template() || !ScrollView::Create(frame))
        return false;
    if (!MakeControls(*this)) {
        DestroyWindow();
        return false;
    }
    return true;
}

} // namespace ui
