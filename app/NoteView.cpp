/*
 * Defines construction and destruction plainly; UpdateNoteMenu leaves the menu unchanged.
 */
#include "NoteView.h"

CNoteView::CNoteView() = default;

CNoteView::~CNoteView() = default;

void CNoteView::UpdateNoteMenu(ui::Menu&, int)
{
}
