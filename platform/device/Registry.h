#pragma once
// The registry: the hives of local-machine, current-user and class settings, kept in one SQLite
// database file, so every process of a device reads and writes them at once safely. Key and value
// names compare ignoring the case of ASCII letters and keep the case they were created with. Strings
// are stored as UTF-16 with their terminator, so byte counts are the device's byte counts.
// The database is a parameter: the device has one registry, a desktop computer another.

#include "platform/device/SystemError.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class SqliteDatabase;

enum class RegistryHive { LocalMachine = 1, CurrentUser = 2, ClassesRoot = 3 };

// The numbers are those stored with each value.
enum class RegistryType : uint32_t { String = 1, ExpandString = 2, Binary = 3, Dword = 4 };

enum class RegistryStatus {
    Ok,
    NotFound,        // no such key or value
    MoreData,        // the value or name does not fit the caller's limit
    NoMoreItems,     // an enumeration index past the last value
    InvalidArgument, // a malformed key path
    StorageFailed,   // the database could not be read or written (see Registry::LastError)
};

struct RegistryQuery {
    RegistryStatus status = RegistryStatus::NotFound;
    RegistryType type = RegistryType::Binary; // set for Ok and MoreData
    uint32_t size = 0;                        // the value's whole size in bytes, also for MoreData
    std::vector<uint8_t> data;                // the value's bytes; empty unless Ok
};

struct RegistryEnumeration {
    RegistryStatus status = RegistryStatus::NoMoreItems;
    std::u16string name;                      // set for Ok and MoreData
    RegistryType type = RegistryType::Binary; // set for Ok and MoreData
    uint32_t size = 0;
    std::vector<uint8_t> data; // empty unless Ok
};

class Registry;

// An open key: it observes its registry, which must outlive it. Operations on a key that another
// process has deleted meanwhile report NotFound.
class RegistryKey {
public:
    // The value's type and bytes when they fit `byteLimit`; MoreData with type and size otherwise.
    RegistryQuery QueryValue(std::u16string_view name, uint32_t byteLimit) const;
    // The value as a number: none when it is missing, not a DWORD or not four bytes long.
    std::optional<uint32_t> QueryDword(std::u16string_view name) const;
    // The value as text: none when it is missing, larger than byteLimit, or not a String (nor an
    // ExpandString where `expandable` takes one too).
    std::optional<std::u16string> QueryString(std::u16string_view name, uint32_t byteLimit,
                                              bool expandable = false) const;

    RegistryStatus SetValue(std::u16string_view name, RegistryType type,
                            std::span<const uint8_t> data);
    RegistryStatus SetString(std::u16string_view name, std::u16string_view text,
                             RegistryType type = RegistryType::String);
    RegistryStatus SetDword(std::u16string_view name, uint32_t value);
    RegistryStatus DeleteValue(std::u16string_view name);

    // The value at `index` in a stable order: the order the values were first set in. `nameLimit`
    // counts characters with the terminator, `dataLimit` bytes; either too small gives MoreData.
    RegistryEnumeration EnumerateValue(uint32_t index, uint32_t nameLimit,
                                       uint32_t dataLimit) const;

    RegistryHive Hive() const { return m_hive; }
    const std::string& Path() const { return m_path; }

private:
    friend class Registry;
    RegistryKey(Registry& registry, RegistryHive hive, std::string path)
        : m_registry(&registry), m_hive(hive), m_path(std::move(path))
    {
    }
    std::optional<int64_t> KeyId(RegistryStatus& status) const;

    Registry* m_registry;
    RegistryHive m_hive;
    std::string m_path; // names joined by '\', without leading or trailing separator
};

class Registry {
public:
    static std::unique_ptr<Registry> Open(const std::filesystem::path& database,
                                          SystemError* error = nullptr);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // An existing key ("" is the hive itself); NotFound when it is missing.
    std::optional<RegistryKey> OpenKey(RegistryHive hive, std::u16string_view subkey,
                                       RegistryStatus* status = nullptr);
    // The key, made with any missing parent keys when needed.
    std::optional<RegistryKey> CreateKey(RegistryHive hive, std::u16string_view subkey,
                                         RegistryStatus* status = nullptr);
    // Removes the key with all its subkeys and values. A hive itself cannot be removed.
    RegistryStatus DeleteKey(RegistryHive hive, std::u16string_view subkey);
    // Removes the key only when it holds no values and no subkeys; NotFound when it is missing or
    // still holds something.
    RegistryStatus DeleteKeyIfEmpty(RegistryHive hive, std::u16string_view subkey);
    // The names of the key's direct subkeys in the order they were made; empty when the key is
    // missing or has none (`status` tells which).
    std::vector<std::u16string> SubkeyNames(RegistryHive hive, std::u16string_view subkey,
                                            RegistryStatus* status = nullptr);

    SystemError LastError() const;

private:
    explicit Registry(std::unique_ptr<SqliteDatabase> db);
    friend class RegistryKey;
    using KeyStep = RegistryStatus (Registry::*)(RegistryHive, const std::string&);
    std::optional<RegistryKey> KeyFor(RegistryHive hive, std::u16string_view subkey, KeyStep step,
                                      RegistryStatus* status);
    std::optional<int64_t> FindKeyId(RegistryHive hive, const std::string& path,
                                     RegistryStatus& status);
    RegistryStatus FindKey(RegistryHive hive, const std::string& path);
    RegistryStatus MakeKey(RegistryHive hive, const std::string& path);
    std::unique_ptr<SqliteDatabase> m_db;
};

// Little-endian bytes of a DWORD value, and back (nullopt unless exactly 4 bytes).
std::vector<uint8_t> DwordBytes(uint32_t value);
std::optional<uint32_t> DwordFromBytes(std::span<const uint8_t> bytes);

} // namespace device
