// Helpers for the note store's tests: a temporary folder per test, whole-file reads and writes,
// and builders for hand-made note files and note buffers.
#pragma once

#include "Shared/Note.h"
#include "Shared/RecordStore.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class Note;
class StoreRecord;

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

using Bytes = std::vector<uint8_t>;

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);

Bytes U16(uint16_t v);
Bytes U32(uint32_t v);
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Repeat(uint8_t value, size_t n);

// A note file: header, a settings block of the given kind and contents, then records given as
// (contents, capacity) pairs written with kind 0.
struct RecordSpec {
    Bytes contents;
    uint32_t capacity;
};
Bytes NoteFileBytes(uint16_t settingsKind, const Bytes& settings,
                    const std::vector<RecordSpec>& records);

// A note over hand-made bytes, not attached to any file, and the bytes a record holds.
std::unique_ptr<Note> NoteOf(const Bytes& bytes);
Bytes BytesOf(const StoreRecord& record);

// The 18 default header bytes of a new note.
Bytes DefaultNoteHeader();
// An element: tag, then the given body bytes as they are.
Bytes Element(uint8_t tag, const Bytes& body);
// A title or body-text element holding `text` and its zero character.
Bytes TextElement(uint8_t tag, const std::u16string& text);

// Record n's bytes as the store reads them; empty when it cannot be read.
Bytes RecordBytes(RecordStore& store, uint16_t n);
