// One note in memory: an 18-byte header (alarm, repeat, colour, lock, snooze) followed by tagged
// elements (title, body text, text labels, voice recording, drawing, thumbnail). Every operation is
// one read or write access bracketed with the note file; changes stay in the buffer until the note
// is saved, and destroying a changed note saves it first. Damaged buffers are walked only as far
// as they are sound: nothing is read or written outside the buffer.
#pragma once

#include "Shared/NoteFormat.h"
#include "Shared/StoreFile.h"
#include "Shared/StoreRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An element found by the walk: where its body starts in the buffer and how long it is.
// Valid until the buffer is next resized.
struct ElementRef {
    size_t body = 0;
    size_t size = 0;
};

// A text label as stored: its header and its text (without the zero character).
struct TextLabel {
    TextLabelHeader header;
    std::u16string text;
};

class Note : public StoreRecord {
public:
    using Header = std::array<uint8_t, NoteFormat::kHeaderSize>;

    Note() = default;
    ~Note() override;

    // ---- Element primitives (run inside the caller's access) ----
    // Walks from the buffer start, or from `position` when it is 1 or more; on return `position`
    // is just past the last element looked at, so a second call continues behind the one found.
    std::optional<ElementRef> FindElement(NoteElementTag key, int32_t* position = nullptr) const;
    bool AppendElement(NoteElementTag tag, std::span<const uint8_t> head,
                       std::span<const uint8_t> body = {});
    bool ResizeElement(size_t& body, size_t oldSize, size_t newSize);
    bool DeleteElement(size_t& body, size_t size);
    void RetireElements(NoteElementTag tag);
    bool RemoveAllElements(NoteElementTag tag);
    bool RemoveFirstElement(NoteElementTag tag);

    // ---- Header ----
    bool GetHeader(Header& destination);
    bool SetHeader(const Header& source);
    uint32_t GetAlarmTime();
    bool SetAlarmTime(uint32_t time);
    uint16_t GetAlarmRepeat();
    bool SetAlarmRepeat(uint16_t repeat);
    uint16_t GetColour();
    bool SetColour(uint16_t colour);
    int8_t IsUnlocked();
    bool SetUnlocked(uint16_t unlocked);
    uint32_t GetSnoozeTime();
    bool SetSnoozeTime(uint32_t time);
    uint32_t GetDueTime();
    void SetHeaderDefaults();
    void EnsureHeader();

    // ---- Titles, body texts, labels, voice ----
    std::optional<std::u16string> GetNoteString(NoteElementTag tag);
    // No text retires the live element and stores nothing (false).
    bool SetNoteString(NoteElementTag tag, std::optional<std::u16string_view> text);
    std::optional<TextLabel> FindTextLabel(uint16_t x, uint16_t y);
    std::vector<TextLabel> TextLabels();
    bool AddTextLabel(TextLabelHeader& header, std::u16string_view text);
    void RetireTextLabel(const TextLabelHeader& key);
    // Retires the label FindTextLabel gave: the first whose box and text are the copy's, so a
    // later label at the same corner stays live.
    void RetireTextLabel(const TextLabel& found);
    bool HasVoice();
    bool ExportVoice(const std::string& path);
    bool ImportVoice(const std::string& path);
    void ClearNote();

    // ---- Drawing and thumbnail ----
    bool GetBitmapHeader(BitmapHeader& destination);
    bool GetThumbnailHeader(BitmapHeader& destination);
    uint16_t GetBitmapHeight();
    uint16_t GetBitmapWidth();
    uint16_t GetThumbnailHeight();
    uint16_t GetThumbnailWidth();
    bool GetBitmapMode(uint32_t& mode);
    bool HasThumbnail();
    bool ReadBitmap(BitmapHeader& header, std::span<uint8_t> pixels, uint16_t height,
                    uint16_t width, uint32_t bytesPerRow, uint16_t bitsPerPixel, uint32_t& mode);
    bool ReadThumbnail(BitmapHeader& header, std::span<uint8_t> pixels, uint16_t height,
                       uint16_t width, uint32_t bytesPerRow);
    bool WriteBitmap(BitmapHeader& header, std::span<const uint8_t> pixels, uint16_t height,
                     uint16_t width, uint32_t bytesPerRow, uint16_t bitsPerPixel, uint16_t mode);
    bool WriteThumbnail(BitmapHeader& header, std::span<const uint8_t> pixels, uint16_t height,
                        uint16_t width, uint32_t bytesPerRow, uint16_t bitsPerPixel, uint16_t mode);

private:
    void RetireFirstTextLabel(const std::function<bool(const TextLabelHeader&, const uint8_t* body,
                                                       size_t size)>& matches);
    std::optional<BitmapHeader> FindBitmapHeader(NoteElementTag tag);
    bool ReadPixels(NoteElementTag tag, BitmapHeader& header, std::span<uint8_t> pixels,
                    uint16_t height, uint16_t width, uint32_t bytesPerRow);
    bool WritePixels(NoteElementTag tag, BitmapHeader& header, std::span<const uint8_t> pixels,
                     uint16_t height, uint16_t width, uint32_t bytesPerRow, uint16_t bitsPerPixel,
                     uint16_t mode);
    template <typename Field>
    Field GetHeaderField(size_t offset);
    template <typename Field>
    bool SetHeaderField(size_t offset, Field value);
    bool CanGrowBy(size_t bytes) const;
    StoreFileSystem& Files();
};
