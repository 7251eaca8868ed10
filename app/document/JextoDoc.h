// The program's one document: it owns the note file (one NoteList) for the whole run and at most one
// current note, the note the note and alarm views show and most commands act on. It tells its views
// what to do through update hints, keeps the mode word of the current note's drawing, and sets the
// ink colour and pen tool preferences. A missing current note (an empty note file, a note that would
// not load) is reported as none, never used. When the note file cannot be written or read, the
// current note stays in memory and the user is told, at every command that fails.
#pragma once

#include "app/document/UpdateHints.h"

#include "Shared/NoteList.h"
#include "platform/ui/Document.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Note;
class VoiceScratchFile;

// What the frame follows after a change to the current note, in this order: the alarm (its
// schedule, the Today values, the caption and the alarm button), else the caption alone; then the
// note's buttons.
struct NoteNews {
    bool alarm = false;
    bool caption = false;
    bool buttons = false;
};

// When a change is saved: at once; only when the views found the note changed; or by the next
// save (the copy of a note, a picture the user goes on with).
enum class NoteSave { Now, WhenChanged, Later };

// One change to the current note, made whole by CJextoDoc::ChangeCurrentNote in the order of its
// fields.
struct NoteChange {
    // The views first store what they show (the drawing, the recording); not where the change
    // replaces it.
    bool storeViews = true;
    // The change itself; none when what the views store is the change (a recording).
    std::function<void(Note&)> write = {};
    // The hint with which the views then show the changed note, and what it carries (a picture).
    std::optional<int> show = {};
    ui::UpdateObject* shown = nullptr;
    // The views store what they now show (a drawing cleared).
    bool storeShown = false;
    NoteSave save = NoteSave::Now;
    NoteNews news = {};
};

// What the frame is told after a change: what to follow, whether the note was stored (true when
// no save was due), and the note's due time before the change.
struct NoteChanged {
    NoteNews news = {};
    bool stored = true;
    uint32_t dueBefore = 0;
};

// What the document needs of the program around it.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // The note file's path on this machine, and as the user knows it.
    virtual std::string GetNoteFilePath() = 0;
    virtual std::u16string GetNoteFileDevicePath() = 0;
    // The file layer the note file lives on (tests put a failing one in place).
    virtual StoreFileSystem& GetNoteFileSystem() { return PosixFileSystem(); }
    // A device path on this machine; empty when it has none.
    virtual std::string HostPathOf(const std::u16string& /*devicePath*/) { return {}; }
    // The scratch file that holds the current note's recording.
    virtual VoiceScratchFile& GetVoiceScratchFile() = 0;
    // Started with an "Index" word: each reset then asks the frame to show the note view.
    virtual bool IsOpenedWithIndex() const = 0;
    virtual uint32_t ReadNextAlarmId() = 0;
    // The horizontal dots per inch of the screen scaling rule.
    virtual int GetLogPixelsX() = 0;
    // MSG_JEXTO_SHOW_NOTE_VIEW to the program's own top-level windows, at once.
    virtual void BroadcastShowNoteView(uint32_t wParam) = 0;
};

class CJextoDoc : public ui::Document {
public:
    explicit CJextoDoc(DocumentHost& host);
    // Writes back a changed current note, then saves the preferences and closes the note file.
    ~CJextoDoc() override;

    NoteList& GetNoteList() { return m_noteList; }

    // ---- The current note ----
    // The current note; with none, note 0 is loaded and made current. Null when there is none to
    // load (an empty note file) or it would not load.
    Note* GetCurrentNote();
    // The note becomes current (the document owns it): the changed flag is cleared and the bitmap
    // mode becomes that of its drawing. A note current before is freed first.
    void SetCurrentNote(std::unique_ptr<Note> note);
    // Chooses the current note anew: note n when 0 <= n < count, else note 0; none in an empty file
    // (HasNoNotes). The note current before is let go without being written: the callers reset when
    // it is unchanged, or when its record has just been deleted.
    void ResetCurrentNote(int n);
    // Destroys the current note, which writes itself back first when changed. When that write
    // fails the note stays current and changed (false), and the user is told.
    bool FreeCurrentNote();
    // Writes the current note. On failure it stays changed, to be stored by the next save that
    // can write, and the user is told.
    bool SaveCurrentNote();
    // The same for the program's own retries: a failure is not said again while it lasts.
    bool SaveCurrentNoteQuietly();
    // Told the record number of each current note this document writes, whichever command writes
    // it; none stops the telling.
    void TellNoteStored(std::function<void(uint16_t)> listener)
    {
        m_noteStored = std::move(listener);
    }
    // The one road for a change to the current note: the views store theirs, the change is
    // written, the views show it, the note is saved and the listener is told, so no command can
    // leave a step out or take them in another order. False when the note could not be stored
    // (the user has been told).
    bool ChangeCurrentNote(const NoteChange& change);
    // Told after each change made so; none stops the telling.
    void TellNoteChanged(std::function<void(const NoteChanged&)> listener)
    {
        m_noteChangedListener = std::move(listener);
    }
    // Makes note n current, writing back the note being left first. While the note file cannot be
    // written or read the current note stays as it is (false) and the user is told; a note that
    // does not exist leaves none current, as a note that would not load.
    bool SwitchCurrentNote(uint16_t n);
    // Appends a new note with the default header, not yet current; none when the note file takes
    // no more, after telling the user why.
    std::unique_ptr<Note> CreateNote();
    // The number of notes. While the note file cannot be read, the number last read: a failed
    // read never shows as an empty file.
    uint16_t CountNotes();

    // ---- The end, and the start after it ----
    // Stores the current note one last time. One that cannot be stored is kept whole in a note file
    // of its own under a new name, beside the note file or else in "\My Documents", and the user is
    // told where and how to bring it back; only when no such file can be written is it said that the
    // note could not be kept.
    void StoreAtTheEnd();
    // Offers each note kept so at an earlier end; Yes adds it at the end of the notes and removes
    // its file.
    void OfferKeptNotes();

    // ---- The note file at the start ----
    // Why the note file could not be read when the document was made (then nothing was written).
    std::optional<StoreProblem> UnreadableAtStart() const { return m_unreadableAtStart; }
    // The notes read when bytes behind them were damage, kept in the file as they are.
    std::optional<uint16_t> NotesBeforeDamage() const { return m_notesBeforeDamage; }
    // Empties the current note but for its colour, deletes the voice scratch file, lets the views
    // store the blank state and writes the note, as a change of its alarm and its recording; false
    // when the write failed.
    bool ClearCurrentNote();

    bool HasNoNotes() const { return m_noNotes; }
    bool IsNoteChanged() const { return m_noteChanged; }
    void SetNoteChanged(bool changed) { m_noteChanged = changed; }
    uint32_t GetBitmapMode() const { return m_bitmapMode; }
    void SetBitmapMode(uint32_t mode) { m_bitmapMode = mode; }
    // The mode word itself, for the canvas to store and update.
    uint32_t& BitmapModeWord() { return m_bitmapMode; }

    // ---- Preferences and pens ----
    // Stores the preferences the user accepted (already in the note list's record). When they
    // cannot be stored the user is told why, and they stay to be offered again (false).
    bool StorePreferences(const NoteSettings& accepted);
    // The preferences accepted last that could not be stored; none once stored.
    const std::optional<NoteSettings>& UnstoredPreferences() const { return m_unstoredPreferences; }
    // A choice that cannot be stored is told, and the pen stays as the file has it.
    void SetInkColour(uint16_t colour);
    void SetPenTool(uint16_t tool);
    int GetPenWidth();

    // ---- Hints to every view ----
    void UpdateViewsSaveNote() { UpdateAllViews(nullptr, HINT_SAVE_NOTE); }
    void UpdateViewsShowNote() { UpdateAllViews(nullptr, HINT_SHOW_NOTE); }
    void UpdateViewsNewNote(int kind) { UpdateAllViews(nullptr, kind); }
    void UpdateViewsPictureReduced(ui::UpdateObject* picture)
    {
        UpdateAllViews(nullptr, HINT_PICTURE_REDUCED, picture);
    }
    void UpdateViewsPictureFullSize(ui::UpdateObject* picture)
    {
        UpdateAllViews(nullptr, HINT_PICTURE_FULL_SIZE, picture);
    }

    DocumentHost& Host() { return m_host; }

private:
    bool StoreCurrentNote(bool sayFailure);
    void TellStored(uint16_t readFrom) const
    {
        if (m_noteStored)
            m_noteStored(readFrom);
    }
    DocumentHost& m_host;
    // Tells the user why the command failed.
    void StoreFailed();
    // The note file was replaced under the current note: nothing goes into the file in its place
    // but the note's own changes, as a new last note. The same note object stays current (callers
    // hold it), now the new note, or the other file's note of its number when it had no changes.
    bool KeepNoteOfReplacedFile();
    // The current note's bytes as a new last note, the same object becoming it; false, the note as
    // it was, when the note file takes no more.
    bool AppendCurrentNoteAsNew();
    // The device path of the note file the current note was kept in; none when none could be made.
    std::optional<std::u16string> WriteKeptNoteFile();
    void ReadFailed();

    NoteList m_noteList;
    std::unique_ptr<Note> m_currentNote;
    std::function<void(uint16_t)> m_noteStored;
    std::function<void(const NoteChanged&)> m_noteChangedListener;
    std::optional<StoreProblem> m_unreadableAtStart;
    std::optional<uint16_t> m_notesBeforeDamage;
    std::optional<NoteSettings> m_unstoredPreferences;
    uint16_t m_knownNoteCount = 0;
    bool m_noNotes = false;
    bool m_noteChanged = false;
    uint32_t m_bitmapMode = 0;
};

// Said when the user sets out to change a locked note (ink, a picture, a recording); the note stays
// as it was.
inline constexpr char kNoteLockedText[] =
    "This note is locked and cannot be changed, tap the lock icon to unlock";
