#include "NoteList.h"

#include "StoreFormat.h"

#include <algorithm>

using namespace StoreFormat;

NoteList::NoteList(std::string path, StoreFileSystem& files) : RecordStore(std::move(path), files)
{
}

std::unique_ptr<Note> NoteList::CreateNote(uint16_t& index)
{
    auto note = std::make_unique<Note>();
    if (!InsertRecord(index, static_cast<uint32_t>(NoteFormat::kHeaderSize), *note))
        return nullptr;
    note->SetHeaderDefaults();
    note->SaveRecord();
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

// Brings the settings block to the record's size; the records behind it move along.
bool NoteList::ResizeSettingsBlock(uint32_t storedSize)
{
    bool ok = true;
    if (storedSize < NoteSettings::kSize)
        ok = InsertGap(kSettingsContentsOffset + storedSize, NoteSettings::kSize - storedSize);
    else if (storedSize > NoteSettings::kSize)
        ok = RemoveGap(kSettingsContentsOffset + NoteSettings::kSize,
                       storedSize - NoteSettings::kSize);
    EmptyRecordCache();
    return ok;
}

NoteSettings& NoteList::LoadSettings()
{
    if (!Start())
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
        }
    }
    Stop();
    return m_settings;
}

bool NoteList::SaveSettings()
{
    if (!Start())
        return false;
    uint16_t kind = 0;
    uint32_t size = 0;
    bool ok = ReadSettingsHead(kind, size);
    // An empty block with records behind it grows first; writing it in place would overwrite them.
    if (ok && size == 0 && FileSize().value_or(0) > kSettingsContentsOffset)
        ok = ResizeSettingsBlock(0);
    if (ok) {
        const auto bytes = m_settings.ToBytes();
        ok = WriteSettingsBlock(bytes.data(), NoteSettings::kKind, NoteSettings::kSize, true,
                                false);
    }
    if (ok)
        m_settingsKnown = m_settings;
    Stop();
    return ok;
}

void NoteList::SaveSettingsAndClose()
{
    if (m_settingsFromFile || m_settings != m_settingsKnown)
        SaveSettings();
    CloseFile();
}
