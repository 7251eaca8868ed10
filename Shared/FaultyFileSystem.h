// An in-memory file system for the store's tests and fuzz targets that can fail and "crash". Every
// call that changes a file or a folder is one step; at a chosen step the process either meets one
// failed call, or dies there (a write is torn half-way, and that call and every later one fails
// and changes nothing). It keeps what was made durable apart from what was not, so it can tell what
// a killed process leaves behind and what a power cut does: unsynced writes lost, garbled or kept
// at random, and unsynced folder changes kept only up to some point. All paths lie in one folder.
#pragma once

#include "Shared/StoreFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FaultyFileSystem final : public StoreFileSystem {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr uint64_t kNever = UINT64_MAX;

    enum class Aftermath {
        Kill,             // the process dies, the system keeps running: everything written stays
        PowerCutLosing,   // every unsynced write and folder change is lost
        PowerCutGarbling, // every unsynced write lands with garbage in place of its bytes
        PowerCutMixed,    // each unsynced write is kept, lost or garbled, by the seed
    };

    FaultyFileSystem();
    ~FaultyFileSystem() override;

    // Steps are counted from 0 across all files.
    void CrashAtStep(uint64_t step) { m_crashAt = step; }
    void FailStep(uint64_t step) { m_failAt = step; }
    // A full disk: while it lasts, every write that would make a file longer fails with "no space
    // left on device"; writes within a file's length, truncations and removals still work.
    void SetFull(bool full) { m_full = full; }
    uint64_t Steps() const { return m_steps; }
    bool Crashed() const { return m_crashed; }

    // A durable file, as if it had been there all along.
    void PutFile(const std::string& path, const Bytes& bytes);
    // The file as the running process sees it; none when there is none.
    std::optional<Bytes> FileBytes(const std::string& path) const;
    // Every file that the crash leaves, by path.
    std::map<std::string, Bytes> AfterCrash(Aftermath aftermath, uint32_t seed) const;

    // StoreFileSystem
    FileOpening OpenExclusive(const std::string& path) override;
    bool CreateNew(const std::string& path) override;
    FileOpening OpenForReading(const std::string& path) override;
    std::unique_ptr<StoreFile> CreateForWriting(const std::string& path) override;
    RemoveResult RemoveFile(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool SyncParentFolder(const std::string& path) override;

private:
    struct Inode;
    class File;
    enum class Step { Go, Torn, Fail };
    Step NextStep();
    struct FolderChange {
        std::string path;
        std::shared_ptr<Inode> inode; // none: the entry is removed
    };

    std::shared_ptr<Inode> Lookup(const std::string& path) const;
    void ChangeFolder(const std::string& path, std::shared_ptr<Inode> inode);

    std::map<std::string, std::shared_ptr<Inode>> m_entries;
    std::map<std::string, std::shared_ptr<Inode>> m_durableEntries;
    std::vector<FolderChange> m_unsyncedFolder;
    uint64_t m_steps = 0;
    uint64_t m_crashAt = kNever;
    uint64_t m_failAt = kNever;
    bool m_crashed = false;
    bool m_full = false;
};
