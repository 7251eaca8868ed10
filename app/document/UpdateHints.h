// The hints the document sends its views when the current note changes in a way they must follow.
// 0 is the first showing of a view; NOTE_SMALL and NOTE_LARGE (a new note of that size) are the
// note size kinds themselves.
#pragma once

#include "app/core/NoteBaseSize.h"

inline constexpr int HINT_INITIAL_UPDATE = 0;
inline constexpr int HINT_CLEAR_NOTE = 1;
inline constexpr int HINT_SAVE_NOTE = 2;
inline constexpr int HINT_SHOW_NOTE = 4;
inline constexpr int HINT_PEN_CHANGED = 8;
// NOTE_SMALL 16 and NOTE_LARGE 17 come from NoteBaseSize.h.
inline constexpr int HINT_PICTURE_REDUCED = 18;
inline constexpr int HINT_SCREEN_CHANGED = 20;
inline constexpr int HINT_PICTURE_FULL_SIZE = 21;
