// The byte layout of the note file: file header, settings block and record headers.
// Reader and writer share these constants; the layout is fixed and must never change.
#pragma once

#include <cstdint>

namespace StoreFormat {

// File header: u16 version (always 1), then 276 reserved bytes.
constexpr uint64_t kFileHeaderSize = 278;
constexpr uint16_t kVersion = 1;

// Settings block: u16 kind at 278, u32 size at 280, contents from 284.
constexpr uint64_t kSettingsKindOffset = 278;
constexpr uint64_t kSettingsSizeOffset = 280;
constexpr uint64_t kSettingsHeadSize = 6;
constexpr uint64_t kSettingsContentsOffset = 284;

// Record header: u16 marker (1), u32 length, u32 capacity, u16 kind; contents follow.
constexpr uint64_t kRecordHeaderSize = 12;
constexpr uint16_t kRecordMarker = 1;
constexpr uint64_t kRecordMarkerOffset = 0;
constexpr uint64_t kRecordLengthOffset = 2;
constexpr uint64_t kRecordCapacityOffset = 6;
constexpr uint64_t kRecordKindOffset = 10;

// Room a record gets beyond its length whenever it is made or outgrows its capacity.
constexpr uint32_t kRecordSlack = 100;

// The largest move step the file ever sees: moves proceed in steps of min(gap, 500) bytes.
constexpr uint64_t kMoveChunk = 500;

constexpr uint16_t kMaxRecords = 65535;

} // namespace StoreFormat
