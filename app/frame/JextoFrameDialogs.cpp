// The frame's commands that show a dialog of their own: the preferences, the help pages, the icon
// page and the about box. Each dialog lives for the length of its command.
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/HelpDialog.h"
#include "app/dialogs/PreferencesDialog.h"
#include "app/document/JextoDoc.h"
#include "app/frame/JextoFrameWnd.h"
#include "app/resources/DialogIds.h"

#include "Shared/NoteList.h"
#include "Shared/NoteSettings.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/Resources.h"

void CJextoFrameWnd::OnOptionsPreferences()
{
    CPreferencesDialog dialog(m_services);
    NoteSettings& settings = m_doc.GetNoteList().LoadSettings();
    if (m_viewKind == VIEW_ALARM)
        return;
    // Values accepted before but never stored come back, so that Accept can be tried again.
    const NoteSettings shown = m_doc.UnstoredPreferences().value_or(settings);
    dialog.SetAlarmSound(device::ToUtf8(shown.AlarmSoundName()));
    dialog.SetPlayTime(shown.PlayTime);
    dialog.SetRepeatCount(shown.RepeatCount);
    dialog.SetRepeatInterval(shown.RepeatInterval);
    dialog.SetNoteColour(shown.NewNoteColour);
    dialog.SetVoiceAsAlarm(shown.VoiceAsAlarm);
    dialog.SetConfirmDelete(shown.ConfirmDelete);
    dialog.SetVolume(shown.AlarmVolume);
    dialog.SetTimestampNew(shown.TimestampNew);
    dialog.SetLargeNotes(shown.LargeNotes != 0 ? 1 : 0);
    if (dialog.DoModal() != ui::kDialogOk)
        return;
    settings.SetAlarmSoundName(device::ToUtf16(dialog.GetAlarmSound()));
    settings.PlayTime = dialog.GetPlayTime();
    settings.RepeatCount = dialog.GetRepeatCount();
    settings.RepeatInterval = dialog.GetRepeatInterval();
    settings.NewNoteColour = dialog.GetNoteColour();
    settings.VoiceAsAlarm = dialog.GetVoiceAsAlarm();
    settings.ConfirmDelete = dialog.GetConfirmDelete();
    settings.AlarmVolume = dialog.GetVolume();
    settings.TimestampNew = dialog.GetTimestampNew();
    settings.LargeNotes = dialog.GetLargeNotes();
    m_doc.StorePreferences(settings);
}

namespace {

void ShowHelpPage(const char* title, int textId)
{
    CHelpDialog dialog;
    dialog.SetTitle(title);
    dialog.SetText(ui::Resources::LoadString(textId));
    dialog.DoModal();
}

} // namespace

void CJextoFrameWnd::OnHelpUsingjexto()
{
    ShowHelpPage("Jexto Tips", IDS_TIPS);
}

void CJextoFrameWnd::OnHelpJextoscreengrab()
{
    ShowHelpPage("Jexto Screen Grab", IDS_SCREEN_GRAB_HELP);
}

void CJextoFrameWnd::OnHelpAboutjexto()
{
    CAboutDialog dialog;
    dialog.DoModal();
}

void CJextoFrameWnd::OnHelpExplainicons()
{
    CExplainDialog dialog;
    dialog.DoModal();
}
