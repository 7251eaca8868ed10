/*
 * Keeps one record's bytes in memory and carries them back to the RecordStore they came from.
 * AttachBuffer ties bytes to a store and number, edits only raise the changed flag, and a save
 * hands number, kind, bytes and generation to the store. Once the store accepts, the flag drops
 * and the new generation and fingerprint become the stored state; a refused save leaves them as
 * they were.
 */
#include "Shared/StoreRecord.h"

#include "Shared/RecordStore.h"

#include <new>
#include <vector>

// Leaves the changed flag, generation and stored fingerprint alone, so HasOwnChanges means nothing
// until SetStored follows.
void StoreRecord::AttachBuffer(RecordStore* store, uint16_t index, std::vector<uint8_t> buffer)
{
    m_buffer = std::move(buffer);
    m_store = store;
    m_index = index;
    m_kind = 0;
}

void StoreRecord::Detach()
{
    m_store = nullptr;
    m_index = kNoRecord;
    m_changed = false;
}

bool StoreRecord::ResizeBuffer(size_t n)
{
    try {
        m_buffer.resize(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_changed = true;
    return true;
}

bool StoreRecord::BeginAccess(bool write)
{
    if (write)
        m_changed = true;
    return m_store != nullptr && m_store->Start();
}

void StoreRecord::EndAccess()
{
    if (m_store)
        m_store->Stop();
}

bool StoreRecord::HasOwnChanges() const
{
    return RecordStore::Fingerprint(m_kind, m_buffer) != m_storedFingerprint;
}

bool StoreRecord::SaveRecord()
{
    if (!m_store || m_index == kNoRecord)
        return false;
    if (!m_store->WriteRecord(m_index, m_kind, m_buffer, m_generation))
        return false;
    m_changed = false;
    // Asked for after the write, so the generation includes this save and the next one is not
    // refused as stale.
    SetStored(m_store->FileGeneration(), RecordStore::Fingerprint(m_kind, m_buffer));
    return true;
}

bool StoreRecord::SaveRecords(std::span<StoreRecord* const> records)
{
    if (records.empty())
        return true;
    RecordStore* store = records.front()->m_store;
    std::vector<RecordWrite> writes;
    try {
        for (const StoreRecord* record : records) {
            // One detached or foreign record refuses the whole batch before anything is written.
            if (!store || record->m_store != store || record->m_index == kNoRecord)
                return false;
            writes.push_back(
                {record->m_index, record->m_kind, record->m_buffer, record->m_generation});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!store->WriteRecords(writes))
        return false;
    for (StoreRecord* record : records) {
        record->m_changed = false;
        record->SetStored(store->FileGeneration(),
                          RecordStore::Fingerprint(record->m_kind, record->m_buffer));
    }
    return true;
}
