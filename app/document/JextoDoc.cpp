/*
 * Moves the current note between the note file and memory, and keeps it from being lost when a
 * write fails. A change runs through ChangeCurrentNote into StoreCurrentNote; when the note file
 * turns out to have been replaced, KeepNoteOfReplacedFile takes over. At the end StoreAtTheEnd can
 * fall back to a separate file named by KeptNotePaths, the same list by which OfferKeptNotes finds
 * it later. m_noteList.Problem() explains the list's last failure, so it is read before the list
 * is put to other work.
 */
#include "app/document/JextoDoc.h"

#include "app/core/InkPen.h"
#include "app/core/VoiceScratchFile.h"
#include "app/document/NoteFileMessages.h"

#include "Shared/Note.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <vector>

namespace {

// The file would not open at all, as opposed to a record that is not there.
bool Unreadable(const StoreProblem& problem)
{
    // On these two kinds SwitchCurrentNote keeps the note it has and CountNotes answers from
    // memory; any other problem counts as a record that is not there.
    return problem.kind == StoreProblem::Kind::CannotOpen ||
           problem.kind == StoreProblem::Kind::NotANoteFile;
}

} // namespace

CJextoDoc::CJextoDoc(DocumentHost& host)
    : m_host(host), m_noteList(host.GetNoteFilePath(), host.GetNoteFileSystem())
{
    // One bracket: the damage check's walk of the record headers serves the count as well.
    const StoreBracket bracket(m_noteList);
    if (!bracket.Opened())
        m_unreadableAtStart = m_noteList.Problem();
    else if (m_noteList.BytesBehindRecords() > 0)
        m_notesBeforeDamage = m_noteList.CountRecords();
    // Still inside the bracket, so the count and the load share its opening. When started with an
    // index this already broadcasts through the host, during construction.
    ResetCurrentNote(0);
}

CJextoDoc::~CJextoDoc()
{
    // The order matters: storing needs the note list open, and the note, which is attached to that
    // list, has to go before the list is closed.
    StoreAtTheEnd();
    m_currentNote.reset();
    m_noteList.SaveSettingsAndClose();
}

Note* CJextoDoc::GetCurrentNote()
{
    if (!m_currentNote)
        m_currentNote = m_noteList.LoadNote(0);
    return m_currentNote.get();
}

void CJextoDoc::SetCurrentNote(std::unique_ptr<Note> note)
{
    m_currentNote.reset();
    m_noteChanged = false;
    uint32_t mode = 0;
    // Without a note, or when its mode cannot be read, the word is 0 and nothing carries over from
    // the note before.
    if (!note || !note->GetBitmapMode(mode))
        mode = 0;
    m_bitmapMode = mode;
    // A note made current is one the file holds: the first note of an empty file ends its emptiness.
    if (note)
        m_noNotes = false;
    m_currentNote = std::move(note);
}

void CJextoDoc::ResetCurrentNote(int n)
{
    m_noNotes = false;
    if (m_currentNote) {
        // A changed note writes itself back when destroyed. Discarding first prevents that, which
        // matters when its record has just been deleted and the number may now belong to another
        // note.
        m_currentNote->DiscardChanges();
        m_currentNote.reset();
    }
    const uint16_t count = CountNotes();
    if (count == 0) {
        m_noNotes = true;
    } else {
        // With 3 notes, n = 2 loads note 2, while n = 3 or n = -1 loads note 0.
        const uint16_t number = n >= 0 && n < count ? static_cast<uint16_t>(n) : 0;
        m_currentNote = m_noteList.LoadNote(number);
        if (m_host.IsOpenedWithIndex())
            m_host.BroadcastShowNoteView(m_host.ReadNextAlarmId());
    }
    m_bitmapMode = 0;
}

bool CJextoDoc::FreeCurrentNote()
{
    // Saved here and not left to the note's destruction, because only here can a failure still
    // stop the release and keep the note in memory.
    if (m_currentNote && m_currentNote->IsChanged() && !SaveCurrentNote())
        return false;
    m_currentNote.reset();
    m_noteChanged = false;
    return true;
}

bool CJextoDoc::SaveCurrentNote()
{
    return StoreCurrentNote(true);
}

bool CJextoDoc::SaveCurrentNoteQuietly()
{
    return StoreCurrentNote(false);
}

bool CJextoDoc::StoreCurrentNote(bool sayFailure)
{
    // Nothing to store counts as success, so callers need no check of their own.
    if (!m_currentNote)
        return true;
    // The listener knows the note by the record it was read from, also when it is kept as a new one.
    const uint16_t readFrom = m_currentNote->GetRecordIndex();
    if (!m_currentNote->SaveRecord()) {
        // A replaced file is no plain write failure: writing to the old record number could
        // overwrite a different note, so the note is kept by another road.
        if (m_noteList.Problem().kind == StoreProblem::Kind::Replaced) {
            const bool kept = KeepNoteOfReplacedFile();
            if (kept)
                TellStored(readFrom);
            return kept;
        }
        if (sayFailure)
            StoreFailed();
        return false;
    }
    // Cleared only after a successful write; after a failure the flag stays, and a later
    // NoteSave::WhenChanged still saves.
    m_noteChanged = false;
    TellStored(readFrom);
    return true;
}

bool CJextoDoc::SwitchCurrentNote(uint16_t n)
{
    // The note being left is written before anything else: when that fails, nothing has changed.
    if (m_currentNote && m_currentNote->IsChanged() && !SaveCurrentNote())
        return false;
    // Loaded before the current note is let go, so an unreadable file leaves the user with the
    // note on screen. A record that does not exist passes on as null and leaves none current.
    std::unique_ptr<Note> next = m_noteList.LoadNote(n);
    if (!next && Unreadable(m_noteList.Problem())) {
        ReadFailed();
        return false;
    }
    // A changed note was saved above, so nothing is left here that could fail, and the answer is
    // not looked at.
    FreeCurrentNote();
    SetCurrentNote(std::move(next));
    return true;
}

std::unique_ptr<Note> CJextoDoc::CreateNote()
{
    uint16_t index = StoreRecord::kNoRecord;
    std::unique_ptr<Note> created = m_noteList.CreateNote(index);
    if (!created)
        ui::ShowMessage(CannotMakeNoteText(m_host.GetNoteFileDevicePath(), m_noteList.Problem()));
    return created;
}

uint16_t CJextoDoc::CountNotes()
{
    const uint16_t count = m_noteList.CountRecords();
    if (count == 0 && Unreadable(m_noteList.Problem())) {
        // The current note proves that at least its own record exists: at index 4 with a known
        // count of 0, the answer is 5. A note without a record adds nothing.
        const uint16_t current =
            m_currentNote && m_currentNote->GetRecordIndex() != StoreRecord::kNoRecord
                ? static_cast<uint16_t>(m_currentNote->GetRecordIndex() + 1)
                : 0;
        return std::max(m_knownNoteCount, current);
    }
    m_knownNoteCount = count;
    return count;
}

bool CJextoDoc::KeepNoteOfReplacedFile()
{
    Note& note = *m_currentNote;
    const std::u16string file = m_host.GetNoteFileDevicePath();
    // Without changes of its own the note has nothing to rescue, so the same object is refilled
    // with the record of that number from the new file.
    if (!note.HasOwnChanges()) {
        const uint16_t index = note.GetRecordIndex();
        // Detached before the read, so the old contents cannot be written into the new file.
        note.Detach();
        if (m_noteList.ReadRecord(index, note))
            note.EnsureHeader();
        // Filling in a header is not the user's change; dropping it keeps the new file unwritten.
        note.DiscardChanges();
        m_noteChanged = false;
        ui::ShowMessage(ReplacedNoteFileText(file, ReplacedNote::Unchanged));
        UpdateViewsShowNote();
        return true;
    }
    if (!AppendCurrentNoteAsNew()) {
        ui::ShowMessage(ReplacedNoteFileText(file, ReplacedNote::NotAdded, m_noteList.Problem()));
        return false;
    }
    m_noteChanged = false;
    ui::ShowMessage(ReplacedNoteFileText(file, ReplacedNote::Added));
    return true;
}

bool CJextoDoc::AppendCurrentNoteAsNew()
{
    Note& note = *m_currentNote;
    // Copied first: the append hands the note a buffer of its own.
    const std::vector<uint8_t> bytes(note.Bytes().begin(), note.Bytes().end());
    uint16_t index = StoreRecord::kNoRecord;
    // Kind, index and generation are noted before the append, so that a failed one can be undone
    // completely.
    const uint16_t kind = note.GetRecordKind();
    const uint16_t readFrom = note.GetRecordIndex();
    const uint32_t readIn = note.Generation();
    if (m_noteList.AppendRecord(index, kind, bytes, note))
        return true;
    // Still the old file's note, changed: the next store tries again, the end keeps it.
    note.AttachBuffer(&m_noteList, readFrom, bytes);
    note.SetRecordKind(kind);
    note.SetStored(readIn, 0);
    // Opened only for its effect: access for writing marks the note changed, without which the
    // next save would pass it over.
    AccessScope changed(note, true);
    return false;
}

namespace {

// A note kept at the end goes beside the note file, else here.
constexpr char16_t kMyDocuments[] = u"\\My Documents\\";
// The names tried in each folder: "Notes kept 1.jxn" to "Notes kept 99.jxn".
constexpr int kMostKeptFiles = 99;

struct DevicePathParts {
    std::u16string folder; // with its last backslash
    std::u16string stem;
    std::u16string extension; // with its dot, or empty
};

DevicePathParts SplitDevicePath(const std::u16string& path)
{
    // "\Card\Notes.jxn" splits into "\Card\", "Notes" and ".jxn". Without a backslash the folder
    // is empty, and a name whose only dot comes first, such as ".jxn", is all stem.
    const size_t slash = path.find_last_of(u'\\');
    const size_t nameAt = slash == std::u16string::npos ? 0 : slash + 1;
    const std::u16string name = path.substr(nameAt);
    const size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos || dot == 0)
        return {path.substr(0, nameAt), name, u""};
    return {path.substr(0, nameAt), name.substr(0, dot), name.substr(dot)};
}

// The places a note kept at the end may be, in the order they are tried.
std::vector<std::u16string> KeptNotePaths(const std::u16string& noteFile)
{
    // Writing and offering both depend on this list, so a change to the names would leave files
    // kept earlier unfound. For "\Card\Notes.jxn" it runs from "\Card\Notes kept 1.jxn" to 99,
    // then through the same names in the second folder.
    const DevicePathParts parts = SplitDevicePath(noteFile);
    std::vector<std::u16string> paths;
    for (const std::u16string& folder : {parts.folder, std::u16string(kMyDocuments)})
        for (int n = 1; n <= kMostKeptFiles; ++n)
            paths.push_back(folder + parts.stem + u" kept " + device::ToUtf16(std::to_string(n)) +
                            parts.extension);
    return paths;
}

// A note file of one note at a path where nothing is, never over anything.
bool WriteOneNoteFile(StoreFileSystem& files, const std::string& path, const Note& note)
{
    // Creating fails when the path is taken, which holds even if a file appeared after the
    // caller's check.
    if (!files.CreateNew(path))
        return false;
    bool ok = false;
    {
        // The inner block ends the list's use of the file before a failed file is removed.
        NoteList kept(path, files);
        // The append attaches its result to this spare note, leaving the current one untouched.
        Note copy;
        uint16_t index = StoreRecord::kNoRecord;
        ok = kept.AppendRecord(index, note.GetRecordKind(), note.Bytes(), copy);
    }
    if (!ok)
        files.RemoveFile(path);
    return ok;
}

} // namespace

std::optional<std::u16string> CJextoDoc::WriteKeptNoteFile()
{
    StoreFileSystem& files = m_host.GetNoteFileSystem();
    std::u16string refusedFolder;
    for (const std::u16string& devicePath : KeptNotePaths(m_host.GetNoteFileDevicePath())) {
        const std::u16string folder = SplitDevicePath(devicePath).folder;
        const std::string path = m_host.HostPathOf(devicePath);
        // If "kept 1" exists and "kept 2" is refused, 3 to 99 in that folder are passed over and
        // the second folder begins at 1.
        if (path.empty() || folder == refusedFolder || files.Exists(path))
            continue;
        if (WriteOneNoteFile(files, path, *m_currentNote))
            return devicePath;
        // That folder takes no file: the next one may.
        refusedFolder = folder;
    }
    return std::nullopt;
}

void CJextoDoc::StoreAtTheEnd()
{
    // What the views stored is written even when the note counts as unchanged.
    if (!m_currentNote || (!m_currentNote->IsChanged() && !m_noteChanged))
        return;
    const uint16_t readFrom = m_currentNote->GetRecordIndex();
    // Calls SaveRecord directly, since SaveCurrentNote would report the failure before the
    // fallback below has been tried.
    if (m_currentNote->SaveRecord()) {
        m_noteChanged = false;
        TellStored(readFrom);
        return;
    }
    const std::u16string file = m_host.GetNoteFileDevicePath();
    if (m_noteList.Problem().kind == StoreProblem::Kind::Replaced) {
        if (!m_currentNote->HasOwnChanges()) {
            // Nothing of the user's is lost here, and a detached note writes nothing when it is
            // destroyed.
            m_currentNote->Detach();
            return;
        }
        if (AppendCurrentNoteAsNew()) {
            TellStored(readFrom);
            ui::ShowMessage(ReplacedNoteFileText(file, ReplacedNote::Added));
            return;
        }
    }
    // Holds the reason of the failed append if one was tried, else that of the save.
    const StoreProblem problem = m_noteList.Problem();
    const std::optional<std::u16string> kept = WriteKeptNoteFile();
    // Either way nothing more is tried: the program is ending.
    m_currentNote->Detach();
    m_noteChanged = false;
    ui::ShowMessage(kept ? NoteKeptAtTheEndText(file, problem, *kept)
                         : NoteNotKeptAtTheEndText(file, problem));
}

void CJextoDoc::OfferKeptNotes()
{
    StoreFileSystem& files = m_host.GetNoteFileSystem();
    const std::u16string file = m_host.GetNoteFileDevicePath();
    for (const std::u16string& devicePath : KeptNotePaths(file)) {
        const std::string path = m_host.HostPathOf(devicePath);
        if (path.empty() || !files.Exists(path))
            continue;
        // A file of such a name that holds no note is not one Jexto kept.
        NoteList keptFile(path, files);
        std::unique_ptr<Note> kept = keptFile.LoadNote(0);
        if (!kept)
            continue;
        // Keeps the loaded note from writing itself back into the kept file, which may be removed
        // below.
        kept->DiscardChanges();
        // Closed before the question, so the file is not held open while the user decides or when
        // it is removed.
        keptFile.CloseFile();
        if (ui::ShowMessage(OfferKeptNoteText(devicePath), device::MessageButtons::YesNo) !=
            device::MessageAnswer::Yes)
            continue;
        Note added;
        uint16_t index = StoreRecord::kNoRecord;
        // The kept file goes only after its note is in the note file. After a No or a failed
        // append it stays, to be offered again.
        if (!m_noteList.AppendRecord(index, kept->GetRecordKind(), kept->Bytes(), added)) {
            ui::ShowMessage(CannotAddKeptNoteText(file, m_noteList.Problem(), devicePath));
            continue;
        }
        files.RemoveFile(path);
    }
}

void CJextoDoc::StoreFailed()
{
    ui::ShowMessage(CannotStoreNoteText(m_host.GetNoteFileDevicePath(), m_noteList.Problem()));
}

void CJextoDoc::ReadFailed()
{
    ui::ShowMessage(CannotReadNotesText(m_host.GetNoteFileDevicePath(), m_noteList.Problem()));
}

bool CJextoDoc::ChangeCurrentNote(const NoteChange& change)
{
    // Taken before the views or the change can touch the note, so the listener can compare the old
    // due time with the new.
    const uint32_t dueBefore = m_currentNote ? m_currentNote->GetDueTime() : 0;
    if (change.storeViews)
        UpdateViewsSaveNote();
    if (change.write && m_currentNote)
        change.write(*m_currentNote);
    if (change.show)
        UpdateAllViews(nullptr, *change.show, change.shown);
    if (change.storeShown)
        UpdateViewsSaveNote();
    bool stored = true;
    // Tested only now because the views may have set m_noteChanged while storing.
    if (change.save == NoteSave::Now || (change.save == NoteSave::WhenChanged && m_noteChanged))
        stored = SaveCurrentNote();
    // Told after a failed save too, with stored false, since the note in memory has changed either
    // way.
    if (m_noteChangedListener)
        m_noteChangedListener({change.news, stored, dueBefore});
    return stored;
}

bool CJextoDoc::ClearCurrentNote()
{
    // GetCurrentNote loads note 0 if none is current; with no note at all, clearing counts as
    // done.
    if (!GetCurrentNote())
        return true;
    const auto clear = [this](Note& note) {
        // ClearNote would take the colour along, so it is carried across.
        const uint16_t colour = note.GetColour();
        note.ClearNote();
        note.SetColour(colour);
        m_host.GetVoiceScratchFile().Remove();
    };
    // The views must not store first, or they would put the old drawing back; they store once the
    // hint has blanked them.
    return ChangeCurrentNote({.storeViews = false,
                              .write = clear,
                              .show = HINT_CLEAR_NOTE,
                              .storeShown = true,
                              .news = {.alarm = true, .buttons = true}});
}

bool CJextoDoc::StorePreferences(const NoteSettings& accepted)
{
    if (m_noteList.SaveSettings()) {
        m_unstoredPreferences.reset();
        return true;
    }
    // Kept apart from the list's record, so the accepted values can be offered again later.
    m_unstoredPreferences = accepted;
    ui::ShowMessage(
        CannotStorePreferencesText(m_host.GetNoteFileDevicePath(), m_noteList.Problem()));
    return false;
}

void CJextoDoc::SetInkColour(uint16_t colour)
{
    m_noteList.LoadSettings().InkColour = colour;
    if (!m_noteList.SaveSettings())
        ui::ShowMessage(
            CannotStoreInkColourText(m_host.GetNoteFileDevicePath(), m_noteList.Problem()));
    // Sent after a failed save as well, so the views take up whichever pen the list then holds.
    UpdateAllViews(nullptr, HINT_PEN_CHANGED);
}

void CJextoDoc::SetPenTool(uint16_t tool)
{
    m_noteList.LoadSettings().PenTool = tool;
    if (!m_noteList.SaveSettings())
        ui::ShowMessage(CannotStorePenText(m_host.GetNoteFileDevicePath(), m_noteList.Problem()));
    UpdateAllViews(nullptr, HINT_PEN_CHANGED);
}

int CJextoDoc::GetPenWidth()
{
    // The leading :: is needed: inside the class, the member of the same name hides the free
    // function.
    return ::GetPenWidth(m_noteList.LoadSettings().PenTool, m_host.GetLogPixelsX());
}
