#include "AlarmView.h"

CAlarmView::CAlarmView() = default;

CAlarmView::~CAlarmView() = default;
