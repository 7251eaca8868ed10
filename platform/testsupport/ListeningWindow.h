#pragma once
// A top-level window of the test's own process, listed in the device's window station with a
// channel of its own, so a test hears what the device announces to every window. It answers each
// request as it comes, as a program's event loop does, also while the test waits for another
// process.

#include "platform/device/DeviceRoot.h"
#include "platform/device/ProcessChannel.h"
#include "platform/device/SettingChange.h"
#include "platform/device/WindowStation.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class ListeningWindow {
public:
    explicit ListeningWindow(const device::DeviceRoot& root);
    ~ListeningWindow();
    ListeningWindow(const ListeningWindow&) = delete;
    ListeningWindow& operator=(const ListeningWindow&) = delete;

    // False when the channel could not be opened or the window not listed.
    bool Listening() const { return m_listening; }
    // Lists one more window of this process on the same channel.
    void ListAnother(std::u16string_view title);
    // What reached the window since the last call, each as the announcement it makes (none for a
    // request that is not one).
    std::vector<std::optional<device::SettingAnnouncement>> Announcements();

private:
    // Takes what waits on the channel; the mutex is held.
    void Drain();

    std::unique_ptr<device::ProcessChannel> m_channel;
    std::unique_ptr<device::WindowStation> m_station;
    bool m_listening = false;
    std::mutex m_mutex;
    std::vector<std::optional<device::SettingAnnouncement>> m_heard;
    std::atomic<bool> m_stop{false};
    std::thread m_answering;
};

} // namespace testsupport
