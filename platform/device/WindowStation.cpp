/*
 * Keeps the list of top-level windows in an SQLite file under the device root, so that separate
 * processes opening the same root share it. Front-to-back order is a depth number: adding a window
 * or bringing one to the front gives it a depth above all others. Liveness is checked when the
 * list is read: ListWindows leaves out windows whose owner has ended and deletes their rows, and
 * ForegroundWindow builds on it.
 */
#include "platform/device/WindowStation.h"

#include "platform/device/SqliteDatabase.h"
#include "platform/device/TextEncoding.h"

namespace device {
namespace {

// The larger the depth, the nearer the front.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS windows(
  id INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  pid INTEGER NOT NULL,
  start_time INTEGER NOT NULL,
  depth INTEGER NOT NULL,
  channel TEXT NOT NULL);
)";

// With depths 1 and 2 in the table the next front window gets 3; in an empty table COALESCE turns
// the null maximum into 0, giving 1. Being part of the writing statement, the maximum cannot
// change between reading and use.
constexpr std::string_view kFrontDepth = "(SELECT COALESCE(MAX(depth), 0) + 1 FROM windows)";

} // namespace

WindowStation::WindowStation(std::unique_ptr<SqliteDatabase> db) : m_db(std::move(db))
{
}

WindowStation::~WindowStation() = default;

std::unique_ptr<WindowStation> WindowStation::Open(const DeviceRoot& root, SystemError* error)
{
    auto db = SqliteDatabase::Open(root.SystemFile("windows.db"), kSchema, error);
    if (!db) {
        return nullptr;
    }
    return std::unique_ptr<WindowStation>(new WindowStation(std::move(db)));
}

std::optional<WindowId> WindowStation::AddWindow(std::u16string_view title,
                                                 std::string_view channel)
{
    // The start time is stored beside the pid because the system may give the pid of an ended
    // process to a new one.
    const ProcessIdentity self = CurrentProcess();
    auto statement = m_db->Prepare(
        "INSERT INTO windows(title, pid, start_time, depth, channel) VALUES (?, ?, ?, " +
        std::string(kFrontDepth) + ", ?)");
    if (!statement || !statement->Bind(1, ToUtf8(title))
                           .Bind(2, self.pid)
                           .Bind(3, static_cast<int64_t>(self.startTime))
                           .Bind(4, channel)
                           .Run()) {
        return std::nullopt;
    }
    return m_db->LastInsertId();
}

bool WindowStation::SetTitle(WindowId window, std::u16string_view title)
{
    auto statement = m_db->Prepare("UPDATE windows SET title = ? WHERE id = ?");
    // An UPDATE that matches no row still runs successfully; the row count is what tells an
    // unknown window from a changed one.
    return statement && statement->Bind(1, ToUtf8(title)).Bind(2, window).Run() &&
           m_db->ChangedRows() > 0;
}

bool WindowStation::BringToFront(WindowId window)
{
    auto statement =
        m_db->Prepare("UPDATE windows SET depth = " + std::string(kFrontDepth) + " WHERE id = ?");
    return statement && statement->Bind(1, window).Run() && m_db->ChangedRows() > 0;
}

bool WindowStation::RemoveWindow(WindowId window)
{
    auto statement = m_db->Prepare("DELETE FROM windows WHERE id = ?");
    return statement && statement->Bind(1, window).Run() && m_db->ChangedRows() > 0;
}

std::vector<TopLevelWindow> WindowStation::ListWindows()
{
    std::vector<TopLevelWindow> live;
    // Ids of dead owners are only collected during the query; the inner block ends the SELECT
    // before the first row is deleted.
    std::vector<WindowId> stale;
    {
        auto statement = m_db->Prepare(
            "SELECT id, title, pid, start_time, channel FROM windows ORDER BY depth DESC");
        while (statement && statement->Step()) {
            TopLevelWindow window{
                statement->Int(0),
                ToUtf16(statement->Text(1)),
                {static_cast<pid_t>(statement->Int(2)), static_cast<uint64_t>(statement->Int(3))},
                statement->Text(4)};
            if (IsAlive(window.owner)) {
                live.push_back(std::move(window));
            } else {
                stale.push_back(window.id);
            }
        }
    }
    for (WindowId id : stale) {
        RemoveWindow(id);
    }
    return live;
}

std::optional<TopLevelWindow> WindowStation::ForegroundWindow()
{
    // Going through the full list means that when the front window's owner has died, the next live
    // one is returned.
    std::vector<TopLevelWindow> windows = ListWindows();
    if (windows.empty()) {
        return std::nullopt;
    }
    return windows.front();
}

} // namespace device
