// The note file as the rest of the system sees it: a RecordStore whose records are notes and whose
// settings block holds the preferences record. It makes and loads notes (owned by the caller) and
// keeps an in-memory copy of the preferences that every LoadSettings refreshes from the file.
#pragma once

#include "Shared/Note.h"
#include "Shared/NoteSettings.h"
#include "Shared/RecordStore.h"

#include <memory>
#include <optional>
#include <string>

class NoteList : public RecordStore {
public:
    explicit NoteList(std::string path, StoreFileSystem& files = PosixFileSystem(),
                      Journaling journaling = Journaling::On);

    // Appends a note with the default header (the system passes index 0xFFFF); `index` becomes
    // its record number.
    std::unique_ptr<Note> CreateNote(uint16_t& index);
    std::unique_ptr<Note> LoadNote(uint16_t n);
    // Note n's header alone, as LoadNote would give it, without reading the rest of the note: what
    // a search over every note needs. None when the record cannot be read or is too short.
    std::optional<Note::Header> ReadNoteHeader(uint16_t n);

    // Refreshes the in-memory record from the file, converting an older settings block first;
    // changes made through the reference are lost unless SaveSettings runs before the next call.
    NoteSettings& LoadSettings();
    bool SaveSettings();
    // Writes the record only when it came from the file or was changed since: preferences never
    // read (the file was held) must not overwrite the stored ones with defaults.
    void SaveSettingsAndClose();

private:
    bool ResizeSettingsBlock(uint32_t storedSize);

    NoteSettings m_settings;
    NoteSettings m_settingsKnown; // as last read from or written to the file (defaults before)
    bool m_settingsFromFile = false;
    uint32_t m_settingsGeneration = 0;
};
