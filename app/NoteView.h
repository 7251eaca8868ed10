// The view in which the user works on the current note. A plain stand-in until the note view with
// ink, text and the browse keys takes its place: it shows the current note and keeps the note menu.
#pragma once

#include "JextoBaseView.h"

#include "ui/Menu.h"

class CNoteView : public CJextoBaseView {
public:
    CNoteView();
    ~CNoteView() override;

    // Relabels the note menu about to open for the current note.
    void UpdateNoteMenu(ui::Menu& menu, int position);
};
