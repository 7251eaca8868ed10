#include "Shared/NoteList.h"

#include "Shared/StoreFormat.h"

#include <algorithm>

using namespace StoreFormat;

NoteList::NoteList(std::string path, StoreFileSystem& files, Journaling journaling)
    : RecordStore(std::move(path), files, journaling)
{
}

std::unique_ptr<Note> NoteList::CreateNote(uint16_t& index)
{
    auto note = std::make_unique<Note>();
    // One change: the record never appears without its default header.
    if (!BeginChange())
        return nullptr;
    uint16_t at = index;
    bool ok = InsertRecord(at, static_cast<uint32_t>(NoteFormat::kHeaderSize), *note);
    if (ok) {
        note->SetHeaderDefaults();
        ok = note->SaveRecord();
    }
    if (!EndChange(ok)) {
        note->Detach(); // its record is gone again
        return nullptr;
    }
    index = at;
    return note;
}

std::unique_ptr<Note> NoteList::LoadNote(uint16_t n)
{
    auto note = std::make_unique<Note>();
    if (!ReadRecord(n, *note))
        return nullptr;
    note->EnsureHeader();
    return note;
}

std::optional<Note::Header> NoteList::ReadNoteHeader(uint16_t n)
{
    Note::Header header{};
    const std::optional<size_t> got = ReadRecordStart(n, header);
    if (got == header.size())
        return header;
    if (got != 0)
        return std::nullopt;
    // An empty record is given the default header when it is loaded.
    auto note = LoadNote(n);
    if (!note || !note->GetHeader(header))
        return std::nullopt;
    note->DiscardChanges();
    return header;
}

// Brings the settings block to the record's size; the records behind it move along.
bool NoteList::ResizeSettingsBlock(uint32_t storedSize)
{
    // The block written after the move replaces bytes that move away: saved with the move.
    bool ok = Preserve(kSettingsKindOffset, kSettingsHeadSize + NoteSettings::kSize);
    if (ok && storedSize < NoteSettings::kSize)
        ok = InsertGap(kSettingsContentsOffset + storedSize, NoteSettings::kSize - storedSize);
    else if (ok && storedSize > NoteSettings::kSize)
        ok = RemoveGap(kSettingsContentsOffset + NoteSettings::kSize,
                       storedSize - NoteSettings::kSize);
    EmptyRecordCache();
    return ok;
}

NoteSettings& NoteList::LoadSettings()
{
    // The conversion is one change: the block and the records behind it move together.
    if (!BeginChange())
        return m_settings;
    uint16_t kind = 0;
    uint32_t size = 0;
    bool ok = ReadSettingsHead(kind, size);
    if (ok && (kind != NoteSettings::kKind || size != NoteSettings::kSize)) {
        NoteSettings::Bytes bytes = m_settings.ToBytes();
        if (size != 0) {
            // An older, shorter record keeps its bytes and gains the current values for the rest.
            std::vector<uint8_t> stored(std::min<uint32_t>(size, NoteSettings::kSize));
            ok = ReadBytes(kSettingsContentsOffset, stored);
            if (ok)
                std::copy(stored.begin(), stored.end(), bytes.begin());
        }
        ok = ok && ResizeSettingsBlock(size);
        if (ok) {
            m_settings = NoteSettings::FromBytes(bytes);
            ok = WriteSettingsBlock(bytes.data(), NoteSettings::kKind, NoteSettings::kSize, false,
                                    true);
        }
    }
    if (ok) {
        NoteSettings::Bytes stored{};
        if (ReadSettingsBlock(stored, NoteSettings::kKind, NoteSettings::kSize)) {
            m_settings = NoteSettings::FromBytes(stored);
            m_settingsKnown = m_settings;
            m_settingsFromFile = true;
            m_settingsGeneration = FileGeneration();
        }
    }
    EndChange(ok);
    return m_settings;
}

bool NoteList::SaveSettings()
{
    if (!BeginChange())
        return false;
    // Preferences read from a file since replaced are not written into the one in its place.
    if (m_settingsFromFile && IsStale(m_settingsGeneration))
        return RefuseStale();
    uint16_t kind = 0;
    uint32_t size = 0;
    bool ok = ReadSettingsHead(kind, size);
    // An empty block with records behind it grows first; writing it in place would overwrite them.
    // The size check then has nothing left to guard: the room is the record's own.
    const bool grow = ok && size == 0 && FileSize().value_or(0) > kSettingsContentsOffset;
    if (grow)
        ok = ResizeSettingsBlock(0);
    if (ok) {
        const auto bytes = m_settings.ToBytes();
        ok = WriteSettingsBlock(bytes.data(), NoteSettings::kKind, NoteSettings::kSize, !grow,
                                false);
    }
    ok = EndChange(ok);
    if (ok) {
        m_settingsKnown = m_settings;
        m_settingsGeneration = FileGeneration();
    }
    return ok;
}

void NoteList::SaveSettingsAndClose()
{
    if (m_settingsFromFile || m_settings != m_settingsKnown)
        SaveSettings();
    CloseFile();
}
