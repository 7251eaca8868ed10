// The view that shows the note of an elapsed alarm: its drawing without ink or tool bar, under the
// alarm view's own soft keys (OK, "Jexto Again", Delete Note). A tap anywhere silences the alarm and
// does nothing else; the answers are the frame's commands.
#pragma once

#include "app/JextoBaseView.h"

class CAlarmView : public CJextoBaseView {
public:
    CAlarmView();
    ~CAlarmView() override;

    void OnPenDown(gdi::Point point) override;
};
