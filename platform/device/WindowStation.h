#pragma once
// The device's list of top-level windows: every process registers its windows here, and any process
// enumerates them front to back (title, owning process), finds the foreground window and brings one
// to the front. Windows of processes that have ended are skipped and dropped, so a crashed program
// never looks as if it were still running. Each window may carry the address on which its process
// takes messages posted to it; the list only keeps that address.

#include "platform/device/DeviceRoot.h"
#include "platform/device/ProcessIdentity.h"
#include "platform/device/SystemError.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class SqliteDatabase;

using WindowId = int64_t;

struct TopLevelWindow {
    WindowId id = 0;
    std::u16string title;
    ProcessIdentity owner;
    std::string channel; // where the owner takes posted messages; empty when it takes none
};

class WindowStation {
public:
    static std::unique_ptr<WindowStation> Open(const DeviceRoot& root,
                                               SystemError* error = nullptr);
    ~WindowStation();
    WindowStation(const WindowStation&) = delete;
    WindowStation& operator=(const WindowStation&) = delete;

    // A new window of this process, in front of all others.
    std::optional<WindowId> AddWindow(std::u16string_view title, std::string_view channel = {});
    bool SetTitle(WindowId window, std::u16string_view title);
    bool BringToFront(WindowId window);
    bool RemoveWindow(WindowId window);

    // The windows of live processes, the foreground window first.
    std::vector<TopLevelWindow> ListWindows();
    std::optional<TopLevelWindow> ForegroundWindow();

private:
    explicit WindowStation(std::unique_ptr<SqliteDatabase> db);
    std::unique_ptr<SqliteDatabase> m_db;
};

} // namespace device
