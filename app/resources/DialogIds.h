// The ids of the preferences, help, icon and about dialogs: their templates, controls, strings and
// pictures. Fixed numbers, as the templates and the string table carry them.
#pragma once

// ---- Templates ----
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_PREFERENCES = 162;
inline constexpr int IDD_EXPLAIN_ICONS = 163;
inline constexpr int IDD_HELP = 165;
inline constexpr int IDD_BODY_TEXT = 169;
inline constexpr int IDD_NOTE_TITLE = 170;

// ---- The title and body-text dialogs' controls ----
inline constexpr int IDC_TEXT_CANCEL = 1008;
inline constexpr int IDC_TEXT_DELETE = 1009;
inline constexpr int IDC_TEXT_EDIT = 1033;

// ---- The preferences dialog's controls ----
inline constexpr int IDC_PREF_CANCEL = 2;
inline constexpr int IDC_REPEAT_ALARM_LABEL = 1005;
inline constexpr int IDC_COLOUR_BUTTON = 1008;
inline constexpr int IDC_ALARM_SOUND_LABEL = 1009;
inline constexpr int IDC_PLAY_TIME_LABEL = 1010;
inline constexpr int IDC_REPEAT_AFTER_LABEL = 1011;
inline constexpr int IDC_VOLUME_LABEL = 1012;
inline constexpr int IDC_COLOUR_LABEL = 1013;
inline constexpr int IDC_PREF_SCROLLBAR = 1015;
inline constexpr int IDC_ALARM_SOUND = 1018;
inline constexpr int IDC_PLAY_TIME = 1019;
inline constexpr int IDC_REPEAT_COUNT = 1020;
inline constexpr int IDC_REPEAT_INTERVAL = 1021;
inline constexpr int IDC_VOICE_AS_ALARM = 1025;
inline constexpr int IDC_CONFIRM_DELETE = 1026;
inline constexpr int IDC_TIMESTAMP_NEW = 1027;
inline constexpr int IDC_LARGE_NOTES = 1028;
inline constexpr int IDC_VOLUME = 1032;

// ---- The help page, the icon page and the about box ----
inline constexpr int IDC_HELP_TEXT = 1026;
inline constexpr int IDC_EXPLAIN_FIRST_ICON = 1016;  // icons 1016-1031
inline constexpr int IDC_EXPLAIN_FIRST_LABEL = 1032; // labels 1032-1041
inline constexpr int IDC_EXPLAIN_SCROLLBAR = 1042;
inline constexpr int IDC_ABOUT_ICON = 1077;
inline constexpr int IDC_WEB_LINK = 1078;
// Statics nothing refers to.
inline constexpr int IDC_STATIC = -1;

// ---- Strings ----
inline constexpr int IDS_TIPS = 52000;
inline constexpr int IDS_SCREEN_GRAB_HELP = 52004;

// ---- The colour pop-up: commands and their pictures ----
inline constexpr int ID_NOTECOLOUR_WHITE = 131;
inline constexpr int ID_NOTECOLOUR_BLACK = 132;
inline constexpr int ID_NOTECOLOUR_YELLOW = 133;
inline constexpr int ID_NOTECOLOUR_PALEBLUE = 134;
inline constexpr int ID_NOTECOLOUR_PURPLE = 135;
inline constexpr int ID_NOTECOLOUR_BLUE = 161;
inline constexpr int ID_NOTECOLOUR_GREEN = 136;
inline constexpr int ID_NOTECOLOUR_RED = 137;
// The grey squares of the same colours, for low-colour displays.
inline constexpr int IDB_NOTE_GREY_YELLOW = 175;
inline constexpr int IDB_NOTE_GREY_PALEBLUE = 176;
inline constexpr int IDB_NOTE_GREY_PURPLE = 177;
inline constexpr int IDB_NOTE_GREY_BLUE = 178;
inline constexpr int IDB_NOTE_GREY_GREEN = 179;
inline constexpr int IDB_NOTE_GREY_RED = 180;
inline constexpr int IDB_NOTE_GREY_BLACK = 181;
inline constexpr int IDB_NOTE_GREY_WHITE = 182;

// ---- Pictures of the icon page and the about box ----
inline constexpr int IDB_CLEAR_NOTE = 138;
inline constexpr int IDB_LOCKED = 142;
inline constexpr int IDB_UNLOCKED = 148;
inline constexpr int IDB_PROGRAM_ICON = 300;

// The product's web page, shown in the about box and at the end of the tips.
inline constexpr const char* kJextoWebAddress = "https://quorvane.example";

// ---- The picture picker ----
inline constexpr int IDD_PHOTO_SELECTOR = 223;
inline constexpr int IDC_PHOTO_CANCEL = 1008;
inline constexpr int IDC_PHOTO_FOLDER_LIST = 1034;
inline constexpr int IDC_PHOTO_FOLDER_COMBO = 1049;
inline constexpr int IDC_PHOTO_SCROLLBAR = 1072;
// Previews 0 to 8, row by row.
inline constexpr int kPhotoPreviewIds[9] = {1009, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019};
