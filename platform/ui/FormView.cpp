#include "FormView.h"

#include "Resources.h"

namespace ui {

FormView::FormView(int templateId) {
  if (const DialogTemplate* found = Resources::FindDialog(templateId)) m_form = *found;
}

FormView::FormView(DialogTemplate form) : m_form(std::move(form)) {}

FormView::~FormView() = default;

bool FormView::Create(FrameWindow& frame) {
  if (!m_form || !ScrollView::Create(frame)) return false;
  m_base = MeasureDialogFont(*m_form, m_fontHeight);
  if (!m_controls.CreateAll(*this, *m_form, m_base, m_fontHeight)) {
    DestroyWindow();
    return false;
  }
  return true;
}

}  // namespace ui
