/*
 * Keeps scheduled program starts in an SQLite table, one row per program, and starts those that
 * are due. Paths are stored as UTF-8 and moments as whole seconds since the epoch, converted on
 * the way in and out. StartDuePrograms relies on TakeDue, which removes the due rows before
 * handing them over, so a registration is gone by the time its program is started.
 */
#include "platform/device/TimedStart.h"

#include "platform/device/SqliteDatabase.h"
#include "platform/device/TextEncoding.h"

namespace device {
namespace {

// NOCASE on the key is what makes \A.exe and \a.EXE the same registration, in Register's conflict
// clause and in Cancel's comparison alike.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS timed_starts(
  program TEXT PRIMARY KEY COLLATE NOCASE,
  utc_seconds INTEGER NOT NULL);
)";

} // namespace

TimedStarts::TimedStarts(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db))
{
}

// Defined here, where SqliteDatabase is a complete type, as the unique_ptr needs for deleting it.
TimedStarts::~TimedStarts() = default;

std::unique_ptr<TimedStarts> TimedStarts::Open(const DeviceRoot& root, SystemError* error)
{
    auto db = SqliteDatabase::Open(root.SystemFile("timed-starts.db"), kSchema, error);
    if (!db) {
        return nullptr;
    }
    return std::unique_ptr<TimedStarts>(new TimedStarts(std::move(db)));
}

SystemError TimedStarts::LastError() const
{
    return m_db->LastError();
}

bool TimedStarts::Register(std::u16string_view program, std::chrono::sys_seconds when)
{
    // On a conflict the path is rewritten too, so the row keeps the spelling of the latest
    // registration.
    auto statement = m_db->Prepare("INSERT INTO timed_starts(program, utc_seconds) VALUES (?, ?) "
                                   "ON CONFLICT(program) DO UPDATE SET program = excluded.program, "
                                   "utc_seconds = excluded.utc_seconds");
    return statement &&
           statement->Bind(1, ToUtf8(program)).Bind(2, when.time_since_epoch().count()).Run();
}

bool TimedStarts::Cancel(std::u16string_view program)
{
    auto statement = m_db->Prepare("DELETE FROM timed_starts WHERE program = ?");
    return statement && statement->Bind(1, ToUtf8(program)).Run();
}

std::vector<TimedStart> TimedStarts::List()
{
    std::vector<TimedStart> starts;
    auto statement = m_db->Prepare(
        "SELECT program, utc_seconds FROM timed_starts ORDER BY utc_seconds, program");
    while (statement && statement->Step()) {
        starts.push_back({ToUtf16(statement->Text(0)),
                          std::chrono::sys_seconds(std::chrono::seconds(statement->Int(1)))});
    }
    return starts;
}

std::vector<TimedStart> TimedStarts::TakeDue(std::chrono::sys_seconds now)
{
    std::vector<TimedStart> due;
    // Reading and deleting share one transaction and the same bound, so the rows deleted are the
    // rows returned.
    SqliteTransaction transaction(*m_db);
    auto select =
        m_db->Prepare("SELECT program, utc_seconds FROM timed_starts WHERE utc_seconds <= ? "
                      "ORDER BY utc_seconds, program");
    auto remove = m_db->Prepare("DELETE FROM timed_starts WHERE utc_seconds <= ?");
    if (!transaction.IsOpen() || !select || !remove) {
        return {};
    }
    select->Bind(1, now.time_since_epoch().count());
    while (select->Step()) {
        due.push_back({ToUtf16(select->Text(0)),
                       std::chrono::sys_seconds(std::chrono::seconds(select->Int(1)))});
    }
    // Step also returns false on an error, hence the check of Failed. Unless the commit succeeds
    // nothing is returned, so no program is started from a row whose removal did not take hold.
    if (select->Failed() || !remove->Bind(1, now.time_since_epoch().count()).Run() ||
        !transaction.Commit()) {
        return {};
    }
    return due;
}

std::vector<TimedStartOutcome> StartDuePrograms(const DeviceRoot& root, TimedStarts& starts,
                                                std::chrono::sys_seconds now)
{
    std::vector<TimedStartOutcome> outcomes;
    for (TimedStart& start : starts.TakeDue(now)) {
        // The path must be used before start is moved into the outcome. A failed start is reported
        // there and not registered again.
        ProgramStart result = StartProgram(root, start.program, u"");
        outcomes.push_back({std::move(start), std::move(result)});
    }
    return outcomes;
}

} // namespace device
