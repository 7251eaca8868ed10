// Opens arbitrary bytes as the note file and walks it as the program does: the preferences record
// (converted when it is old), every note with its header fields, texts, labels, voice recording,
// drawing and thumbnail (decoded), then a few edits saved back and the file closed. The file
// layer is in memory, so the journal and every move run too.
#include "Shared/FaultyFileSystem.h"
#include "Shared/NoteList.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr uint64_t kMaxPixelBytes = 256u << 10;

void ReadPixelsOf(Note& note, bool thumbnail)
{
    BitmapHeader header;
    if (!(thumbnail ? note.GetThumbnailHeader(header) : note.GetBitmapHeader(header)))
        return;
    const uint64_t raw = static_cast<uint64_t>(header.height) * header.bytesPerRow;
    if (raw > kMaxPixelBytes)
        return;
    std::vector<uint8_t> pixels(static_cast<size_t>(raw));
    BitmapHeader got;
    uint32_t mode = 0;
    if (thumbnail)
        note.ReadThumbnail(got, pixels, header.height, header.width, header.bytesPerRow);
    else
        note.ReadBitmap(got, pixels, header.height, header.width, header.bytesPerRow,
                        header.bitsPerPixel, mode);
}

void WalkNote(Note& note, uint16_t n)
{
    Note::Header header{};
    note.GetHeader(header);
    note.GetAlarmTime();
    note.GetAlarmRepeat();
    note.GetColour();
    note.IsUnlocked();
    note.GetSnoozeTime();
    note.GetDueTime();
    note.GetNoteString(NoteElementTag::NoteTitle);
    note.GetNoteString(NoteElementTag::BodyText);
    for (const TextLabel& label : note.TextLabels())
        note.FindTextLabel(label.header.x, label.header.y);
    if (note.HasVoice())
        note.ExportVoice("/fuzz/voice.wav");
    note.GetBitmapHeight();
    note.GetBitmapWidth();
    note.GetThumbnailHeight();
    note.GetThumbnailWidth();
    uint32_t mode = 0;
    note.GetBitmapMode(mode);
    note.HasThumbnail();
    ReadPixelsOf(note, false);
    ReadPixelsOf(note, true);
    int32_t position = 0;
    while (note.FindElement(NoteElementTag::AnyElement, &position)) {
    }
    position = 0;
    note.FindElement(NoteElementTag::OldTag2Key, &position);

    // The edits the program makes to a note it shows, on every other note.
    if (n % 2 == 1) {
        for (const TextLabel& label : note.TextLabels()) {
            note.RetireTextLabel(label.header);
            break;
        }
        note.SetNoteString(NoteElementTag::NoteTitle, u"Fuzzed title");
        note.SetAlarmTime(1700000000);
        const std::vector<uint8_t> thumbnail(8 * 8, 0x11);
        BitmapHeader written;
        note.WriteThumbnail(written, thumbnail, 8, 8, 8, 8, 1);
        note.SaveRecord();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FaultyFileSystem files;
    const std::string path = "/fuzz/notes.dat";
    files.PutFile(path, std::vector<uint8_t>(data, data + size));
    NoteList list(path, files);
    list.LoadSettings();
    const uint16_t count = list.CountRecords();
    for (uint16_t n = 0; n < count; ++n) {
        if (auto note = list.LoadNote(n))
            WalkNote(*note, n);
    }
    if (count > 0)
        list.DeleteRecord(static_cast<uint16_t>(count - 1));
    list.LoadSettings().InkColour = 2;
    list.SaveSettingsAndClose();
    return 0;
}
