/*
 * Gives names their message numbers and decides which messages from other processes are let in.
 * One State, reached through Registry and guarded by its mutex, holds the process's own table, a
 * pointer to the table in use and the permissions. RegisterMessage and CheckIncoming both look
 * names up through that pointer, so swapping the table affects both.
 */
#include "platform/ui/Messages.h"

#include <map>
#include <mutex>

namespace ui {
namespace {

class ProcessNameTable final : public MessageNameTable {
public:
    std::optional<MessageId> Find(std::string_view name) const override
    {
        auto it = m_byName.find(std::string(name));
        if (it == m_byName.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<std::string> NameOf(MessageId id) const override
    {
        auto it = m_byId.find(id);
        if (it == m_byId.end())
            return std::nullopt;
        return it->second;
    }
    // Tests the id alone, so a caller must try Find first: for a name already known, m_byName
    // would keep the old number while m_byId gained a second entry.
    bool Claim(std::string_view name, MessageId id) override
    {
        if (m_byId.count(id))
            return false;
        m_byId.emplace(id, std::string(name));
        m_byName.emplace(std::string(name), id);
        return true;
    }
    void Clear()
    {
        m_byName.clear();
        m_byId.clear();
    }

private:
    std::map<std::string, MessageId, std::less<>> m_byName;
    std::map<MessageId, std::string> m_byId;
};

struct Permission {
    ArgumentRange wParam;
    ArgumentRange lParam;
};

struct State {
    std::mutex lock;
    ProcessNameTable own;
    MessageNameTable* table = &own;
    std::map<MessageId, Permission> allowed;
};

// Built on the first call, so it is ready even for code that registers during static
// initialisation.
State& Registry()
{
    static State state;
    return state;
}

bool IsValidName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxMessageNameLength)
        return false;
    for (char c : name) {
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// 0xFFFF - 0xC000 + 1 = 16384 numbers.
constexpr MessageId kRangeSize = kLastRegisteredMessage - kFirstRegisteredMessage + 1;

} // namespace

MessageId PreferredMessageId(std::string_view name)
{
    // 32-bit FNV-1a: stable across builds and processes, unlike std::hash.
    std::uint32_t hash = 2166136261u;
    // Read as unsigned: a signed char above 0x7F would be sign-extended and change the hash.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return kFirstRegisteredMessage + hash % kRangeSize;
}

MessageId RegisterMessage(std::string_view name)
{
    if (!IsValidName(name))
        return 0;
    State& s = Registry();
    // Held across Find and Claim, so two threads registering the same new name cannot both miss it
    // and claim two numbers.
    std::lock_guard guard(s.lock);
    if (auto known = s.table->Find(name))
        return *known;
    MessageId id = PreferredMessageId(name);
    for (MessageId tries = 0; tries < kRangeSize; ++tries) {
        if (s.table->Claim(name, id))
            return id;
        // After 0xFFFF the search goes on at 0xC000; the count of tries ends it once each number
        // was offered once.
        id = id == kLastRegisteredMessage ? kFirstRegisteredMessage : id + 1;
    }
    return 0;
}

std::optional<std::string> MessageName(MessageId id)
{
    State& s = Registry();
    std::lock_guard guard(s.lock);
    return s.table->NameOf(id);
}

void UseMessageNameTable(MessageNameTable* table)
{
    State& s = Registry();
    std::lock_guard guard(s.lock);
    // The table is not owned: it must outlive its use here. Names registered in the previous table
    // are not carried over.
    s.table = table ? table : &s.own;
}

void AllowFromOtherProcesses(MessageId id, ArgumentRange wParam, ArgumentRange lParam)
{
    State& s = Registry();
    std::lock_guard guard(s.lock);
    // A second call for the same id replaces its earlier ranges.
    s.allowed[id] = Permission{wParam, lParam};
}

std::optional<Message> CheckIncoming(std::string_view name, std::int64_t wParam,
                                     std::int64_t lParam)
{
    State& s = Registry();
    std::lock_guard guard(s.lock);
    auto id = s.table->Find(name);
    if (!id)
        return std::nullopt;
    auto it = s.allowed.find(*id);
    if (it == s.allowed.end())
        return std::nullopt;
    if (!it->second.wParam.Contains(wParam) || !it->second.lParam.Contains(lParam))
        return std::nullopt;
    Message message;
    message.id = *id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

void ResetMessagesForTest()
{
    State& s = Registry();
    std::lock_guard guard(s.lock);
    // Clears the process's own table; another table that was in use is let go with its entries
    // intact.
    s.own.Clear();
    s.table = &s.own;
    s.allowed.clear();
}

} // namespace ui
