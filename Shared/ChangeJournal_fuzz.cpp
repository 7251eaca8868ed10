// Arbitrary bytes as the journal beside a small sound note file: the next open replays what checks
// out and removes the rest, and must never read or write outside its buffers or the file.
#include "Shared/ChangeJournal.h"
#include "Shared/FaultyFileSystem.h"
#include "Shared/NoteList.h"
#include "Shared/StoreTesting.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Bytes note = NoteFileBytes(
        4, Bytes(200, 7),
        {{Cat({DefaultNoteHeader(), Repeat(1, 40)}), 158}, {DefaultNoteHeader(), 118}});
    FaultyFileSystem files;
    const std::string path = "/fuzz/notes.dat";
    files.PutFile(path, note);
    files.PutFile(ChangeJournal::PathFor(path), Bytes(data, data + size));
    NoteList list(path, files);
    if (const StoreBracket bracket(list); bracket.Opened()) {
        // Recovery is done with the journal once the file is open.
        if (files.FileBytes(ChangeJournal::PathFor(path)))
            std::abort();
        list.CountRecords();
    }
    return 0;
}
