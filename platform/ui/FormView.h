// A view laid out from a form template, like a dialog inside the frame: its controls are made when
// the view's window is, in dialog units of the form's font, and tell the view what happens to them.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/View.h"

namespace ui {

class FormView : public ScrollView, public TemplateControls {
public:
    explicit FormView(int templateId);
    explicit FormView(DialogTemplate form);
    ~FormView() override;

    // The view's window and every control of the form; false when the form or a control is missing.
    bool Create(FrameWindow& frame) override;
};

} // namespace ui
