/*
 * Passes a pen-down to the main frame's sound stop; without an app or frame nothing happens.
 */
#include "app/AlarmView.h"

#include "app/JextoApp.h"
#include "app/JextoFrameWnd.h"

CAlarmView::CAlarmView() = default;

CAlarmView::~CAlarmView() = default;

void CAlarmView::OnPenDown(gdi::Point)
{
    if (CJextoApp* app = JextoApp())
        if (CJextoFrameWnd* frame = app->GetMainFrame())
            frame->StopAlarmSound();
}
