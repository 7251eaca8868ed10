// The one command word a companion starts the main program with, and what each start does with
// it: the early stage (in every copy, before the single-instance check) and the main stage (in the
// copy that stays). Plain decisions, so they are tested without a window or a second process.
#pragma once

#include <string>
#include <string_view>

enum class StartWord {
    Capture,  // Tovik: a new note from a capture of the screen
    Notified, // the notifier: show the elapsed alarm
    New,      // the New menu: a new note
    Index,    // the Today item: show a note ("12Index")
    Ordinary, // "-1", an empty line and anything else
};

struct CommandWord {
    std::string text;
    StartWord kind = StartWord::Ordinary;
    // Index only: the decimal number the word starts with; 0 without digits or when the number
    // does not fit a note number.
    int noteNumber = 0;
};

// Words are compared whole and case-sensitively; "Index" is a case-sensitive part of the word,
// and "-1" is never an Index word. A word that is not UTF-8 is an ordinary start.
CommandWord ParseCommandWord(std::string_view text);

// The running copy as the early stage found it.
enum class RunningCopy {
    None,
    InBackground,
    InFront, // it is the foreground window
};

// What a registered message the early stage sends is.
enum class EarlyMessage {
    None,
    SwitchNote,       // MSG_JEXTO_SWITCH_NOTE with "NextAlarmId"
    ShowElapsedAlarm, // MSG_JEXTO_SHOW_ANY_ELAPSED_ALARM
    Capture,          // MSG_CAPTURE
};

struct EarlyStartPlan {
    bool openedWithIndex = false;
    int pauseMs = 0; // before the message goes
    EarlyMessage message = EarlyMessage::None;
    bool toRunningCopy = false; // posted to the running copy, else broadcast to our own windows
    bool requestElapsedAlarmCheck = false;
    // This copy ends after the early stage, the running copy brought to the front.
    bool endThisCopy = false;
};

EarlyStartPlan PlanEarlyStart(const CommandWord& word, RunningCopy running);

struct MainStartPlan {
    bool captureFirst = false;    // before any window exists
    bool openedWithIndex = false; // then ResetCurrentNote(noteNumber)
    int noteNumber = 0;
    bool newNote = false; // MSG_NEW_NOTE_FROM_NEWMENU once the window shows
    bool newNoteFromCapture = false;
};

MainStartPlan PlanMainStart(const CommandWord& word);
