/*
 * Fills one file-wide table of message numbers by name and opens three of them to other processes.
 * RegisterJextoMessages writes into that table and JextoMessages hands out the same object, so a
 * reference kept from either shows the new numbers after a later registration. Until the first
 * registration every number is 0.
 */
#include "app/services/JextoMessages.h"

#include <cstdint>

namespace {

JextoMessageIds g_ids;

} // namespace

const JextoMessageIds& RegisterJextoMessages()
{
    JextoMessageIds& ids = g_ids;
    ids.showNoteView = ui::RegisterMessage("MSG_JEXTO_SHOW_NOTE_VIEW");
    ids.switchNote = ui::RegisterMessage("MSG_JEXTO_SWITCH_NOTE");
    ids.doneSettingSnooze = ui::RegisterMessage("MSG_JEXTO_DONE_SETTING_SNOOZE");
    ids.showAnyElapsedAlarm = ui::RegisterMessage("MSG_JEXTO_SHOW_ANY_ELAPSED_ALARM");
    ids.resetViewAfterLaunchedWithSip =
        ui::RegisterMessage("MSG_JEXTO_RESET_VIEW_AFTER_LAUNCHED_WITH_SIP");
    ids.listViewTapAndHold = ui::RegisterMessage("MSG_JEXTO_LIST_VIEW_TAP_AND_HOLD");
    ids.showNoteSummaryView = ui::RegisterMessage("MSG_JEXTO_SHOW_NOTE_SUMMARY_VIEW");
    ids.changeCategory = ui::RegisterMessage("MSG_JEXTO_CHANGE_CATEGORY");
    ids.newNoteFromNewMenu = ui::RegisterMessage("MSG_NEW_NOTE_FROM_NEWMENU");
    ids.newNoteFromCapture = ui::RegisterMessage("MSG_NEW_NOTE_FROM_CAPTURE");
    ids.capture = ui::RegisterMessage("MSG_CAPTURE");
    ids.setInitialDialogFocus = ui::RegisterMessage("MSG_JEXTO_SET_INITIAL_DIALOG_FOCUS");
    ids.dialogRaiseSip = ui::RegisterMessage("MSG_JEXTO_DIALOG_RAISE_SIP");
    ids.notifyJexto = ui::RegisterMessage("MSG_NOTIFY_JEXTO");

    // "NextAlarmId" is a 32-bit value (0xFFFFFFFF when no alarm is set); the frame takes the low
    // 16 bits as the note number, as it does for every note number.
    constexpr ui::ArgumentRange kNone{0, 0};
    // The permissions go by number, so they must follow the registrations above. The second
    // integer must be 0 for all three; only switchNote takes a first integer other than 0.
    ui::AllowFromOtherProcesses(ids.switchNote, {0, UINT32_MAX}, kNone);
    ui::AllowFromOtherProcesses(ids.showAnyElapsedAlarm, kNone, kNone);
    ui::AllowFromOtherProcesses(ids.capture, kNone, kNone);
    return ids;
}

const JextoMessageIds& JextoMessages()
{
    return g_ids;
}
