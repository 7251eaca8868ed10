// The ids of the alarm dialog: its template, controls and the repeat kinds' strings. Fixed numbers,
// as the template and the string table carry them.
#pragma once

inline constexpr int IDD_ALARM = 160;

inline constexpr int IDC_ALARM_CANCEL = 2;
inline constexpr int IDC_ON_LABEL = 1003;
inline constexpr int IDC_AT_LABEL = 1004;
inline constexpr int IDC_REPEAT_LABEL = 1005;
inline constexpr int IDC_ALARM_DATE = 1006;
inline constexpr int IDC_ALARM_TIME = 1007;
inline constexpr int IDC_REPEAT = 1021;

// "No Repeat", "Hourly", "Weekdays", "Daily", "Weekly": the string of repeat kind k is 50500 + k.
inline constexpr int IDS_REPEAT_NONE = 50500;
