// The main program's command ids, menu bar ids and picture ids. The numbers are the program's own
// and are fixed: menu bars, tool bars and pop-ups issue these commands, and the frame's message
// maps take them.
#pragma once

// ---- Commands ----
inline constexpr int ID_NOTE_NEWLARGE = 32771;
inline constexpr int ID_MENU_CANCEL = 32773;
inline constexpr int ID_NOTE_NEWSMALL = 32774;
inline constexpr int ID_NOTE_COPY = 32775;
inline constexpr int ID_NOTE_DELETE = 32776;
inline constexpr int ID_NOTE_CLEAR = 32777;
inline constexpr int ID_MENU_DELETE = 32779;
inline constexpr int ID_OPTIONS_PREFERENCES = 32786;
inline constexpr int ID_HELP_ABOUTJEXTO = 32793;
inline constexpr int ID_HELP_EXPLAINICONS = 32795;
inline constexpr int ID_EDIT_ERASEVOICENOTE = 32806;
inline constexpr int ID_HELP_USINGJEXTO = 32808;
inline constexpr int ID_NOTE_EDITTEXT = 32810;
inline constexpr int ID_NOTE_EDITTITLE = 32811;
inline constexpr int ID_EDIT_INSERTTIMESTAMP = 32812;
inline constexpr int ID_HELP_JEXTOSCREENGRAB = 32835;
inline constexpr int ID_NOTE_SEND = 32837;
inline constexpr int ID_MENU_SETALARM = 32838;
inline constexpr int ID_SOFTKEY_BLANK = 32850;
inline constexpr int ID_NOTE_IMPORTPHOTO = 32854;
inline constexpr int ID_NOTE_IMPORTMIROSLIP = 32855;
inline constexpr int ID_ALARM_MENU = 40000;
inline constexpr int ID_COLOUR_MENU = 40002;
inline constexpr int ID_NOTE_LOCKUNLOCK = 40003;
inline constexpr int ID_PEN_MENU = 40004;
inline constexpr int ID_SWAP_VIEW = 40005;
inline constexpr int ID_NOTE_ADDVOICENOTE = 40006;
inline constexpr int ID_NEXT_NOTE = 40010;
inline constexpr int ID_PREVIOUS_NOTE = 40011;
inline constexpr int ID_SOFTKEY_CANCEL = 40100;
inline constexpr int ID_SOFTKEY_ACCEPT = 40101;
inline constexpr int ID_ALARM_DELETENOTE = 1008;
inline constexpr int ID_ALARM_OK = 1009;
inline constexpr int ID_ALARM_AGAIN = 1010;
inline constexpr int ID_ALARM_NONE = 50000;
inline constexpr int ID_ALARM_1MIN = 50001;
inline constexpr int ID_ALARM_7DAYS = 50026;
inline constexpr int ID_ALARM_CUSTOM = 50027;

// The framework's own commands, taken by the application (no menu issues them).
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_APP_ABOUT = 57664;

// Ink colours and pen tools: the pop-up items' commands, which are also their pictures' ids.
inline constexpr int ID_INK_WHITE = 130;
inline constexpr int ID_INK_BLACK = 144;
inline constexpr int ID_INK_YELLOW = 145;
inline constexpr int ID_INK_PALEBLUE = 146;
inline constexpr int ID_INK_PURPLE = 147;
inline constexpr int ID_INK_RED = 149;
inline constexpr int ID_INK_GREEN = 150;
inline constexpr int ID_INK_BLUE = 151;
inline constexpr int ID_PEN_ERASER = 140;
inline constexpr int ID_PEN_THICK = 141;
inline constexpr int ID_PEN_TEXT = 153;
inline constexpr int ID_PEN_THIN = 154;
inline constexpr int ID_PEN_MEDIUM = 166;

// ---- Menu bars ----
inline constexpr int IDR_NOTE_MENUBAR = 237;
inline constexpr int IDR_SUMMARY_MENUBAR = 238;
inline constexpr int IDR_ALARM_MENUBAR = 235;
inline constexpr int IDR_TEXT_DIALOG_MENUBAR = 136;
inline constexpr int IDR_PREFERENCES_MENUBAR = 230;
inline constexpr int IDR_ALARM_DIALOG_MENUBAR = 233;
inline constexpr int IDR_HELP_MENUBAR = 234;
inline constexpr int IDR_ABOUT_MENUBAR = 236;

// The frame's icon, which also names the note template.
inline constexpr int IDR_MAINFRAME = 131;

// ---- Pictures (16 x 16) ----
// Pen tools and ink colours use the ids of their commands above.
inline constexpr int IDB_GREY_WHITE = 167;
inline constexpr int IDB_GREY_BLACK = 168;
inline constexpr int IDB_GREY_PALEBLUE = 169;
inline constexpr int IDB_GREY_YELLOW = 170;
inline constexpr int IDB_GREY_PURPLE = 171;
inline constexpr int IDB_GREY_BLUE = 172;
inline constexpr int IDB_GREY_GREEN = 173;
inline constexpr int IDB_GREY_RED = 174;
inline constexpr int IDB_ALARM_SET = 157;
inline constexpr int IDB_NO_ALARM = 152;
inline constexpr int IDB_NEW = 143;
inline constexpr int IDB_SWAP_VIEW = 186;
inline constexpr int IDB_DELETE = 139;
inline constexpr int IDB_HAS_VOICE = 165;
inline constexpr int IDB_NO_VOICE = 164;
inline constexpr int IDB_IMPORT = 229;
inline constexpr int IDB_PREVIOUS = 231;
inline constexpr int IDB_NEXT = 232;
