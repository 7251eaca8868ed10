// The view that shows the note of an elapsed alarm, with the alarm view's own soft keys and no tool
// bar. For now it shows the note as the note view does and takes no input.
#pragma once

#include "JextoBaseView.h"

class CAlarmView : public CJextoBaseView {
public:
    CAlarmView();
    ~CAlarmView() override;
};
