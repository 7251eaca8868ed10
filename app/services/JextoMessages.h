// The program's 14 registered window messages, registered by name when the program starts so that
// every process of the device gets the same numbers. Only the three that one start-up of the
// program posts to a running copy are taken from other processes, each with both integers checked;
// the others (the captured picture among them) never leave the process.
#pragma once

#include "platform/ui/Messages.h"

struct JextoMessageIds {
    ui::MessageId showNoteView = 0;        // MSG_JEXTO_SHOW_NOTE_VIEW
    ui::MessageId switchNote = 0;          // MSG_JEXTO_SWITCH_NOTE, wParam the note number
    ui::MessageId doneSettingSnooze = 0;   // MSG_JEXTO_DONE_SETTING_SNOOZE
    ui::MessageId showAnyElapsedAlarm = 0; // MSG_JEXTO_SHOW_ANY_ELAPSED_ALARM
    ui::MessageId resetViewAfterLaunchedWithSip = 0; // MSG_JEXTO_RESET_VIEW_AFTER_LAUNCHED_WITH_SIP
    ui::MessageId listViewTapAndHold = 0;            // MSG_JEXTO_LIST_VIEW_TAP_AND_HOLD
    ui::MessageId showNoteSummaryView = 0;           // MSG_JEXTO_SHOW_NOTE_SUMMARY_VIEW
    ui::MessageId changeCategory = 0;                // MSG_JEXTO_CHANGE_CATEGORY
    ui::MessageId newNoteFromNewMenu = 0;            // MSG_NEW_NOTE_FROM_NEWMENU
    ui::MessageId newNoteFromCapture = 0;    // MSG_NEW_NOTE_FROM_CAPTURE, the picture as object
    ui::MessageId capture = 0;               // MSG_CAPTURE
    ui::MessageId setInitialDialogFocus = 0; // MSG_JEXTO_SET_INITIAL_DIALOG_FOCUS
    ui::MessageId dialogRaiseSip = 0;        // MSG_JEXTO_DIALOG_RAISE_SIP
    ui::MessageId notifyJexto = 0;           // MSG_NOTIFY_JEXTO
};

// Registers the messages (again after a reset of the registrations) and allows the cross-process ones.
const JextoMessageIds& RegisterJextoMessages();
// The numbers as last registered.
const JextoMessageIds& JextoMessages();
