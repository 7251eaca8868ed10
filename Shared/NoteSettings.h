// The user's preferences as the note file keeps them: a 200-byte record in the settings block.
// The store gives the fields no meaning; it keeps every byte of a stored record, reserved ones too.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct NoteSettings {
    static constexpr uint16_t kKind = 4;
    static constexpr uint32_t kSize = 200;
    static constexpr size_t kAlarmSoundChars = 33; // 32 characters and a zero one
    using Bytes = std::array<uint8_t, kSize>;

    uint16_t Reserved0 = 4;
    uint16_t NewNoteColour = 0;
    uint16_t Reserved4 = 0;
    uint16_t InkColour = 0xFFFF;
    uint16_t PenTool = 4;
    std::array<uint8_t, 96> Reserved10{};
    std::array<char16_t, kAlarmSoundChars> AlarmSound{u'D', u'e', u'f', u'a', u'u', u'l', u't'};
    uint32_t PlayTime = 1;
    uint32_t RepeatCount = 0;
    uint32_t RepeatInterval = 10;
    uint8_t VoiceAsAlarm = 1;
    uint8_t ConfirmDelete = 1;
    uint16_t AlarmVolume = 15;
    uint8_t TimestampNew = 0;
    std::array<uint8_t, 3> Reserved189{};
    uint32_t LastSummaryView = 2;
    uint8_t LargeNotes = 0;
    std::array<uint8_t, 3> Reserved197{};

    // The alarm sound's name up to its zero character; a longer name is cut to 32 characters.
    std::u16string AlarmSoundName() const;
    void SetAlarmSoundName(std::u16string_view name);

    Bytes ToBytes() const;
    // The stored name is always terminated, whatever the file held.
    static NoteSettings FromBytes(std::span<const uint8_t, kSize> bytes);

    bool operator==(const NoteSettings&) const = default;
};
