#pragma once
// The names the main program and its companions share across process boundaries: the registry
// keys and values the installation writes and the programs read, the Today values the main program
// publishes for the Today item, the start-up event the launchers wait on, and the command words the
// main program is started with. Every writer and reader takes them from here; nothing of ours is
// needed to include it.

#include <cstdint>

// ---- Registry: the install folder and the program's files ----
// HKEY_LOCAL_MACHINE: the package installer's record of the install folder.
inline constexpr char16_t kInstallKey[] = u"SOFTWARE\\Apps\\Quorvane Jexto";
// HKEY_CURRENT_USER: the program's profile key, and its FilePaths section.
inline constexpr char16_t kProfileKey[] = u"Software\\Quorvane\\Jexto";
inline constexpr char16_t kFilePathsKey[] = u"Software\\Quorvane\\Jexto\\FilePaths";
inline constexpr char16_t kInstallDirValue[] = u"InstallDir";
inline constexpr char16_t kAppNameValue[] = u"AppName";
inline constexpr char16_t kNoteFileNameValue[] = u"NoteFileName";
inline constexpr char16_t kNotifierAppNameValue[] = u"NotifierAppName";
inline constexpr char16_t kTempNoteWavFileNameValue[] = u"TempNoteWavFileName";

// ---- Registry: the next alarm, for the Today item ----
inline constexpr char16_t kTodayKey[] = u"Software\\Quorvane\\Jexto\\Today";
inline constexpr char16_t kNextAlarmTimeValue[] = u"NextAlarmTime"; // due time, 0: none
inline constexpr char16_t kNextAlarmIdValue[] = u"NextAlarmId";     // note number
inline constexpr uint32_t kNoAlarmId = 0xFFFFFFFF;

// ---- Start-up ----
// Set by the main program early in every start; the launchers wait on it.
inline constexpr char16_t kStartupEventName[] = u"Jexto_Event";
// The command words: one of these, or a note number followed by kIndexWordSuffix.
inline constexpr char kCaptureWord[] = "Capture";
inline constexpr char kNotifiedWord[] = "Notified";
inline constexpr char kNewWord[] = "New";
inline constexpr char kNoNoteWord[] = "-1";
inline constexpr char kIndexWordSuffix[] = "Index";
