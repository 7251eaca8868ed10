#pragma once
// A thin owner of one SQLite connection, shared by the device services that keep their state in a
// database file (registry, events, timed starts, device state, window list). Every connection waits
// for other processes' locks instead of failing at once, and writes run in immediate transactions,
// so several processes of one device use the same file safely.

#include "platform/device/SystemError.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace device {

class SqliteStatement;

class SqliteDatabase {
public:
    // Opens (creating when missing) the database file and runs the schema statements in one
    // transaction. Creates the file's folder when needed. A file this process may read but not
    // write is opened for reading only, with the schema it has.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file,
                                                std::string_view schema, SystemError* error);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool Execute(std::string_view sql);
    std::optional<SqliteStatement> Prepare(std::string_view sql);
    bool IsReadOnly() const;
    int64_t LastInsertId() const;
    int ChangedRows() const;
    // The reason the last call failed.
    SystemError LastError() const;

    bool Begin(); // an immediate transaction: takes the write lock at once
    bool Commit();
    void Rollback();

private:
    explicit SqliteDatabase(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
    friend class SqliteStatement;
};

// Rolls back unless committed; keeps a writer from leaving a transaction open on an early return.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db) : m_db(db), m_open(db.Begin()) {}
    ~SqliteTransaction()
    {
        if (m_open)
            m_db.Rollback();
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    bool IsOpen() const { return m_open; }
    // False when the transaction never began or the commit failed; it is then rolled back.
    bool Commit()
    {
        if (!m_open || !m_db.Commit())
            return false;
        m_open = false;
        return true;
    }

private:
    SqliteDatabase& m_db;
    bool m_open;
};

class SqliteStatement {
public:
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in the SQL text.
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::span<const uint8_t> blob);

    // Steps once: true when a row is ready; false at the end or on failure (see Failed()).
    bool Step();
    // Runs a statement that returns no rows; true on success.
    bool Run();
    bool Failed() const { return m_failed; }
    // Makes the statement ready to run again with new parameters.
    void Reset();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<uint8_t> Blob(int column) const;

private:
    friend class SqliteDatabase;
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    sqlite3_stmt* m_statement;
    bool m_failed = false;
};

} // namespace device
