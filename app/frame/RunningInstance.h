// The program's running copy on its device, recognised by its instance: the copy holds the
// program's instance lock for its whole life and registers its main frame in the device's window
// station with the channel on which it takes messages from other processes. A later start finds the
// running copy through the lock's holder, never by a window's title, and posts to that channel.
#pragma once

#include "platform/device/DeviceRoot.h"
#include "platform/device/InstanceLock.h"
#include "platform/device/WindowStation.h"

#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class RunningInstance {
public:
    // How long a later start waits for a running copy that is still starting to show its frame.
    struct Patience {
        int tries = 40;
        std::chrono::milliseconds interval{250};
        // Waiting stops early once this says so (the program is asked to end meanwhile).
        std::function<bool()> giveUp;
    };

    // Takes the instance, or finds the copy that holds it. Null only when the device's services
    // cannot be opened at all (the reason in `error`).
    static std::unique_ptr<RunningInstance> Claim(const device::DeviceRoot& root,
                                                  const std::string& programName, Patience patience,
                                                  std::string& error);
    ~RunningInstance();

    // This copy holds the instance: it is the running copy from now on.
    bool IsFirst() const { return m_lock != nullptr; }
    // The running copy's frame, when another copy holds the instance and its frame was found.
    const std::optional<device::TopLevelWindow>& RunningFrame() const { return m_running; }
    bool RunningFrameIsForeground();

    // ---- A later copy ----
    // Posts a registered message to the running copy's frame; false when there is none or it
    // could not take it.
    bool PostToRunningCopy(ui::MessageId id, int64_t wParam, int64_t lParam);
    // In the window station and on the screen, with the keyboard focus.
    void BringRunningCopyToFront();

    // ---- The running copy ----
    // Opens the process's channel and registers the main frame under the title; false with the
    // reason when either fails (the program then runs on, but no later start can reach it).
    bool RegisterFrame(ui::Application& app, const std::u16string& title, std::string& error);
    void SetFrameTitle(const std::u16string& title);

private:
    RunningInstance(const device::DeviceRoot& root, std::unique_ptr<device::WindowStation> station)
        : m_root(root), m_station(std::move(station))
    {
    }
    std::optional<device::TopLevelWindow> FindFrameOf(const device::ProcessIdentity& holder);

    device::DeviceRoot m_root;
    std::unique_ptr<device::WindowStation> m_station;
    std::unique_ptr<device::InstanceLock> m_lock;
    std::optional<device::TopLevelWindow> m_running;
    std::optional<device::WindowId> m_frame;
};
