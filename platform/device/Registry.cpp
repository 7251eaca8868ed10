#include "platform/device/Registry.h"

#include "platform/device/SqliteDatabase.h"
#include "platform/device/TextEncoding.h"

namespace device {
namespace {

// Values are numbered in the order they were first set; an update keeps the number, so an
// enumeration by index stays stable while values change.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS registry_keys(
  id INTEGER PRIMARY KEY,
  hive INTEGER NOT NULL,
  path TEXT NOT NULL COLLATE NOCASE,
  UNIQUE(hive, path));
CREATE TABLE IF NOT EXISTS registry_values(
  id INTEGER PRIMARY KEY,
  key_id INTEGER NOT NULL REFERENCES registry_keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL COLLATE NOCASE,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  UNIQUE(key_id, name));
INSERT OR IGNORE INTO registry_keys(hive, path) VALUES (1, ''), (2, ''), (3, '');
)";

// The key path in its stored form, or nullopt when a name in it is empty.
std::optional<std::string> KeyPath(std::u16string_view subkey)
{
    const std::string path = ToUtf8(subkey);
    // An empty path stands for the hive itself and is valid. It has to leave here, because front()
    // and back() below need at least one character.
    if (path.empty()) {
        return path;
    }
    // A leading, trailing or doubled separator would mean an empty name. MakeKey relies on this
    // check when it cuts the path at each separator.
    if (path.front() == '\\' || path.back() == '\\' || path.find("\\\\") != std::string::npos) {
        return std::nullopt;
    }
    return path;
}

} // namespace

std::vector<uint8_t> DwordBytes(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

std::optional<uint32_t> DwordFromBytes(std::span<const uint8_t> bytes)
{
    if (bytes.size() != 4) {
        return std::nullopt;
    }
    // Each byte is widened before its shift: a plain uint8_t would promote to int, and a top byte
    // of 0x80 or more would be shifted into the sign bit. The bytes 4, 3, 2, 1 give 0x01020304.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

Registry::Registry(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db))
{
}

// Defined here because the header only declares SqliteDatabase, and unique_ptr needs the complete
// type to delete it.
Registry::~Registry() = default;

std::unique_ptr<Registry> Registry::Open(const std::filesystem::path& database, SystemError* error)
{
    // The schema goes in with each open, so its statements must tolerate a database that already
    // has the tables and the three hive rows; IF NOT EXISTS and OR IGNORE see to that.
    auto db = SqliteDatabase::Open(database, kSchema, error);
    if (!db) {
        return nullptr;
    }
    return std::unique_ptr<Registry>(new Registry(std::move(db)));
}

SystemError Registry::LastError() const
{
    return m_db->LastError();
}

std::optional<RegistryKey> Registry::OpenKey(RegistryHive hive, std::u16string_view subkey,
                                             RegistryStatus* status)
{
    return KeyFor(hive, subkey, &Registry::FindKey, status);
}

std::optional<RegistryKey> Registry::CreateKey(RegistryHive hive, std::u16string_view subkey,
                                               RegistryStatus* status)
{
    return KeyFor(hive, subkey, &Registry::MakeKey, status);
}

std::optional<RegistryKey> Registry::KeyFor(RegistryHive hive, std::u16string_view subkey,
                                            KeyStep step, RegistryStatus* status)
{
    const auto path = KeyPath(subkey);
    // A malformed path never reaches the database. The step is FindKey or MakeKey, and this is the
    // only point where opening and creating differ.
    const RegistryStatus result =
        path ? (this->*step)(hive, *path) : RegistryStatus::InvalidArgument;
    if (status) {
        *status = result;
    }
    if (result != RegistryStatus::Ok) {
        return std::nullopt;
    }
    // The handle keeps the caller's spelling of the path, which may differ in case from the stored
    // one; the NOCASE column makes both match.
    return RegistryKey(*this, hive, *path);
}

std::optional<int64_t> Registry::FindKeyId(RegistryHive hive, const std::string& path,
                                           RegistryStatus& status)
{
    auto statement = m_db->Prepare("SELECT id FROM registry_keys WHERE hive = ? AND path = ?");
    if (!statement) {
        status = RegistryStatus::StorageFailed;
        return std::nullopt;
    }
    statement->Bind(1, static_cast<int64_t>(hive)).Bind(2, path);
    if (!statement->Step()) {
        // Step returns false both when there is no row and when reading fails, so Failed() must be
        // asked before reporting a missing key.
        status = statement->Failed() ? RegistryStatus::StorageFailed : RegistryStatus::NotFound;
        return std::nullopt;
    }
    status = RegistryStatus::Ok;
    return statement->Int(0);
}

RegistryStatus Registry::FindKey(RegistryHive hive, const std::string& path)
{
    RegistryStatus status;
    // Only the status matters here. FindKeyId assigns it on every return path, which is why the
    // local variable can start without a value.
    FindKeyId(hive, path, status);
    return status;
}

RegistryStatus Registry::MakeKey(RegistryHive hive, const std::string& path)
{
    // One transaction covers the whole chain of parents, so other processes see either all the new
    // keys or none of them.
    SqliteTransaction transaction(*m_db);
    auto insert = m_db->Prepare("INSERT OR IGNORE INTO registry_keys(hive, path) VALUES (?, ?)");
    bool stored = transaction.IsOpen() && insert.has_value();
    // Every parent key exists as a key of its own, as it does on the device.
    for (size_t end = 0; stored && !path.empty(); insert->Reset()) {
        // The search starts one past the previous separator. For "Software\Maker\App" the passes
        // insert "Software", then "Software\Maker", and then, with end at npos, the whole path. An
        // empty path skips the loop, since the schema has already inserted the hive rows.
        end = path.find('\\', end + 1);
        insert->Bind(1, static_cast<int64_t>(hive)).Bind(2, std::string_view(path).substr(0, end));
        // OR IGNORE makes an existing key a success and leaves its row, its id and the case of its
        // name as they were.
        stored = insert->Run();
        if (end == std::string::npos) {
            break;
        }
    }
    return stored && transaction.Commit() ? RegistryStatus::Ok : RegistryStatus::StorageFailed;
}

RegistryStatus Registry::DeleteKey(RegistryHive hive, std::u16string_view subkey)
{
    auto path = KeyPath(subkey);
    // The empty path is refused because its row stands for the hive, and keys could then no longer
    // be opened at the hive itself.
    if (!path || path->empty()) {
        return RegistryStatus::InvalidArgument;
    }
    // Subkeys are matched by the path plus a separator, so deleting "Maker\App" takes
    // "Maker\App\Today" but not "Maker\Application". LIKE would read % and _ in a name as
    // wildcards. The result of substr has no collation of its own, hence the explicit NOCASE.
    // Values go through the schema's ON DELETE CASCADE, which SQLite obeys only while foreign keys
    // are enforced on the connection.
    auto statement =
        m_db->Prepare("DELETE FROM registry_keys WHERE hive = ?1 AND "
                      "(path = ?2 OR substr(path, 1, length(?3)) = ?3 COLLATE NOCASE)");
    if (!statement) {
        return RegistryStatus::StorageFailed;
    }
    statement->Bind(1, static_cast<int64_t>(hive)).Bind(2, *path).Bind(3, *path + "\\");
    if (!statement->Run()) {
        return RegistryStatus::StorageFailed;
    }
    return m_db->ChangedRows() > 0 ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

RegistryStatus Registry::DeleteKeyIfEmpty(RegistryHive hive, std::u16string_view subkey)
{
    auto path = KeyPath(subkey);
    if (!path || path->empty()) {
        return RegistryStatus::InvalidArgument;
    }
    // Both emptiness checks are part of the DELETE itself, so no other process can add a value or
    // subkey between the check and the removal.
    auto statement = m_db->Prepare(
        "DELETE FROM registry_keys WHERE hive = ?1 AND path = ?2 "
        "AND NOT EXISTS (SELECT 1 FROM registry_values v WHERE v.key_id = registry_keys.id) "
        "AND NOT EXISTS (SELECT 1 FROM registry_keys k WHERE k.hive = ?1 AND "
        "substr(k.path, 1, length(?3)) = ?3 COLLATE NOCASE)");
    if (!statement) {
        return RegistryStatus::StorageFailed;
    }
    statement->Bind(1, static_cast<int64_t>(hive)).Bind(2, *path).Bind(3, *path + "\\");
    if (!statement->Run()) {
        return RegistryStatus::StorageFailed;
    }
    return m_db->ChangedRows() > 0 ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

std::vector<std::u16string> Registry::SubkeyNames(RegistryHive hive, std::u16string_view subkey,
                                                  RegistryStatus* status)
{
    RegistryStatus result = RegistryStatus::InvalidArgument;
    std::vector<std::u16string> names;
    if (const auto path = KeyPath(subkey); path && FindKeyId(hive, *path, result)) {
        const std::string prefix = path->empty() ? std::string() : *path + "\\";
        auto statement = m_db->Prepare(
            "SELECT substr(path, length(?2) + 1) FROM registry_keys WHERE hive = ?1 "
            "AND length(path) > length(?2) AND substr(path, 1, length(?2)) = ?2 COLLATE NOCASE "
            "AND instr(substr(path, length(?2) + 1), '\\') = 0 ORDER BY id");
        if (!statement) {
            result = RegistryStatus::StorageFailed;
        } else {
            statement->Bind(1, static_cast<int64_t>(hive)).Bind(2, prefix);
            while (statement->Step())
                names.push_back(ToUtf16(statement->Text(0)));
            if (statement->Failed()) {
                result = RegistryStatus::StorageFailed;
                names.clear();
            }
        }
    }
    if (status)
        *status = result;
    return names;
}

std::optional<int64_t> RegistryKey::KeyId(RegistryStatus& status) const
{
    return m_registry->FindKeyId(m_hive, m_path, status);
}

RegistryQuery RegistryKey::QueryValue(std::u16string_view name, uint32_t byteLimit) const
{
    RegistryQuery result;
    // The join makes a missing key and a missing value look the same: no row, reported as
    // NotFound.
    auto statement = m_registry->m_db->Prepare(
        "SELECT v.type, v.data FROM registry_values v JOIN registry_keys k ON v.key_id = k.id "
        "WHERE k.hive = ? AND k.path = ? AND v.name = ?");
    if (!statement) {
        result.status = RegistryStatus::StorageFailed;
        return result;
    }
    statement->Bind(1, static_cast<int64_t>(m_hive)).Bind(2, m_path).Bind(3, ToUtf8(name));
    if (!statement->Step()) {
        result.status =
            statement->Failed() ? RegistryStatus::StorageFailed : RegistryStatus::NotFound;
        return result;
    }
    result.type = static_cast<RegistryType>(statement->Int(0));
    std::vector<uint8_t> data = statement->Blob(1);
    // Size is set before the limit is checked, so a caller told MoreData knows how much room to
    // offer. A 20-byte value with a limit of 19 returns size 20 and no data.
    result.size = static_cast<uint32_t>(data.size());
    if (data.size() > byteLimit) {
        result.status = RegistryStatus::MoreData;
        return result;
    }
    result.status = RegistryStatus::Ok;
    result.data = std::move(data);
    return result;
}

std::optional<uint32_t> RegistryKey::QueryDword(std::u16string_view name) const
{
    const RegistryQuery query = QueryValue(name, 4);
    if (query.status != RegistryStatus::Ok || query.type != RegistryType::Dword)
        return std::nullopt;
    return DwordFromBytes(query.data);
}

std::optional<std::u16string> RegistryKey::QueryString(std::u16string_view name, uint32_t byteLimit,
                                                       bool expandable) const
{
    const RegistryQuery query = QueryValue(name, byteLimit);
    if (query.status != RegistryStatus::Ok ||
        (query.type != RegistryType::String &&
         !(expandable && query.type == RegistryType::ExpandString)))
        return std::nullopt;
    return StringFromUtf16Bytes(query.data);
}

RegistryStatus RegistryKey::SetValue(std::u16string_view name, RegistryType type,
                                     std::span<const uint8_t> data)
{
    // The key's row feeds the insert, so a missing key inserts nothing and ends as NotFound. On a
    // conflict the row is updated in place; replacing it would assign a new id and move the value
    // in the enumeration. The SELECT must keep a WHERE clause, or SQLite could read ON CONFLICT as
    // a join condition.
    auto statement = m_registry->m_db->Prepare(
        "INSERT INTO registry_values(key_id, name, type, data) "
        "SELECT id, ?3, ?4, ?5 FROM registry_keys WHERE hive = ?1 AND path = ?2 "
        "ON CONFLICT(key_id, name) DO UPDATE SET type = excluded.type, data = excluded.data");
    if (!statement) {
        return RegistryStatus::StorageFailed;
    }
    statement->Bind(1, static_cast<int64_t>(m_hive))
        .Bind(2, m_path)
        .Bind(3, ToUtf8(name))
        .Bind(4, static_cast<int64_t>(type))
        .Bind(5, data);
    if (!statement->Run()) {
        return RegistryStatus::StorageFailed;
    }
    return m_registry->m_db->ChangedRows() > 0 ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

RegistryStatus RegistryKey::SetString(std::u16string_view name, std::u16string_view text,
                                      RegistryType type)
{
    return SetValue(name, type, TerminatedUtf16Bytes(text));
}

RegistryStatus RegistryKey::SetDword(std::u16string_view name, uint32_t value)
{
    // The temporary vector lives until SetValue returns, which is as long as the span over it is
    // used.
    return SetValue(name, RegistryType::Dword, DwordBytes(value));
}

RegistryStatus RegistryKey::DeleteValue(std::u16string_view name)
{
    auto statement =
        m_registry->m_db->Prepare("DELETE FROM registry_values WHERE name = ?3 AND key_id = "
                                  "(SELECT id FROM registry_keys WHERE hive = ?1 AND path = ?2)");
    if (!statement) {
        return RegistryStatus::StorageFailed;
    }
    statement->Bind(1, static_cast<int64_t>(m_hive)).Bind(2, m_path).Bind(3, ToUtf8(name));
    if (!statement->Run()) {
        return RegistryStatus::StorageFailed;
    }
    return m_registry->m_db->ChangedRows() > 0 ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

RegistryEnumeration RegistryKey::EnumerateValue(uint32_t index, uint32_t nameLimit,
                                                uint32_t dataLimit) const
{
    RegistryEnumeration result;
    // Looking the key up first separates a missing key, NotFound, from an index past the last
    // value, NoMoreItems.
    const auto keyId = KeyId(result.status);
    if (!keyId) {
        return result;
    }
    // The index is a position among the rows present now, not a stored number. Deleting a value
    // moves all later ones down by one, so a caller that deletes while counting upwards skips
    // values.
    auto statement = m_registry->m_db->Prepare("SELECT name, type, data FROM registry_values WHERE "
                                               "key_id = ? ORDER BY id LIMIT 1 OFFSET ?");
    if (!statement) {
        result.status = RegistryStatus::StorageFailed;
        return result;
    }
    statement->Bind(1, *keyId).Bind(2, static_cast<int64_t>(index));
    if (!statement->Step()) {
        result.status =
            statement->Failed() ? RegistryStatus::StorageFailed : RegistryStatus::NoMoreItems;
        return result;
    }
    result.name = ToUtf16(statement->Text(0));
    result.type = static_cast<RegistryType>(statement->Int(1));
    std::vector<uint8_t> data = statement->Blob(2);
    result.size = static_cast<uint32_t>(data.size());
    // The name limit includes the terminator: "AppName" has 7 characters and needs 8. The name is
    // already set at this point and stays set for MoreData; only the data is withheld.
    if (result.name.size() + 1 > nameLimit || data.size() > dataLimit) {
        result.status = RegistryStatus::MoreData;
        return result;
    }
    result.status = RegistryStatus::Ok;
    result.data = std::move(data);
    return result;
}

} // namespace device
