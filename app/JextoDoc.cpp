/*
 * Holds the one current note of the note file and carries out the commands on it, telling the
 * views by hints. A note let go with changes still writes itself, so dropping one without writing
 * needs DiscardChanges first. Most commands fetch the note through GetCurrentNote, which loads
 * note 0 when none is held.
 */
#include "JextoDoc.h"

#include "InkPen.h"
#include "VoiceScratchFile.h"

#include "Note.h"

CJextoDoc::CJextoDoc(DocumentHost& host) : m_host(host), m_noteList(host.GetNoteFilePath())
{
    ResetCurrentNote(0);
}

CJextoDoc::~CJextoDoc()
{
    // The note goes before the list closes, since a changed one writes itself through that list.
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
    if (!note || !note->GetBitmapMode(mode))
        mode = 0;
    m_bitmapMode = mode;
    m_currentNote = std::move(note);
}

void CJextoDoc::ResetCurrentNote(int n)
{
    m_noNotes = false;
    if (m_currentNote) {
        m_currentNote->DiscardChanges();
        m_currentNote.reset();
    }
    const uint16_t count = m_noteList.CountRecords();
    if (count == 0) {
        m_noNotes = true;
    } else {
        // A number out of range falls back to 0: with 3 notes, 2 stays 2, while 3 and -2 both give
        // 0.
        const uint16_t number = n >= 0 && n < count ? static_cast<uint16_t>(n) : 0;
        m_currentNote = m_noteList.LoadNote(number);
        if (m_host.IsOpenedWithIndex())
            m_host.BroadcastShowNoteView(m_host.ReadNextAlarmId());
    }
    m_bitmapMode = 0;
}

void CJextoDoc::FreeCurrentNote()
{
    m_currentNote.reset();
    m_noteChanged = false;
}

void CJextoDoc::SaveCurrentNote()
{
    if (!m_currentNote)
        return;
    m_currentNote->SaveRecord();
    m_noteChanged = false;
}

void CJextoDoc::ClearCurrentNote()
{
    Note* note = GetCurrentNote();
    if (!note)
        return;
    UpdateAllViews(nullptr, HINT_CLEAR_NOTE);
    const uint16_t colour = note->GetColour();
    note->ClearNote();
    note->SetColour(colour);
    // Removed before HINT_SAVE_NOTE, because a view answering that hint loads the scratch file's
    // voice into the note and would bring the cleared recording back.
    m_host.GetVoiceScratchFile().Remove();
    UpdateAllViews(nullptr, HINT_SAVE_NOTE);
    SaveCurrentNote();
}

void CJextoDoc::SetInkColour(uint16_t colour)
{
    m_noteList.LoadSettings().InkColour = colour;
    m_noteList.SaveSettings();
    UpdateAllViews(nullptr, HINT_PEN_CHANGED);
}

void CJextoDoc::SetPenTool(uint16_t tool)
{
    m_noteList.LoadSettings().PenTool = tool;
    m_noteList.SaveSettings();
    UpdateAllViews(nullptr, HINT_PEN_CHANGED);
}

int CJextoDoc::GetPenWidth()
{
    return ::GetPenWidth(m_noteList.LoadSettings().PenTool, m_host.GetLogPixelsX());
}
