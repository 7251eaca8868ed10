// Form templates and control ids of the two summary views.
#pragma once

inline constexpr int IDD_THUMBNAIL_LIST = 225;
inline constexpr int IDD_THUMBNAIL_MATRIX = 186;

// The list's rows: thumbnail, title, text, alarm and delete button of rows 1 to 3.
inline constexpr int IDC_LIST_THUMBNAIL[3] = {1040, 1039, 1038};
inline constexpr int IDC_LIST_TITLE[3] = {1010, 1017, 1022};
inline constexpr int IDC_LIST_TEXT[3] = {1011, 1018, 1023};
inline constexpr int IDC_LIST_ALARM[3] = {1013, 1020, 1025};
inline constexpr int IDC_LIST_DELETE[3] = {1016, 1021, 1026};
inline constexpr int IDC_LIST_SCROLLBAR = 1037;

// Cell i of the matrix is control 1008 + i.
inline constexpr int IDC_MATRIX_CELL0 = 1008;
inline constexpr int IDC_MATRIX_SCROLLBAR = 1036;
