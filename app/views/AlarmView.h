// The view that shows the note of an elapsed alarm: its drawing without ink or tool bar, under the
// alarm view's own soft keys (OK, "Jexto Again", Delete Note). A tap anywhere silences the alarm and
// does nothing else; the answers are the frame's commands.
#pragma once

#include "app/views/JextoBaseView.h"

#include <functional>

class CAlarmView : public CJextoBaseView {
public:
    // A tap runs silence.
    CAlarmView(CJextoDoc& doc, CanvasHost& host, std::function<void()> silence);
    ~CAlarmView() override;

    void OnPenDown(gdi::Point point) override;

private:
    std::function<void()> m_silence;
};
