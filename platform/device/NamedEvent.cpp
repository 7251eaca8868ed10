/*
 * Keeps named events in two database tables, one row per event and one per open handle, so that
 * processes share them through the file alone. Opening clears out dead holders, makes the event if
 * its name is free and adds a handle; closing removes that handle and then any event left without
 * one. Set and Reset change the signalled column, and Wait polls it with growing pauses until it
 * is signalled or the deadline passes.
 */
#include "platform/device/NamedEvent.h"

#include "platform/device/ProcessIdentity.h"
#include "platform/device/SqliteDatabase.h"
#include "platform/device/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

namespace device {
namespace {

// Event names are case-sensitive, as on the device.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS events(
  name TEXT PRIMARY KEY,
  manual INTEGER NOT NULL,
  signalled INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS event_handles(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  pid INTEGER NOT NULL,
  start_time INTEGER NOT NULL);
)";

// Drops the handles of processes that have ended and every event no handle holds any more.
// Runs inside the caller's transaction.
bool DropDeadHolders(SqliteDatabase& db)
{
    // The start time goes with the pid, so deleting the handles of an ended process leaves those
    // of a later process that was given the same pid.
    auto holders = db.Prepare("SELECT DISTINCT pid, start_time FROM event_handles");
    if (!holders) {
        return false;
    }
    // The dead are gathered first and deleted after the loop, so the table does not change under
    // the running SELECT.
    std::vector<ProcessIdentity> dead;
    while (holders->Step()) {
        const ProcessIdentity holder{static_cast<pid_t>(holders->Int(0)),
                                     static_cast<uint64_t>(holders->Int(1))};
        if (!IsAlive(holder)) {
            dead.push_back(holder);
        }
    }
    // Step returns false at the end of the rows and on an error alike; Failed tells them apart, so
    // a broken read is not taken for a full list.
    if (holders->Failed()) {
        return false;
    }
    auto remove = db.Prepare("DELETE FROM event_handles WHERE pid = ? AND start_time = ?");
    for (const ProcessIdentity& holder : dead) {
        if (!remove) {
            return false;
        }
        remove->Reset();
        remove->Bind(1, holder.pid).Bind(2, static_cast<int64_t>(holder.startTime));
        if (!remove->Run()) {
            return false;
        }
    }
    // Runs even when no holder was dead: the destructor relies on it to remove the event after
    // deleting its last handle.
    return db.Execute(
        "DELETE FROM events WHERE name NOT IN (SELECT DISTINCT name FROM event_handles)");
}

} // namespace

std::unique_ptr<NamedEvent> NamedEvent::CreateOrOpen(const DeviceRoot& root,
                                                     std::u16string_view name, EventReset reset,
                                                     bool initiallySignalled, bool* existed,
                                                     SystemError* error)
{
    SystemError ignored;
    error = error ? error : &ignored;
    if (name.empty()) {
        *error = MakeError(EINVAL, "an event needs a name");
        return nullptr;
    }
    auto db = SqliteDatabase::Open(root.SystemFile("events.db"), kSchema, error);
    if (!db) {
        return nullptr;
    }
    const std::string key = ToUtf8(name);
    const ProcessIdentity self = CurrentProcess();
    // Cleaning up, making the event and adding the handle belong in one transaction. An event
    // committed before its handle could be deleted as unheld by another process. Dead holders go
    // first, so that an event left by a crash is made anew instead of passing on its old state.
    SqliteTransaction transaction(*db);
    bool ok = transaction.IsOpen() && DropDeadHolders(*db);
    auto make =
        db->Prepare("INSERT OR IGNORE INTO events(name, manual, signalled) VALUES (?, ?, ?)");
    ok = ok && make.has_value();
    if (ok) {
        make->Bind(1, key)
            .Bind(2, reset == EventReset::Manual ? 1 : 0)
            .Bind(3, initiallySignalled ? 1 : 0);
        ok = make->Run();
    }
    // An existing name makes INSERT OR IGNORE change no row, leaving its kind and state as they
    // were. The count must be read here, before the next INSERT replaces it.
    const bool made = ok && db->ChangedRows() > 0;
    auto hold = db->Prepare("INSERT INTO event_handles(name, pid, start_time) VALUES (?, ?, ?)");
    ok = ok && hold.has_value();
    if (ok) {
        hold->Bind(1, key).Bind(2, self.pid).Bind(3, static_cast<int64_t>(self.startTime));
        ok = hold->Run();
    }
    const int64_t handle = db->LastInsertId();
    if (!ok || !transaction.Commit()) {
        *error = db->LastError();
        return nullptr;
    }
    if (existed) {
        *existed = !made;
    }
    return std::unique_ptr<NamedEvent>(new NamedEvent(std::move(db), key, handle));
}

NamedEvent::NamedEvent(std::unique_ptr<SqliteDatabase> db, std::string name, int64_t handle)
    : m_db(std::move(db)), m_name(std::move(name)), m_handle(handle)
{
}

NamedEvent::~NamedEvent()
{
    // This process is still alive, so DropDeadHolders would not remove its handle; the row is
    // deleted by id first. Other handles of this process to the same event have their own ids and
    // stay.
    SqliteTransaction transaction(*m_db);
    auto release = m_db->Prepare("DELETE FROM event_handles WHERE id = ?");
    if (transaction.IsOpen() && release) {
        release->Bind(1, m_handle);
        if (release->Run() && DropDeadHolders(*m_db)) {
            transaction.Commit();
        }
    }
    // When the release fails the handle stays until this process has ended; the next user then
    // drops it as a dead holder's.
}

bool NamedEvent::Set()
{
    // Setting an event already signalled still counts its row and succeeds; false means the
    // statement failed or the event is gone. Sets do not add up: two before a wait release one
    // automatic waiter.
    auto statement = m_db->Prepare("UPDATE events SET signalled = 1 WHERE name = ?");
    return statement && statement->Bind(1, m_name).Run() && m_db->ChangedRows() > 0;
}

bool NamedEvent::Reset()
{
    auto statement = m_db->Prepare("UPDATE events SET signalled = 0 WHERE name = ?");
    return statement && statement->Bind(1, m_name).Run() && m_db->ChangedRows() > 0;
}

WaitResult NamedEvent::Wait(std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the deadline right when the system time is changed. The state is looked
    // at before the deadline is checked, so a timeout of 0 still gives one look.
    const auto deadline = Clock::now() + timeout;
    auto look = m_db->Prepare("SELECT manual, signalled FROM events WHERE name = ?");
    // Taking an automatic event is one statement, so two waiters can never both take one set.
    auto take = m_db->Prepare(
        "UPDATE events SET signalled = 0 WHERE name = ? AND manual = 0 AND signalled = 1");
    if (!look || !take) {
        return WaitResult::Failed;
    }
    std::chrono::milliseconds pause(1);
    for (;;) {
        look->Reset();
        look->Bind(1, m_name);
        if (!look->Step()) {
            return WaitResult::
                Failed; // unreadable, or the event is gone although this handle is open
        }
        const bool manual = look->Int(0) != 0;
        const bool signalled = look->Int(1) != 0;
        // Ends the read before the UPDATE or the sleep below, so that this waiter does not keep
        // the database locked against a process that wants to set the event.
        look->Reset();
        if (signalled && manual) {
            return WaitResult::Signalled;
        }
        if (signalled) {
            take->Reset();
            take->Bind(1, m_name);
            if (!take->Run()) {
                return WaitResult::Failed;
            }
            if (m_db->ChangedRows() > 0) {
                return WaitResult::Signalled;
            }
            continue; // another waiter took it first; look again at once
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return WaitResult::TimedOut;
        }
        // Pauses run 1, 2, 4, 8 and then 10 ms, each cut to the time left. With a 20 ms timeout
        // the first four use 15 ms, so the fifth lasts at most 5, and one last look follows it.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
}

} // namespace device
