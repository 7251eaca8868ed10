// Registered messages: a message is registered by name and gets a number in 0xC000-0xFFFF that is
// derived from the name alone, so every process of the device that registers the same name gets the
// same number. A message carries two integers and, inside one process only, an object it hands over.
// Only messages a process has allowed, with integers in the ranges it gave, are taken from others.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

using MessageId = std::uint32_t;

inline constexpr MessageId kFirstRegisteredMessage = 0xC000;
// The system's own message, below the registered range: a setting of the device changed (wParam is
// the device's code of the change, device::SettingChange). Every top-level window receives it.
inline constexpr MessageId kSettingChangeMessage = 0x001A;
// The system's own message from a child control with news of its own kind to its parent: wParam
// is the control's id, lParam the control's code (the voice recorder's RecorderNotice, for one).
inline constexpr MessageId kControlNoticeMessage = 0x004E;
inline constexpr MessageId kLastRegisteredMessage = 0xFFFF;
inline constexpr std::size_t kMaxMessageNameLength = 63;

// Something a message hands to its handler within the process (a picture, for instance).
class MessageObject {
public:
    virtual ~MessageObject() = default;
};

struct Message {
    MessageId id = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    // Never crosses a process; the handler may take it over.
    std::unique_ptr<MessageObject> object;
};

// The numbers already given out, by name. The process keeps its own table; the device layer may put
// a device-wide table behind this interface so that even colliding names agree across processes.
class MessageNameTable {
public:
    virtual ~MessageNameTable() = default;
    virtual std::optional<MessageId> Find(std::string_view name) const = 0;
    virtual std::optional<std::string> NameOf(MessageId id) const = 0;
    // Records name -> id; false when id is taken by another name.
    virtual bool Claim(std::string_view name, MessageId id) = 0;
};

// The first number tried for a name: a stable hash of its bytes into the registered range.
MessageId PreferredMessageId(std::string_view name);

// Registers name (1-63 characters of A-Z, a-z, 0-9 and '_') and returns its number; the same name
// always returns the same number. A name taken by a collision moves to the next free number.
// 0 for a name that is not valid or when the range is full.
MessageId RegisterMessage(std::string_view name);

// The name a number was registered under in this process.
std::optional<std::string> MessageName(MessageId id);

// Puts another table behind RegisterMessage (the device-wide one); null goes back to the process's own.
void UseMessageNameTable(MessageNameTable* table);

// Inclusive bounds an integer argument from another process must lie in.
struct ArgumentRange {
    std::int64_t min = 0;
    std::int64_t max = 0;
    bool Contains(std::int64_t v) const { return v >= min && v <= max; }
};

// Lets other processes post message id to this process's frame, with its integers in these ranges.
void AllowFromOtherProcesses(MessageId id, ArgumentRange wParam, ArgumentRange lParam);

// The message a request from another process stands for, or nothing when its name is unknown here,
// it was not allowed, or an integer lies outside its range.
std::optional<Message> CheckIncoming(std::string_view name, std::int64_t wParam,
                                     std::int64_t lParam);

// Forgets every registration and permission (tests only).
void ResetMessagesForTest();

} // namespace ui
