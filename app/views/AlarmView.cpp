#include "app/views/AlarmView.h"

#include <utility>

CAlarmView::CAlarmView(std::function<void()> silence) : m_silence(std::move(silence))
{
}

CAlarmView::~CAlarmView() = default;

void CAlarmView::OnPenDown(gdi::Point)
{
    m_silence();
}
