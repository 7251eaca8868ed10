/*
 * Models each file as a shared inode with two states, the bytes the running process sees and the
 * bytes on disk, plus an ordered log of the changes between them. Folder entries work the same
 * way, with a live map, a durable map and a log. Changing calls made through the store interface
 * pass NextStep before they touch anything, so one counter places the failure or crash. Syncing
 * copies live state to durable and empties the log. AfterCrash replays the logs over copies of the
 * durable state, so one run can be examined under several aftermaths and seeds.
 */
#include "Shared/FaultyFileSystem.h"

#include <algorithm>
#include <random>

struct FaultyFileSystem::Inode {
    struct Change {
        bool truncate = false;
        uint64_t offset = 0; // the new size of a truncation
        Bytes data;
    };

    Bytes current;
    Bytes durable;
    // Invariant: applying these in order to the durable bytes gives the current bytes.
    std::vector<Change> unsynced;
    // Set while a File opened with locks exists; only OpenExclusive looks at it.
    bool locked = false;
    // A file removed and created again under the same path gets a new serial, so Identity tells
    // the two apart.
    uint64_t serial = NextSerial();
    int64_t changes = 0; // stands in for the change time

    static uint64_t NextSerial()
    {
        static uint64_t last = 0;
        return ++last;
    }

    static void Apply(Bytes& bytes, const Change& change)
    {
        if (change.truncate) {
            bytes.resize(change.offset);
            return;
        }
        // A write past the end fills the gap with zeros. This also happens in AfterCrash when an
        // earlier write is lost: with bytes 0-1 lost and bytes 2-3 kept on an empty file, the
        // result is two zeros and then the kept bytes.
        if (bytes.size() < change.offset + change.data.size())
            bytes.resize(change.offset + change.data.size());
        std::copy(change.data.begin(), change.data.end(),
                  bytes.begin() + static_cast<long>(change.offset));
    }

    void Record(Change change)
    {
        ++changes;
        // Applied before the move below, which leaves the change without its data.
        Apply(current, change);
        unsynced.push_back(std::move(change));
    }
};

class FaultyFileSystem::File final : public StoreFile {
public:
    // The file shares ownership of its inode, so it still works after its path is removed; the
    // file system is held by reference and must outlive its use.
    File(FaultyFileSystem& files, std::shared_ptr<Inode> inode, bool writable, bool locks)
        : m_files(files), m_inode(std::move(inode)), m_writable(writable), m_locks(locks)
    {
        if (m_locks)
            m_inode->locked = true;
    }
    ~File() override
    {
        if (m_locks)
            m_inode->locked = false;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::optional<size_t> ReadAt(uint64_t offset, std::span<uint8_t> buffer) override
    {
        // Reads are not steps, but they fail after a crash; an empty result means failure, while 0
        // means the offset is at or past the end.
        if (m_files.m_crashed)
            return std::nullopt;
        const Bytes& bytes = m_inode->current;
        if (offset >= bytes.size())
            return 0;
        const size_t n = std::min<size_t>(buffer.size(), bytes.size() - offset);
        std::copy_n(bytes.begin() + static_cast<long>(offset), n, buffer.begin());
        return n;
    }

    bool WriteAt(uint64_t offset, std::span<const uint8_t> data) override
    {
        if (!m_writable)
            return false;
        // Checked before NextStep, so a refused write uses up no step. In a 10-byte file, 4 bytes
        // at offset 6 end at 10 and pass; at offset 7 they would end at 11 and are refused.
        if (m_files.m_full && offset + data.size() > m_inode->current.size()) {
            m_error = std::make_error_code(std::errc::no_space_on_device);
            return false;
        }
        const Step step = m_files.NextStep();
        if (step == Step::Fail)
            return false;
        // A torn write: the process died half-way through it.
        const size_t n = step == Step::Torn ? data.size() / 2 : data.size();
        // A torn write of 5 bytes records the first 2 and still reports failure; a torn write of 1
        // byte records nothing.
        if (n > 0 || step == Step::Go)
            m_inode->Record(
                {false, offset, Bytes(data.begin(), data.begin() + static_cast<long>(n))});
        return step == Step::Go;
    }

    std::optional<uint64_t> Size() override
    {
        if (m_files.m_crashed)
            return std::nullopt;
        return m_inode->current.size();
    }

    bool Truncate(uint64_t size) override
    {
        if (!m_writable || m_files.NextStep() != Step::Go)
            return false;
        m_inode->Record({true, size, {}});
        return true;
    }

    bool Sync() override
    {
        if (m_files.NextStep() != Step::Go)
            return false;
        // The copy and the clearing belong together: a change left in the log could be garbled by
        // a later power cut although it was synced.
        m_inode->durable = m_inode->current;
        m_inode->unsynced.clear();
        return true;
    }

    std::error_code LastError() const override { return m_error; }

    std::optional<FileIdentity> Identity() override
    {
        if (m_files.m_crashed)
            return std::nullopt;
        return FileIdentity{0, m_inode->serial, m_inode->current.size(), m_inode->changes};
    }

private:
    FaultyFileSystem& m_files;
    std::shared_ptr<Inode> m_inode;
    bool m_writable;
    bool m_locks;
    std::error_code m_error;
};

FaultyFileSystem::FaultyFileSystem() = default;
FaultyFileSystem::~FaultyFileSystem() = default;

// Only calls made before the crash are counted. When both chosen steps are the same, the crash
// wins. Callers other than WriteAt treat Torn as a plain failure and change nothing.
FaultyFileSystem::Step FaultyFileSystem::NextStep()
{
    if (m_crashed)
        return Step::Fail;
    const uint64_t step = m_steps++;
    if (step == m_crashAt) {
        m_crashed = true;
        return Step::Torn;
    }
    return step == m_failAt ? Step::Fail : Step::Go;
}

std::shared_ptr<FaultyFileSystem::Inode> FaultyFileSystem::Lookup(const std::string& path) const
{
    auto found = m_entries.find(path);
    return found == m_entries.end() ? nullptr : found->second;
}

// A null inode removes the entry. The log gets the same change as the live map, while the durable
// map waits for SyncParentFolder.
void FaultyFileSystem::ChangeFolder(const std::string& path, std::shared_ptr<Inode> inode)
{
    if (inode)
        m_entries[path] = inode;
    else
        m_entries.erase(path);
    m_unsyncedFolder.push_back({path, std::move(inode)});
}

void FaultyFileSystem::PutFile(const std::string& path, const Bytes& bytes)
{
    auto inode = std::make_shared<Inode>();
    inode->current = bytes;
    inode->durable = bytes;
    // Both maps share one inode, so later writes show through either, and only the inode's own log
    // tells what is durable. No step is counted.
    m_entries[path] = inode;
    m_durableEntries[path] = inode;
}

std::optional<FaultyFileSystem::Bytes> FaultyFileSystem::FileBytes(const std::string& path) const
{
    auto inode = Lookup(path);
    if (!inode)
        return std::nullopt;
    return inode->current;
}

std::map<std::string, FaultyFileSystem::Bytes> FaultyFileSystem::AfterCrash(Aftermath aftermath,
                                                                            uint32_t seed) const
{
    std::map<std::string, Bytes> files;
    if (aftermath == Aftermath::Kill) {
        for (const auto& [path, inode] : m_entries)
            files[path] = inode->current;
        return files;
    }
    // The generator's sequence is fixed by the seed, so the same state, aftermath and seed give
    // the same files.
    std::mt19937 random(seed);
    auto entries = m_durableEntries;
    size_t kept = 0;
    if (aftermath == Aftermath::PowerCutGarbling)
        kept = m_unsyncedFolder.size();
    else if (aftermath == Aftermath::PowerCutMixed)
        kept = random() % (m_unsyncedFolder.size() + 1);
    // Folder changes reach the disk in the order they were made.
    for (size_t i = 0; i < kept; ++i) {
        const FolderChange& change = m_unsyncedFolder[i];
        if (change.inode)
            entries[change.path] = change.inode;
        else
            entries.erase(change.path);
    }
    for (const auto& [path, inode] : entries) {
        // A file whose entry survives but which was never synced starts from empty bytes here.
        Bytes bytes = inode->durable;
        for (const Inode::Change& change : inode->unsynced) {
            int fate = 2; // 0 lost, 1 kept, 2 garbled
            if (aftermath == Aftermath::PowerCutLosing)
                fate = 0;
            else if (aftermath == Aftermath::PowerCutMixed)
                fate = static_cast<int>(random() % 3);
            if (fate == 0)
                continue;
            Inode::Change landed = change;
            // A truncation carries no data to garble, so under this fate it lands unchanged.
            if (fate == 2 && !landed.truncate) {
                for (uint8_t& b : landed.data)
                    b = static_cast<uint8_t>(random());
            }
            Inode::Apply(bytes, landed);
        }
        files[path] = std::move(bytes);
    }
    return files;
}

FileOpening FaultyFileSystem::OpenExclusive(const std::string& path)
{
    FileOpening opening;
    auto inode = m_crashed ? nullptr : Lookup(path);
    // After a crash the file is not reported as missing, since its absence is not known, though
    // the error code is the same.
    opening.missing = !m_crashed && !inode;
    if (!inode)
        opening.error = std::make_error_code(std::errc::no_such_file_or_directory);
    else if (inode->locked)
        opening.error = std::make_error_code(std::errc::device_or_resource_busy);
    else
        opening.file = std::make_unique<File>(*this, inode, true, true);
    return opening;
}

bool FaultyFileSystem::CreateNew(const std::string& path)
{
    // The step is taken before the lookup, so a call for an existing path counts too.
    if (NextStep() != Step::Go || Lookup(path))
        return false;
    ChangeFolder(path, std::make_shared<Inode>());
    return true;
}

FileOpening FaultyFileSystem::OpenForReading(const std::string& path)
{
    FileOpening opening;
    if (m_crashed)
        return opening;
    auto inode = Lookup(path);
    opening.missing = !inode;
    if (inode)
        opening.file = std::make_unique<File>(*this, inode, false, false);
    return opening;
}

std::unique_ptr<StoreFile> FaultyFileSystem::CreateForWriting(const std::string& path)
{
    if (NextStep() != Step::Go)
        return nullptr;
    auto inode = Lookup(path);
    if (inode) {
        // The inode is kept, so files already open on it see the truncation, and the old bytes can
        // return after a power cut until a sync.
        inode->Record({true, 0, {}});
    } else {
        inode = std::make_shared<Inode>();
        ChangeFolder(path, inode);
    }
    return std::make_unique<File>(*this, inode, true, false);
}

RemoveResult FaultyFileSystem::RemoveFile(const std::string& path)
{
    if (NextStep() != Step::Go)
        return RemoveResult::Failed;
    if (!Lookup(path))
        return RemoveResult::Missing;
    // Only the entry goes; the durable map can still hold the inode, which lets a power cut bring
    // the file back.
    ChangeFolder(path, nullptr);
    return RemoveResult::Removed;
}

bool FaultyFileSystem::Exists(const std::string& path)
{
    return !m_crashed && Lookup(path) != nullptr;
}

bool FaultyFileSystem::SyncParentFolder(const std::string& /*path*/)
{
    if (NextStep() != Step::Go)
        return false;
    // Copies entries, not contents: a new file's name is now durable, but its bytes still need
    // their own Sync.
    m_durableEntries = m_entries;
    m_unsyncedFolder.clear();
    return true;
}
