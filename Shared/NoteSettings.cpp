/*
 * Translates the preferences between the struct and their 200-byte stored form. ToBytes and
 * FromBytes go through one table of offsets instead of copying the struct, so padding and the
 * machine's byte order do not reach the file; a field added or moved must change in both. The two
 * name methods keep the fixed character array terminated and free of leftovers.
 */
#include "Shared/NoteSettings.h"

#include "Shared/ByteOrder.h"

#include <algorithm>

namespace {

// Field offsets within the stored record.
constexpr size_t kNewNoteColour = 2;
constexpr size_t kReserved4 = 4;
constexpr size_t kInkColour = 6;
constexpr size_t kPenTool = 8;
constexpr size_t kReserved10 = 10;
// 33 characters of two bytes take 66 bytes, so the next field starts at 106 + 66 = 172.
constexpr size_t kAlarmSound = 106;
constexpr size_t kPlayTime = 172;
constexpr size_t kRepeatCount = 176;
constexpr size_t kRepeatInterval = 180;
constexpr size_t kVoiceAsAlarm = 184;
constexpr size_t kConfirmDelete = 185;
constexpr size_t kAlarmVolume = 186;
constexpr size_t kTimestampNew = 188;
// Three bytes, 189 to 191, fill the space up to the 32-bit field at 192.
constexpr size_t kReserved189 = 189;
constexpr size_t kLastSummaryView = 192;
constexpr size_t kLargeNotes = 196;
// Three bytes again, ending exactly at 200, the record's size.
constexpr size_t kReserved197 = 197;

} // namespace

std::u16string NoteSettings::AlarmSoundName() const
{
    // The search leaves out the last character: with no zero among the first 32, it stops there
    // and the name has 32 characters.
    auto end = std::find(AlarmSound.begin(), AlarmSound.end() - 1, u'\0');
    return std::u16string(AlarmSound.begin(), end);
}

void NoteSettings::SetAlarmSoundName(std::u16string_view name)
{
    // Clears the old tail too: a shorter name would otherwise leave characters behind that
    // equality and the stored bytes both include.
    AlarmSound.fill(u'\0');
    // Without a zero character find returns npos, and the minimum turns that into 32, which leaves
    // the last place zero.
    name = name.substr(0, std::min(name.find(u'\0'), kAlarmSoundChars - 1));
    std::copy(name.begin(), name.end(), AlarmSound.begin());
}

// The fields cover all 200 bytes without gaps or overlap.
NoteSettings::Bytes NoteSettings::ToBytes() const
{
    Bytes b{};
    uint8_t* p = b.data();
    StoreU16(p, Reserved0);
    StoreU16(p + kNewNoteColour, NewNoteColour);
    StoreU16(p + kReserved4, Reserved4);
    StoreU16(p + kInkColour, InkColour);
    StoreU16(p + kPenTool, PenTool);
    std::copy(Reserved10.begin(), Reserved10.end(), p + kReserved10);
    for (size_t i = 0; i < kAlarmSoundChars; ++i)
        StoreU16(p + kAlarmSound + 2 * i, static_cast<uint16_t>(AlarmSound[i]));
    StoreU32(p + kPlayTime, PlayTime);
    StoreU32(p + kRepeatCount, RepeatCount);
    StoreU32(p + kRepeatInterval, RepeatInterval);
    p[kVoiceAsAlarm] = VoiceAsAlarm;
    p[kConfirmDelete] = ConfirmDelete;
    StoreU16(p + kAlarmVolume, AlarmVolume);
    p[kTimestampNew] = TimestampNew;
    std::copy(Reserved189.begin(), Reserved189.end(), p + kReserved189);
    StoreU32(p + kLastSummaryView, LastSummaryView);
    p[kLargeNotes] = LargeNotes;
    std::copy(Reserved197.begin(), Reserved197.end(), p + kReserved197);
    return b;
}

// The span's fixed extent makes the length part of the type, so no offset needs a check.
NoteSettings NoteSettings::FromBytes(std::span<const uint8_t, kSize> bytes)
{
    const uint8_t* p = bytes.data();
    NoteSettings s;
    s.Reserved0 = LoadU16(p);
    s.NewNoteColour = LoadU16(p + kNewNoteColour);
    s.Reserved4 = LoadU16(p + kReserved4);
    s.InkColour = LoadU16(p + kInkColour);
    s.PenTool = LoadU16(p + kPenTool);
    std::copy_n(p + kReserved10, s.Reserved10.size(), s.Reserved10.begin());
    for (size_t i = 0; i < kAlarmSoundChars; ++i)
        s.AlarmSound[i] = static_cast<char16_t>(LoadU16(p + kAlarmSound + 2 * i));
    // Can make ToBytes differ from the stored record, but only in bytes 170 and 171.
    s.AlarmSound.back() = u'\0';
    s.PlayTime = LoadU32(p + kPlayTime);
    s.RepeatCount = LoadU32(p + kRepeatCount);
    s.RepeatInterval = LoadU32(p + kRepeatInterval);
    s.VoiceAsAlarm = p[kVoiceAsAlarm];
    s.ConfirmDelete = p[kConfirmDelete];
    s.AlarmVolume = LoadU16(p + kAlarmVolume);
    s.TimestampNew = p[kTimestampNew];
    std::copy_n(p + kReserved189, s.Reserved189.size(), s.Reserved189.begin());
    s.LastSummaryView = LoadU32(p + kLastSummaryView);
    s.LargeNotes = p[kLargeNotes];
    std::copy_n(p + kReserved197, s.Reserved197.size(), s.Reserved197.begin());
    return s;
}
