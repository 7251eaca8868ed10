#include "app/dialogs/AlarmDialog.h"

#include "app/core/AlarmEngine.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/resources/AlarmDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/services/CanvasHost.h"

#include "platform/device/DateTimeText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

CAlarmDialog::CAlarmDialog(CanvasHost& panel, ui::Window*) : ui::Dialog(IDD_ALARM), m_panel(panel)
{
    MapCommand(ID_SOFTKEY_ACCEPT, [this] { CPreferencesDialog::OnSoftkeyAccept(*this); });
    MapCommand(ID_SOFTKEY_CANCEL, [this] { CPreferencesDialog::OnSoftkeyCancel(*this); });
}

CAlarmDialog::~CAlarmDialog() = default;

void CAlarmDialog::CreateMenuBar()
{
    TopLevelWindow::CreateMenuBar(IDR_ALARM_DIALOG_MENUBAR, true);
}

bool CAlarmDialog::OnInitDialog()
{
    m_shown = true;
    CreateMenuBar();
    if (ui::Control* cancel = GetControl(IDC_ALARM_CANCEL))
        cancel->Show(false);
    const device::LocalTime start = device::CurrentClock().ToLocal(m_alarmTime);
    if (auto* date = GetControlAs<ui::DatePicker>(IDC_ALARM_DATE))
        date->SetDate(start);
    if (auto* time = GetControlAs<ui::TimePicker>(IDC_ALARM_TIME)) {
        time->SetFormat("   HH:mm:ss   ");
        time->SetTime(start);
    }
    FillRepeatCombo();
    OnSize(ClientSize());
    return true;
}

void CAlarmDialog::FillRepeatCombo()
{
    auto* list = GetControlAs<ui::DropDownList>(IDC_REPEAT);
    if (!list)
        return;
    for (int kind = kRepeatNone; kind <= kRepeatWeekly; ++kind)
        list->SetItemData(list->AddItem(ui::Resources::LoadString(IDS_REPEAT_NONE + kind)), kind);
    list->SetSelection(list->FindItemData(m_repeat));
}

void CAlarmDialog::OnOK()
{
    const auto* date = GetControlAs<ui::DatePicker>(IDC_ALARM_DATE);
    const auto* time = GetControlAs<ui::TimePicker>(IDC_ALARM_TIME);
    const auto* list = GetControlAs<ui::DropDownList>(IDC_REPEAT);
    if (!date || !time || !list)
        return;
    device::LocalTime picked = date->Date();
    const device::LocalTime clock = time->Time();
    picked.hour = clock.hour;
    picked.minute = clock.minute;
    picked.second = clock.second;
    const device::Clock& deviceClock = device::CurrentClock();
    const int selection = list->Selection();
    const PickedAlarm checked =
        CheckPickedAlarm(picked, selection >= 0, deviceClock.Now(), deviceClock);
    if (checked.refusal) {
        ui::ShowMessage(*checked.refusal);
        return;
    }
    m_alarmTime = checked.time;
    m_repeat = static_cast<uint16_t>(list->ItemData(selection));
    EndDialog(ui::kDialogOk);
}

void CAlarmDialog::OnCancel()
{
    m_panel.LowerInputPanel();
    EndDialog(ui::kDialogCancel);
}

void CAlarmDialog::OnSize(gdi::Size size)
{
    // Each row is centred as a block across the width; the vertical layout stays the template's.
    auto centre = [&](int leftId, int rightId, std::initializer_list<int> ids) {
        const ui::Control* left = GetControl(leftId);
        const ui::Control* right = GetControl(rightId);
        if (!left || !right)
            return;
        const int blockLeft = left->RectInParent().left;
        const int dx = (size.width - (right->RectInParent().right - blockLeft)) / 2 - blockLeft;
        for (int id : ids)
            if (ui::Control* control = GetControl(id)) {
                const gdi::Rect rect = control->RectInParent();
                control->Move({rect.left + dx, rect.top, rect.right + dx, rect.bottom});
            }
    };
    centre(IDC_ALARM_DATE, IDC_ALARM_TIME,
           {IDC_ALARM_DATE, IDC_ON_LABEL, IDC_ALARM_TIME, IDC_AT_LABEL});
    centre(IDC_REPEAT_LABEL, IDC_REPEAT, {IDC_REPEAT_LABEL, IDC_REPEAT});
}
