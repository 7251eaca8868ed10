/*
 * Builds the soft-key menu bars and hands each one to ui::Resources under its IDR_ number.
 * RegisterJextoMenus is the way in; the builders above it are private to the file. Each builder
 * works from the inside out: a pop-up is filled first, then added to its parent, and the finished
 * bar is returned by value. A bar has one or two top entries, so whatever does not fit goes into a
 * pop-up. Only command numbers and texts are set here, not what the commands do.
 */
#include "app/resources/Resources.h"

#include "app/resources/ResourceIds.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"

namespace {

// Shared by the note and summary bars, so a change here shows in both. Each call builds a new
// menu.
ui::Menu HelpMenu()
{
    ui::Menu help;
    help.AddCommand(ID_HELP_ABOUTJEXTO, "&About Jexto")
        .AddCommand(ID_HELP_USINGJEXTO, "&Using Jexto")
        .AddCommand(ID_HELP_JEXTOSCREENGRAB, "Jexto Screen Grab");
    return help;
}

ui::Menu NoteMenuBar()
{
    ui::Menu note;
    note.AddCommand(ID_NOTE_LOCKUNLOCK, "&Lock")
        .AddCommand(ID_NOTE_COPY, "C&opy")
        .AddCommand(ID_NOTE_CLEAR, "Cl&ear")
        .AddSeparator()
        .AddCommand(ID_NOTE_IMPORTPHOTO, "Import  &Photo")
        .AddCommand(ID_EDIT_INSERTTIMESTAMP, "&Insert Timestamp")
        .AddCommand(ID_NOTE_ADDVOICENOTE, "&Add Voice Note")
        .AddCommand(ID_NOTE_EDITTEXT, "&Edit Text")
        .AddCommand(ID_NOTE_EDITTITLE, "Edit &Title");
    ui::Menu menu;
    menu.AddCommand(ID_NOTE_SEND, "&Send Note")
        .AddCommand(ID_MENU_SETALARM, "Set &Alarm")
        .AddSeparator()
        .AddCommand(ID_NOTE_DELETE, "&Delete Note")
        .AddSeparator()
        .AddCommand(ID_OPTIONS_PREFERENCES, "&Preferences")
        .AddSeparator()
        .AddPopup("&Note", note)
        .AddPopup("&Help", HelpMenu());
    ui::Menu bar;
    bar.AddCommand(ID_NOTE_NEWSMALL, "New").AddPopup("Menu", menu);
    return bar;
}

ui::Menu SummaryMenuBar()
{
    ui::Menu menu;
    menu.AddCommand(ID_OPTIONS_PREFERENCES, "&Preferences").AddPopup("&Help", HelpMenu());
    ui::Menu bar;
    bar.AddCommand(ID_NOTE_NEWSMALL, "New").AddPopup("Menu", menu);
    return bar;
}

// Its command numbers, 1008 to 1010, are used again as control ids in the summary forms, so the
// number alone does not tell where a command came from.
ui::Menu AlarmMenuBar()
{
    ui::Menu menu;
    menu.AddCommand(ID_ALARM_AGAIN, "Jexto Again").AddCommand(ID_ALARM_DELETENOTE, "Delete Note");
    ui::Menu bar;
    bar.AddCommand(ID_ALARM_OK, "OK").AddPopup("Menu", menu);
    return bar;
}

// For bars without a pop-up; the order of the two calls puts left before right.
ui::Menu TwoKeys(int left, const char* leftText, int right, const char* rightText)
{
    ui::Menu bar;
    bar.AddCommand(left, leftText).AddCommand(right, rightText);
    return bar;
}

ui::Menu TextDialogMenuBar()
{
    ui::Menu menu;
    menu.AddCommand(ID_MENU_CANCEL, "&Cancel").AddCommand(ID_MENU_DELETE, "&Delete");
    ui::Menu bar;
    bar.AddCommand(ID_SOFTKEY_ACCEPT, "Set").AddPopup("Menu", menu);
    return bar;
}

} // namespace

void RegisterJextoMenus()
{
    ui::Resources::AddMenu(IDR_NOTE_MENUBAR, NoteMenuBar());
    ui::Resources::AddMenu(IDR_SUMMARY_MENUBAR, SummaryMenuBar());
    ui::Resources::AddMenu(IDR_ALARM_MENUBAR, AlarmMenuBar());
    ui::Resources::AddMenu(IDR_TEXT_DIALOG_MENUBAR, TextDialogMenuBar());
    // Accept, Set and Done all issue ID_SOFTKEY_ACCEPT, so a dialog handles one command whatever
    // the key says.
    ui::Resources::AddMenu(IDR_PREFERENCES_MENUBAR,
                           TwoKeys(ID_SOFTKEY_ACCEPT, "Accept", ID_SOFTKEY_CANCEL, "Cancel"));
    ui::Resources::AddMenu(IDR_ALARM_DIALOG_MENUBAR,
                           TwoKeys(ID_SOFTKEY_ACCEPT, "Set", ID_SOFTKEY_CANCEL, "Cancel"));
    // The blank entry keeps Done in second place; the about bar has no such filler, so there Done
    // comes first.
    ui::Resources::AddMenu(IDR_HELP_MENUBAR,
                           TwoKeys(ID_SOFTKEY_BLANK, "     ", ID_SOFTKEY_ACCEPT, "Done"));
    ui::Menu about;
    about.AddCommand(ID_SOFTKEY_ACCEPT, "Done");
    ui::Resources::AddMenu(IDR_ABOUT_MENUBAR, about);
}
