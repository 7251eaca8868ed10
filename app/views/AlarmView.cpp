/*
 * Runs the stored callback on each pen-down and leaves out the base view's handling.
 */
#include "app/views/AlarmView.h"

#include <utility>

CAlarmView::CAlarmView(CJextoDoc& doc, CanvasHost& host, std::function<void()> silence)
    : CJextoBaseView(doc, host), m_silence(std::move(silence))
{
}

CAlarmView::~CAlarmView() = default;

void CAlarmView::OnPenDown(gdi::Point)
{
    m_silence();
}
