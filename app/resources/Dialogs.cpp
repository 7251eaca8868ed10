/*
 * Builds the program's dialogs and texts in code and enters them in ui::Resources under the fixed
 * ids of the id headers. Each template function fills a fresh ui::DialogTemplate with a size, a
 * list of controls and mostly a caption, and returns it by value. RegisterJextoDialogs is the way
 * in from outside: it calls these functions, adds the results one by one and ends with the
 * strings. The table in ui::Resources is the only state changed, so the call has to come before a
 * dialog or string is looked up there. Positions and sizes are in dialog units, given as x, y,
 * width, height.
 */
#include "app/resources/Resources.h"

#include "app/resources/AlarmDialogIds.h"
#include "app/resources/DialogIds.h"
#include "app/resources/ResourceIds.h"

#include "platform/ui/Resources.h"

#include <algorithm>
#include <string>

namespace {

using ui::ControlKind;
using ui::Units;
namespace style = ui::style;

// Shared by the drop-down lists of all the templates here, so a change reaches the preferences,
// alarm and picture dialogs alike.
constexpr std::uint32_t kList = style::VerticalScroll | style::TabStop;

// Labels start at x 4 and the lists at x 58, in rows 15 units apart: 2, 17, 32, 47. The lists'
// heights run over the rows beneath (2 + 92 reaches 94, while the next row starts at 17), since,
// as in Windows templates, they count the opened list. The entries are not part of the template.
// Control ids need to be unique only within one dialog: 1008 is the colour button here and Cancel
// in the text dialogs.
ui::DialogTemplate PreferencesTemplate()
{
    ui::DialogTemplate t;
    t.units = {136, 164};
    t.caption = "Jexto Preferences";
    t.controls = {
        {IDC_PREF_CANCEL, ControlKind::Button, "Cancel", Units(74, 147, 50, 14), style::Hidden},
        {IDC_ALARM_SOUND, ControlKind::DropDownList, "", Units(58, 2, 64, 92), kList},
        {IDC_PLAY_TIME, ControlKind::DropDownList, "", Units(58, 17, 64, 71), kList},
        {IDC_REPEAT_COUNT, ControlKind::DropDownList, "", Units(58, 32, 64, 51), kList},
        {IDC_ALARM_SOUND_LABEL, ControlKind::Static, "Alarm Sound", Units(4, 2, 53, 8), 0},
        {IDC_PLAY_TIME_LABEL, ControlKind::Static, "Play Alarm For", Units(4, 17, 53, 8), 0},
        {IDC_REPEAT_ALARM_LABEL, ControlKind::Static, "Repeat Alarm", Units(4, 32, 55, 8), 0},
        {IDC_REPEAT_INTERVAL, ControlKind::DropDownList, "", Units(58, 47, 64, 51), kList},
        {IDC_REPEAT_AFTER_LABEL, ControlKind::Static, "Repeat After", Units(4, 47, 55, 8), 0},
        {IDC_COLOUR_BUTTON, ControlKind::Button, "", Units(72, 79, 50, 14), style::OwnerDraw},
        {IDC_COLOUR_LABEL, ControlKind::Static, "New Note Colour", Units(4, 79, 65, 8), 0},
        {IDC_VOICE_AS_ALARM, ControlKind::CheckBox, "Use Voice Note As Alarm Sound",
         Units(4, 95, 117, 10), 0},
        {IDC_CONFIRM_DELETE, ControlKind::CheckBox, "Confirm Note Clear And Delete",
         Units(4, 107, 117, 10), 0},
        {IDC_VOLUME_LABEL, ControlKind::Static, "Alarm Volume", Units(4, 63, 56, 8), 0},
        {IDC_VOLUME, ControlKind::TrackBar, "", Units(58, 62, 64, 15), 0},
        {IDC_TIMESTAMP_NEW, ControlKind::CheckBox, "Timestamp New Notes", Units(4, 120, 117, 10),
         0},
        {IDC_PREF_SCROLLBAR, ControlKind::ScrollBar, "", Units(126, 2, 10, 103), style::Vertical},
        {IDC_LARGE_NOTES, ControlKind::CheckBox, "Make Large Notes", Units(4, 132, 117, 10), 0},
    };
    return t;
}

// Sets no caption. The two pickers fill one row: the date runs from 3 to 85 and the time from 86
// to 131, with their labels above at the same x. The repeat list starts empty; its texts are
// registered separately, from IDS_REPEAT_NONE on.
ui::DialogTemplate AlarmTemplate()
{
    ui::DialogTemplate t;
    t.units = {136, 151};
    t.controls = {
        {IDC_ALARM_CANCEL, ControlKind::Button, "Cancel", Units(81, 58, 50, 14), style::Hidden},
        {IDC_ALARM_DATE, ControlKind::DatePicker, "", Units(3, 15, 82, 20), style::TabStop},
        {IDC_ALARM_TIME, ControlKind::TimePicker, "", Units(86, 15, 45, 20), style::TabStop},
        {IDC_ON_LABEL, ControlKind::Static, "On", Units(3, 5, 10, 8), 0},
        {IDC_AT_LABEL, ControlKind::Static, "At", Units(86, 5, 10, 8), 0},
        {IDC_REPEAT, ControlKind::DropDownList, "", Units(43, 41, 88, 48), kList},
        {IDC_REPEAT_LABEL, ControlKind::Static, "Repeat", Units(3, 42, 29, 8), 0},
    };
    return t;
}

// A single read-only edit that scrolls, because the tips are far longer than the dialog is high.
// The text is left empty here and registered apart as IDS_TIPS.
ui::DialogTemplate HelpTemplate()
{
    ui::DialogTemplate t;
    t.units = {134, 109};
    t.caption = "Jexto Tips";
    t.controls = {{IDC_HELP_TEXT, ControlKind::Edit, "", Units(1, 3, 131, 99),
                   style::Multiline | style::Border | style::VerticalScroll | style::ReadOnly}};
    return t;
}

// Serves both the note text and the note title dialog, which therefore share their control ids and
// differ only in caption, label and label width. The width is in dialog units and is given by the
// caller, not measured, so a longer label needs a larger number.
ui::DialogTemplate TextTemplate(const char* caption, const char* label, int labelWidth)
{
    ui::DialogTemplate t;
    t.units = {136, 151};
    t.caption = caption;
    t.controls = {
        {IDC_TEXT_EDIT, ControlKind::Edit, "", Units(1, 16, 134, 69),
         style::Multiline | style::WantReturn | style::VerticalScroll | style::Border |
             style::TabStop},
        {IDC_TEXT_CANCEL, ControlKind::Button, "Cancel", Units(96, 90, 39, 14), style::Hidden},
        {IDC_TEXT_DELETE, ControlKind::Button, "Delete", Units(50, 90, 39, 14), style::Hidden},
        {IDC_STATIC, ControlKind::Static, label, Units(4, 4, labelWidth, 8), 0},
    };
    return t;
}

// Lays the page out from a table, numbering icons and labels as it goes. The 10 rows hold 16
// icons, which take ids 1016 to 1031, and 10 labels, which take 1032 to 1041; the scroll bar has
// 1042. The ranges are full: one more icon would take the first label's id, and one more label the
// scroll bar's. Adding a row means moving the ids in the header first.
ui::DialogTemplate ExplainTemplate()
{
    // One line of the page: one or two pictures, their x positions, and the text with its own x. A
    // lone picture must stand in the first place, since the loop below stops at the first 0.
    struct Row {
        int icons[2]; // 0: none
        int iconX[2];
        int labelX;
        const char* text;
    } const rows[] = {
        {{IDB_NEW, 0}, {3, 0}, 32, "New Note"},
        {{IDB_CLEAR_NOTE, 0}, {3, 0}, 32, "Clear Note"},
        {{IDB_DELETE, 0}, {3, 0}, 32, "Delete Note"},
        {{IDB_LOCKED, IDB_UNLOCKED}, {3, 19}, 32, "Locked / Unlocked Note"},
        {{ID_PEN_THIN, ID_PEN_THICK}, {3, 19}, 32, "Thin / Thick Pen etc."},
        {{ID_PEN_ERASER, ID_PEN_TEXT}, {3, 19}, 32, "Eraser / Text Tool"},
        {{ID_INK_WHITE, ID_INK_BLACK}, {3, 18}, 32, "White Ink / Black Ink etc."},
        {{IDB_NO_VOICE, IDB_HAS_VOICE}, {3, 18}, 32, "Record Voice / Replay Voice"},
        {{IDB_ALARM_SET, IDB_NO_ALARM}, {3, 18}, 32, "Alarm Set / Alarm Not Set"},
        {{IDB_SWAP_VIEW, 0}, {3, 0}, 24, "Switch To Thumbnail Matrix"},
    };
    ui::DialogTemplate t;
    t.units = {134, 133};
    t.caption = "Jexto Icons Explained";
    int icon = IDC_EXPLAIN_FIRST_ICON;
    int label = IDC_EXPLAIN_FIRST_LABEL;
    int y = 5;
    for (const Row& row : rows) {
        // Labels are as wide as their texts need, about four units a character.
        const int width =
            std::min(102, std::max(32, static_cast<int>(std::string(row.text).size()) * 4));
        // The width is held between 32 and 102 units. "New Note" has 8 characters and gets 32;
        // "Record Voice / Replay Voice" has 27, would need 108 and is cut to 102, which from x 32
        // ends exactly at the dialog's width of 134.
        t.controls.push_back(
            {label++, ControlKind::Static, row.text, Units(row.labelX, y, width, 8), 0});
        // A picture is named by its id written as decimal text in the control's caption, so
        // IDB_CLEAR_NOTE becomes "138". Each icon starts one unit above its label and is two units
        // higher, which centres the two: in the first row the icon spans 4 to 14 and the label 5
        // to 13.
        for (int i = 0; i < 2 && row.icons[i]; ++i)
            t.controls.push_back({icon++, ControlKind::Static, std::to_string(row.icons[i]),
                                  Units(row.iconX[i], y - 1, 11, 10), 0});
        // Ten rows of 13 units put the last label at 5 + 9 * 13 = 122, ending at 130, just inside
        // the height of 133.
        y += 13;
    }
    t.controls.push_back({IDC_EXPLAIN_SCROLLBAR, ControlKind::ScrollBar, "", Units(124, 0, 10, 133),
                          style::Vertical});
    return t;
}

// The program's icon is given by number as text, here "300", as on the icon page. The plain texts
// share IDC_STATIC and so cannot be told apart by id; the link has an id of its own, and Notify,
// which in Windows makes a static report taps to its dialog.
ui::DialogTemplate AboutTemplate()
{
    ui::DialogTemplate t;
    t.units = {140, 102};
    t.controls = {
        {IDC_ABOUT_ICON, ControlKind::Static, std::to_string(IDB_PROGRAM_ICON),
         Units(51, 14, 20, 20), 0},
        {IDC_STATIC, ControlKind::Static, "Jexto Mobile For WM5", Units(4, 3, 115, 8),
         style::AlignCenter},
        {IDC_STATIC, ControlKind::Static, "Version 5.0", Units(5, 34, 109, 8), style::AlignCenter},
        {IDC_WEB_LINK, ControlKind::Static, "Url goes here", Units(7, 64, 126, 8), style::Notify},
        {IDC_STATIC, ControlKind::Static, "Copyright (C) Quorvane", Units(1, 86, 138, 8),
         style::AlignCenter},
    };
    return t;
}

// The folder choice is at the top, the list under it, then a grid of nine previews with a scroll
// bar to its right. Cancel is visible here, unlike in the preferences, alarm and text dialogs.
ui::DialogTemplate PhotoSelectorTemplate()
{
    ui::DialogTemplate t;
    t.units = {137, 154};
    t.caption = "Select An Image";
    t.controls = {
        {IDC_PHOTO_FOLDER_COMBO, ControlKind::DropDownList, "", Units(0, 0, 137, 153), kList},
        {IDC_PHOTO_FOLDER_LIST, ControlKind::ListBox, "", Units(0, 14, 137, 37),
         style::Border | style::VerticalScroll | style::Notify | style::TabStop},
        {IDC_PHOTO_SCROLLBAR, ControlKind::ScrollBar, "", Units(120, 55, 10, 75), style::Vertical},
        {IDC_PHOTO_CANCEL, ControlKind::Button, "Cancel", Units(85, 138, 50, 14), style::TabStop},
    };
    // The previews fill three columns 38 units apart and three rows 26 apart. Preview 5 is in
    // column 2 of row 1, so it lies at x 2 + 76 = 78 and y 54 + 26 = 80. The grid ends at x 112
    // and y 131, clear of the scroll bar at 120 and Cancel at 138. The ids come from a table
    // because they are not consecutive: 1009 is followed by 1012. The loop's 9 must match the
    // table's size.
    for (int i = 0; i < 9; ++i)
        t.controls.push_back({kPhotoPreviewIds[i], ControlKind::Button, "",
                              Units(2 + 38 * (i % 3), 54 + 26 * (i / 3), 34, 25),
                              style::OwnerDraw});
    return t;
}

// Adds the numbered choices first and the long help texts after them.
void RegisterStrings()
{
    // Three blocks, each numbered without a gap: 50200 to 50210, 50300 to 50311 and 50400 to
    // 50408. An entry put in the middle would shift the ids after it. The same wording may stand
    // under several ids, as "Forever" does at 50210 and 50311, because the blocks are independent.
    const std::pair<int, const char*> strings[] = {
        {50200, "1 Second"},   {50201, "2 Seconds"},  {50202, "5 Seconds"},  {50203, "10 Seconds"},
        {50204, "20 Seconds"}, {50205, "30 Seconds"}, {50206, "1 Minute"},   {50207, "2 Minutes"},
        {50208, "5 Minutes"},  {50209, "10 Minutes"}, {50210, "Forever"},

        {50300, "Never"},      {50301, "Once"},       {50302, "Twice"},      {50303, "3 Times"},
        {50304, "4 Times"},    {50305, "5 Times"},    {50306, "6 Times"},    {50307, "7 Times"},
        {50308, "8 Times"},    {50309, "9 Times"},    {50310, "10 Times"},   {50311, "Forever"},

        {50400, "10 Seconds"}, {50401, "30 Seconds"}, {50402, "1 Minute"},   {50403, "3 Minutes"},
        {50404, "5 Minutes"},  {50405, "10 Minutes"}, {50406, "15 Minutes"}, {50407, "30 Minutes"},
        {50408, "1 Hour"},
    };
    for (const auto& [id, text] : strings)
        ui::Resources::AddString(id, text);

    // An empty line between paragraphs, written with carriage returns because Windows edit
    // controls break lines at that pair. The line breaks of the source add nothing to the texts:
    // neighbouring literals are joined as they stand, so each piece has to carry its own space at
    // the join.
    const std::string paragraph = "\r\n\r\n";
    ui::Resources::AddString(IDS_TIPS,
                             std::string("Jexto lets you take quick notes in your own handwriting "
                                         "or by using the popup keyboard , it can "
                                         "even record your voice. You can use your notes to set "
                                         "reminders which will pop up whatever you "
                                         "are doing. You can even send your notes to others via "
                                         "Email or MMS if you have configured "
                                         "Pocket Outlook.") +
                                 paragraph +
                                 "Notes are made into reminders by setting an alarm. Alarms are "
                                 "set by tapping the clock icon. You can set "
                                 "a quick alarm by choosing one of the preset intervals. If you "
                                 "choose 'Custom' from the popup list you "
                                 "can set an alarm for any time in the future and tell Jexto "
                                 "whether you wish the alarm to be scheduled "
                                 "repeatedly." +
                                 paragraph +
                                 "New notes are created by tapping the New Note icon. You can step "
                                 "through notes using the on-screen "
                                 "scroll buttons or by using the Pocket PC's hard-scroll "
                                 "button(s). Notes are deleted by tapping the "
                                 "trashcan icon or cleared by tapping the Clear Note icon." +
                                 paragraph +
                                 "The Options menu Preferences selection displays a dialog that "
                                 "allows you to choose your alarm sound and "
                                 "duration, the colour of your new notes etc." +
                                 paragraph + "For more help on using Jexto for Pocket PC visit " +
                                 kJextoWebAddress);
    ui::Resources::AddString(
        IDS_SCREEN_GRAB_HELP,
        std::string("Jexto Screen Grab lets you make Jexto notes by capturing your Pocket PC's "
                    "screen display.") +
            paragraph +
            "You can enable the Jexto screen grab function by visiting StartMenu / Settings / "
            "Personal / Menus and "
            "checking the box to the left of the Jexto Screen Grab entry, and then tapping OK." +
            paragraph +
            " If you now tap the Start Menu icon you will see an entry in the Start Menu list for "
            "Jexto Screen grab." +
            paragraph +
            "Anytime you want to capture a sceen image you just have to Tap the Start Menu and "
            "select Jexto Screen "
            "Grab.");
}

} // namespace

// Pairs each dialog id with its template. The templates are built once, at this call, so a later
// change to a template function's inputs does not reach a dialog already registered.
void RegisterJextoDialogs()
{
    ui::Resources::AddDialog(IDD_PREFERENCES, PreferencesTemplate());
    ui::Resources::AddDialog(IDD_ALARM, AlarmTemplate());
    const char* const repeats[] = {"No Repeat", "Hourly", "Weekdays", "Daily", "Weekly"};
    // The string of a repeat kind is found by adding the kind to the base, so the order of the
    // array is fixed: kind 2 is 50502, "Weekdays". The bound of 5 must follow the array's length.
    for (int kind = 0; kind < 5; ++kind)
        ui::Resources::AddString(IDS_REPEAT_NONE + kind, repeats[kind]);
    ui::Resources::AddDialog(IDD_HELP, HelpTemplate());
    // The last argument is the label's width in dialog units, 36 for "Note Text:" and 52 for "Note
    // Title:".
    ui::Resources::AddDialog(IDD_BODY_TEXT, TextTemplate("Note Text", "Note Text:", 36));
    ui::Resources::AddDialog(IDD_NOTE_TITLE, TextTemplate("Note Title", "Note Title:", 52));
    ui::Resources::AddDialog(IDD_EXPLAIN_ICONS, ExplainTemplate());
    ui::Resources::AddDialog(IDD_ABOUTBOX, AboutTemplate());
    ui::Resources::AddDialog(IDD_PHOTO_SELECTOR, PhotoSelectorTemplate());
    RegisterStrings();
}
