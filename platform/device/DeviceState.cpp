/*
 * Stores the device's switches as named integers in one SQLite table, and the typed getters and
 * setters go through Read and Write to reach it. Nothing is cached, so a value written by another
 * process is seen at the next get. The setters for the input panel and the screen read the old
 * value first, write, and announce the change only after the write has succeeded.
 */
#include "platform/device/DeviceState.h"

#include "platform/device/SettingChange.h"
#include "platform/device/SqliteDatabase.h"

namespace device {
namespace {

// Handed over at each Open, so it has to leave an existing table and its rows alone.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS device_state(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL);
)";

// Only this class writes the values, each from a value of its type.
template <typename T>
std::optional<T> As(std::optional<int64_t> value)
{
    if (!value) {
        return std::nullopt;
    }
    return static_cast<T>(*value);
}

} // namespace

DeviceState::DeviceState(const DeviceRoot& root, std::unique_ptr<SqliteDatabase> db)
    : m_root(root), m_db(std::move(db))
{
}

// Defined here, where SqliteDatabase is complete; unique_ptr cannot delete the type the header
// only declares.
DeviceState::~DeviceState() = default;

std::unique_ptr<DeviceState> DeviceState::Open(const DeviceRoot& root, SystemError* error)
{
    auto db = SqliteDatabase::Open(root.SystemFile("state.db"), kSchema, error);
    if (!db) {
        return nullptr;
    }
    return std::unique_ptr<DeviceState>(new DeviceState(root, std::move(db)));
}

// Keeps three outcomes apart: a row gives its value, no row gives the fallback, and a failed query
// gives nullopt. Step returns false for both of the last two, so Failed has to be asked.
std::optional<int64_t> DeviceState::Read(const char* name, int64_t fallback)
{
    auto statement = m_db->Prepare("SELECT value FROM device_state WHERE name = ?");
    if (!statement) {
        return std::nullopt;
    }
    statement->Bind(1, name);
    if (statement->Step()) {
        return statement->Int(0);
    }
    if (statement->Failed()) {
        return std::nullopt;
    }
    return fallback;
}

bool DeviceState::Write(const char* name, int64_t value)
{
    // The name is the primary key, so the first write inserts a row and later ones replace its
    // value.
    auto statement = m_db->Prepare("INSERT INTO device_state(name, value) VALUES (?, ?) "
                                   "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    return statement && statement->Bind(1, name).Bind(2, value).Run();
}

std::optional<DisplayPower> DeviceState::GetDisplayPower()
{
    return As<DisplayPower>(Read("display", static_cast<int64_t>(DisplayPower::On)));
}

bool DeviceState::SetDisplayPower(DisplayPower power)
{
    return Write("display", static_cast<int64_t>(power));
}

std::optional<InputPanel> DeviceState::GetInputPanel()
{
    return As<InputPanel>(Read("input_panel", static_cast<int64_t>(InputPanel::Down)));
}

bool DeviceState::SetInputPanel(InputPanel panel)
{
    // A panel never set reads as Down, so setting Down first announces nothing. If the old state
    // cannot be read, it equals no panel and the write is announced.
    const std::optional<InputPanel> before = GetInputPanel();
    if (!Write("input_panel", static_cast<int64_t>(panel))) {
        return false;
    }
    if (before != panel) {
        AnnounceSettingChange(m_root, {SettingChange::InputPanel, {}});
    }
    return true;
}

std::optional<ScreenProfile> DeviceState::GetScreenProfile()
{
    // Marks a missing row, as distinct from a failed read. Either one, in any of the three values,
    // means there is no screen.
    constexpr int64_t kNever = -1;
    const auto width = Read("screen_width", kNever);
    const auto height = Read("screen_height", kNever);
    const auto dpi = Read("screen_dpi", kNever);
    if (!width || !height || !dpi || *width == kNever || *height == kNever || *dpi == kNever) {
        return std::nullopt;
    }
    const ScreenProfile screen{static_cast<int>(*width), static_cast<int>(*height),
                               static_cast<int>(*dpi)};
    // Only a screen the device accepts from its setting.
    if (ParseScreenProfile(FormatScreenProfile(screen)) != screen) {
        return std::nullopt;
    }
    return screen;
}

bool DeviceState::SetScreenProfile(const ScreenProfile& screen)
{
    // Formatting and parsing back applies the rules of the text setting, so a screen the parser
    // refuses, such as 10 by 10 at 96 dpi, is never written.
    if (ParseScreenProfile(FormatScreenProfile(screen)) != screen) {
        return false;
    }
    const std::optional<ScreenProfile> before = GetScreenProfile();
    // One transaction for the three rows, so a failure midway does not commit a new width beside
    // an old height. Commit is reached only after all three writes succeed.
    SqliteTransaction transaction(*m_db);
    if (!transaction.IsOpen() || !Write("screen_width", screen.width) ||
        !Write("screen_height", screen.height) || !Write("screen_dpi", screen.dpi) ||
        !transaction.Commit()) {
        return false;
    }
    if (before != screen) {
        AnnounceSettingChange(m_root, {SettingChange::ScreenSize, screen});
    }
    return true;
}

std::optional<uint32_t> DeviceState::GetWaveVolume()
{
    return As<uint32_t>(Read("wave_volume", kFullWaveVolume));
}

bool DeviceState::SetWaveVolume(uint32_t volume)
{
    // The full volume 0xFFFFFFFF widens to 4294967295, not to -1, and the getter's cast brings it
    // back unchanged.
    return Write("wave_volume", volume);
}

} // namespace device
