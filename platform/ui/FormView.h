// A view laid out from a form template, like a dialog inside the frame: its controls are made when
// the view's window is, in dialog units of the form's font, and tell the view what happens to them.
#pragma once

#include <memory>
#include <optional>

#include "Controls.h"
#include "DialogTemplate.h"
#include "View.h"

namespace ui {

class FormView : public ScrollView {
 public:
  explicit FormView(int templateId);
  explicit FormView(DialogTemplate form);
  ~FormView() override;

  // The view's window and every control of the form; false when the form or a control is missing.
  bool Create(FrameWindow& frame) override;

  void BindControl(int id, std::unique_ptr<Control> control) { m_controls.Bind(id, std::move(control)); }
  Control* GetControl(int id) const { return m_controls.Find(id); }
  template <typename T>
  T* GetControlAs(int id) const {
    return m_controls.Get<T>(id);
  }
  Rect MapDialogRect(const Rect& units) const { return DialogUnitsToPixels(units, m_base); }
  int FontHeight() const { return m_fontHeight; }

 private:
  std::optional<DialogTemplate> m_form;
  ControlSet m_controls;
  DialogBaseUnits m_base;
  int m_fontHeight = 0;
};

}  // namespace ui
