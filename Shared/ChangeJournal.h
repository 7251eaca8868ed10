// The rollback journal of one change to the note file. Before any byte that the file held when the
// change began is overwritten or cut away, its old value is saved in a side file beside the note
// file ("<path>-journal") and made durable; the side file is removed once the change itself is
// durable. A journal left behind by a crash or a power cut is replayed by the next open, which puts
// the file back exactly as it was when the change began. Only a store that holds the note file's
// exclusive lock ever creates, replays or removes the side file, so the lock guards both files.
#pragma once

#include "Shared/StoreFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

class ChangeJournal {
public:
    static std::string PathFor(const std::string& notePath);
    // The check the journal guards its records with: fast, against chance, not a forger.
    static uint64_t Checksum(uint64_t seed, std::span<const uint8_t> bytes);

    // ---- A change under way ----
    // Starts the journal of a change to a note file of `originalSize` bytes; none when the side
    // file cannot be made, with the system's reason in `error`.
    static std::unique_ptr<ChangeJournal> Begin(StoreFileSystem& files, const std::string& notePath,
                                                uint64_t originalSize, std::error_code& error);
    ~ChangeJournal();
    ChangeJournal(const ChangeJournal&) = delete;
    ChangeJournal& operator=(const ChangeJournal&) = delete;

    // Saves the bytes of [offset, offset + length) that lie inside the original file and are not
    // saved yet, as `note` holds them now. Nothing is durable before MakeDurable.
    bool Save(StoreFile& note, uint64_t offset, uint64_t length);
    // Makes everything saved so far durable, the side file's folder entry included; only then may
    // the bytes saved be changed in the note file.
    bool MakeDurable();
    // Puts every saved byte back and cuts the note file to its original size, durably.
    bool RollBack(StoreFile& note);
    // Removes the side file: the change stands as the note file holds it.
    bool Remove();
    // The system's reason for the last call above that failed, when it gave one.
    std::error_code Error() const { return m_error; }

    // ---- The next open ----
    // Replays and removes a journal left beside `note`; true when there was none or it has been
    // dealt with, false when it exists but could not be (the note file must then stay untouched).
    // A journal that was never made durable is removed unread (the note file was not changed yet),
    // and so is one whose saved bytes cannot account for the file's present size: it belongs to
    // another file, and replaying it would only damage this one.
    static bool Recover(StoreFileSystem& files, const std::string& notePath, StoreFile& note);
    // Removes a journal that cannot belong to `notePath` (the note file has just been created).
    static void DiscardStale(StoreFileSystem& files, const std::string& notePath);

private:
    ChangeJournal(StoreFileSystem& files, std::string path, std::unique_ptr<StoreFile> file,
                  uint64_t nonce, uint64_t originalSize);
    bool AppendRecord(StoreFile& note, uint64_t offset, uint64_t length);
    void MarkSaved(uint64_t begin, uint64_t end);

    StoreFileSystem& m_files;
    std::string m_path;
    std::unique_ptr<StoreFile> m_file;
    uint64_t m_nonce;
    uint64_t m_originalSize;
    uint64_t m_end = 0;                   // bytes written to the side file
    bool m_pending = true;                // written but not yet durable (the header at first)
    bool m_folderSynced = false;          // the side file's folder entry is durable
    std::map<uint64_t, uint64_t> m_saved; // saved ranges: begin -> end, disjoint, never touching
    std::vector<uint8_t> m_buffer;
    std::error_code m_error;
};
