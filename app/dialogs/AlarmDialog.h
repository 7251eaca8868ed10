// The alarm dialog: a date, a time of day and a repeat kind for the current note's alarm, shown in
// the device's local time. It refuses a time in the past, a time after 2106 and a missing repeat
// kind, and stays open with the user's choices until the time can be set or the dialog is cancelled.
#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class CanvasHost;

class CAlarmDialog : public ui::Dialog {
public:
    // The panel goes down when the dialog is left. REQUIRES: the host outlives the dialog.
    explicit CAlarmDialog(CanvasHost& panel, ui::Window* parent = nullptr);
    ~CAlarmDialog() override;

    // ---- The values: set before DoModal, read after it gave kDialogOk ----
    // Seconds since 1970 UTC.
    void SetAlarmTime(int64_t time) { m_alarmTime = time; }
    int64_t GetAlarmTime() const { return m_alarmTime; }
    void SetRepeat(uint16_t kind) { m_repeat = kind; }
    uint16_t GetRepeat() const { return m_repeat; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(gdi::Size size) override;

private:
    void CreateMenuBar();
    void FillRepeatCombo();

    CanvasHost& m_panel;
    int64_t m_alarmTime = 0;
    uint16_t m_repeat = 0;
    bool m_shown = false;
};
