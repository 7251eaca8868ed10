/*
 * Builds byte vectors from small little-endian pieces and joins them into whole note files or
 * unattached notes; other helpers move such vectors to and from disk or copy them out of a record.
 * NoteFileBytes follows the order laid down in StoreFormat.h. TempFolder gives test files a
 * directory that goes away with the object.
 */
#include "Shared/StoreTesting.h"

#include "Shared/Note.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // afterwards it holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "jexto-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

Bytes ReadFileBytes(const std::string& path)
{
    // In one read: byte-wise stream iterators crawl in unoptimised builds.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // The stream was opened at its end, so tellg gives the file size; the seek back to 0 must come
    // before the read.
    Bytes bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes U16(uint16_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

Bytes U32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Repeat(uint8_t value, size_t n)
{
    return Bytes(n, value);
}

Bytes NoteFileBytes(uint16_t settingsKind, const Bytes& settings,
                    const std::vector<RecordSpec>& records)
{
    Bytes file = Cat({U16(1), Repeat(0, 276), U16(settingsKind),
                      U32(static_cast<uint32_t>(settings.size())), settings});
    for (const auto& record : records) {
        // Three content bytes with capacity 5 give length 3, capacity 5 and a body of those three
        // bytes plus two of 0xEE.
        Bytes body = record.contents;
        body.resize(record.capacity, 0xEE); // slack holds whatever was there before
        file = Cat({file, U16(1), U32(static_cast<uint32_t>(record.contents.size())),
                    U32(record.capacity), U16(0), body});
    }
    return file;
}

std::unique_ptr<Note> NoteOf(const Bytes& bytes)
{
    auto note = std::make_unique<Note>();
    // Without a store, BeginAccess returns false and SaveRecord refuses, so the note lives in
    // memory alone.
    note->AttachBuffer(nullptr, StoreRecord::kNoRecord, bytes);
    return note;
}

Bytes BytesOf(const StoreRecord& record)
{
    return Bytes(record.Bytes().begin(), record.Bytes().end());
}

Bytes DefaultNoteHeader()
{
    return Cat({U32(0), U16(0), U16(0), U16(0), U16(1), U16(150), U32(0)});
}

Bytes Element(uint8_t tag, const Bytes& body)
{
    return Cat({Bytes{tag}, body});
}

Bytes TextElement(uint8_t tag, const std::u16string& text)
{
    Bytes chars;
    for (char16_t c : text)
        chars = Cat({chars, U16(static_cast<uint16_t>(c))});
    // The closing zero character counts in the size field: a two-letter text is stored with size
    // 6.
    chars = Cat({chars, U16(0)});
    return Element(tag, Cat({U16(static_cast<uint16_t>(chars.size())), chars}));
}

Bytes RecordBytes(RecordStore& store, uint16_t n)
{
    Note record;
    if (!store.ReadRecord(n, record))
        return {};
    return BytesOf(record);
}
