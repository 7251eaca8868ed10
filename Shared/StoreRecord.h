// The record-holding part of a note: the bytes of one record of a RecordStore, its record number and
// kind, and a changed flag. Every access to the bytes is bracketed with the store, so the note file
// is opened once per outermost access; changes stay in memory until SaveRecord writes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class RecordStore;

class StoreRecord {
public:
    static constexpr uint16_t kNoRecord = 0xFFFF;

    StoreRecord() = default;
    virtual ~StoreRecord() = default;
    StoreRecord(const StoreRecord&) = delete;
    StoreRecord& operator=(const StoreRecord&) = delete;

    uint16_t GetRecordIndex() const { return m_index; }
    uint16_t GetRecordKind() const { return m_kind; }
    bool IsChanged() const { return m_changed; }
    std::span<const uint8_t> Bytes() const { return m_buffer; }

    // Takes a freshly read record; the kind starts at 0 until the store sets it.
    void AttachBuffer(RecordStore* store, uint16_t index, std::vector<uint8_t> buffer);
    void SetRecordKind(uint16_t kind) { m_kind = kind; }
    // What the file held when the record was read or last saved: the store's file generation then
    // and the bytes' fingerprint. A save into a later generation is refused (RecordStore).
    void SetStored(uint32_t generation, uint64_t fingerprint)
    {
        m_generation = generation;
        m_storedFingerprint = fingerprint;
    }
    uint32_t Generation() const { return m_generation; }
    // The bytes differ from those read or last saved (a read that gave a header counts).
    bool HasOwnChanges() const;
    // Unties the record from its store, which then never sees it again: for a record whose
    // making was undone, so that it cannot write itself back over another.
    void Detach();

    // Keeps the first min(n, size) bytes, zero-fills the rest; false (buffer kept) when memory is short.
    bool ResizeBuffer(size_t n);

    // The result says whether the store opened; the in-memory work goes ahead either way.
    // EndAccess closes what a successful BeginAccess opened (AccessScope pairs them).
    bool BeginAccess(bool write);
    void EndAccess();

    bool SaveRecord();
    // Saves records of one store as one change (RecordStore::WriteRecords): the file ends up as
    // saving each in turn would leave it, with the rest of the file moved once. All are unchanged
    // afterwards, or none was written and all stay changed.
    static bool SaveRecords(std::span<StoreRecord* const> records);
    // Forgets the changes in memory, so the record is not written when it goes: for a record that
    // was deleted from its store, whose number may now belong to another.
    void DiscardChanges() { m_changed = false; }

protected:
    std::vector<uint8_t> m_buffer;
    uint16_t m_kind = 0;
    uint16_t m_index = kNoRecord;
    bool m_changed = false;
    RecordStore* m_store = nullptr; // observed, owned by the note's holder
    uint32_t m_generation = 0;
    uint64_t m_storedFingerprint = 0;
};

// One access bracket, closed on every path.
class AccessScope {
public:
    AccessScope(StoreRecord& record, bool write)
        : m_record(record), m_opened(record.BeginAccess(write))
    {
    }
    ~AccessScope()
    {
        if (m_opened)
            m_record.EndAccess();
    }
    AccessScope(const AccessScope&) = delete;
    AccessScope& operator=(const AccessScope&) = delete;
    bool Opened() const { return m_opened; }

private:
    StoreRecord& m_record;
    bool m_opened;
};
