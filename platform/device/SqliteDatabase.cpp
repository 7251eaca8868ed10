/*
 * Turns SQLite's C calls into owned objects that report failure as false or an empty optional,
 * with the reason left on the connection for LastError(). A statement remembers its first failure,
 * so a caller can chain Bind calls and check only Run() or Step(). Statements must be destroyed
 * before their database, because SQLite does not close a connection that still has some. The
 * connection is opened without SQLite's own mutex, so one thread at a time may use it and its
 * statements.
 */
#include "platform/device/SqliteDatabase.h"

#include <sqlite3.h>

#include <cerrno>
#include <system_error>

namespace device {
namespace {

// Long enough for any other process of the device to finish a write; short enough that a stuck
// process is reported instead of hanging its callers.
constexpr int kBusyTimeoutMs = 15000;

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file,
                                                     std::string_view schema, SystemError* error)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error)
            *error = MakeError(ec.value(), file.parent_path().string() + ": " + ec.message());
        return nullptr;
    }
    sqlite3* db = nullptr;
    // SQLite falls back to reading only when the system forbids writing the file; IsReadOnly()
    // tells the two apart below.
    const int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open can still leave a handle, which must be closed; closing null does nothing. The
    // text comes from the result code because there may be no handle to ask.
    if (rc != SQLITE_OK) {
        if (error)
            *error = MakeError(EIO, file.string() + ": " + sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    // From here the object owns the connection, and each early return closes it.
    std::unique_ptr<SqliteDatabase> result(new SqliteDatabase(db));
    // Set before the first statement, so that even the schema's transaction waits for other
    // processes.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite keeps this setting for each connection and ignores it inside a transaction, so it is
    // made here on every open.
    bool ready = result->Execute("PRAGMA foreign_keys = ON");
    if (ready && result->IsReadOnly()) {
        // A file that can be read but not written is used as it stands: its readers go on, its
        // writers fail. It must still be a database.
        ready = result->Execute("SELECT count(*) FROM sqlite_master");
    } else if (ready) {
        // Taking the write lock first makes processes that open the file together run the schema
        // in turn. It runs on every writable open, so its statements must tolerate tables that
        // already exist.
        SqliteTransaction transaction(*result);
        ready = transaction.IsOpen() && result->Execute(schema) && transaction.Commit();
    }
    if (!ready) {
        if (error) {
            *error = result->LastError();
            error->text = file.string() + ": " + error->text;
        }
        return nullptr;
    }
    return result;
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(m_db);
}

bool SqliteDatabase::Execute(std::string_view sql)
{
    // SQLite needs a terminated string here, which a view does not promise. Several statements may
    // follow one another; the first failure ends the run, and rows are dropped.
    const std::string text(sql);
    return sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql)
{
    sqlite3_stmt* statement = nullptr;
    // The length is passed, so no terminator is needed. Only the first statement in the text is
    // compiled; the rest is ignored.
    if (sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        return std::nullopt;
    }
    return SqliteStatement(statement);
}

bool SqliteDatabase::IsReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

int64_t SqliteDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteDatabase::ChangedRows() const
{
    // Counts the latest INSERT, UPDATE or DELETE; other statements leave the number as it was.
    return sqlite3_changes(m_db);
}

SystemError SqliteDatabase::LastError() const
{
    const int rc = sqlite3_extended_errcode(m_db);
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517 or 0x205, gives 5, SQLITE_BUSY.
    // Callers can thus tell a lock, EBUSY, from other failures, EIO.
    const int code = (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED ? EBUSY : EIO;
    return MakeError(code, sqlite3_errmsg(m_db));
}

bool SqliteDatabase::Begin()
{
    // A plain BEGIN takes the write lock only at the first write, where SQLite may refuse at once
    // instead of waiting.
    return Execute("BEGIN IMMEDIATE");
}

bool SqliteDatabase::Commit()
{
    return Execute("COMMIT");
}

void SqliteDatabase::Rollback()
{
    Execute("ROLLBACK");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(other.m_statement), m_failed(other.m_failed)
{
    // Leaves the source with null, which finalize ignores, so the statement is freed once.
    other.m_statement = nullptr;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value)
{
    m_failed = m_failed || sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK;
    return *this;
}

// SQLite copies the text during the call, so the view need not outlive it. Binding fails on a
// statement that has been stepped and not reset.
SqliteStatement& SqliteStatement::Bind(int index, std::string_view text)
{
    // An empty text must still be a text, not NULL, so the pointer is never null.
    m_failed =
        m_failed || sqlite3_bind_text(m_statement, index, text.data() ? text.data() : "",
                                      static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK;
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::span<const uint8_t> blob)
{
    // A zero-length blob must still be a blob, not NULL, so the pointer is never null.
    static const uint8_t kEmpty = 0;
    m_failed =
        m_failed || sqlite3_bind_blob(m_statement, index, blob.empty() ? &kEmpty : blob.data(),
                                      static_cast<int>(blob.size()), SQLITE_TRANSIENT) != SQLITE_OK;
    return *this;
}

bool SqliteStatement::Step()
{
    // Running after a failed Bind would use NULL or an old value for that parameter.
    if (m_failed) {
        return false;
    }
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    m_failed = rc != SQLITE_DONE;
    return false;
}

bool SqliteStatement::Run()
{
    while (Step()) {
    }
    return !m_failed;
}

void SqliteStatement::Reset()
{
    sqlite3_reset(m_statement);
    // A reset alone keeps the old values; cleared parameters are NULL until bound again.
    sqlite3_clear_bindings(m_statement);
    m_failed = false;
}

int64_t SqliteStatement::Int(int column) const
{
    // Columns count from 0, unlike parameters. NULL reads as 0.
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::Text(int column) const
{
    const auto* text = sqlite3_column_text(m_statement, column);
    // Asked for after the text, since fetching the text may convert the value and change its
    // length.
    const int length = sqlite3_column_bytes(m_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
                : std::string();
}

std::vector<uint8_t> SqliteStatement::Blob(int column) const
{
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(m_statement, column));
    const int length = sqlite3_column_bytes(m_statement, column);
    // SQLite gives a null pointer for a zero-length blob too, so NULL and an empty blob both come
    // back empty.
    return data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>();
}

} // namespace device
