/*
 * Answers a channel from a background thread and keeps what arrived until the test collects it.
 * The thread and Announcements both drain the channel, so the mutex guards the channel's reading
 * as well as m_heard.
 */
#include "platform/testsupport/ListeningWindow.h"

#include <poll.h>

#include <utility>

namespace testsupport {

ListeningWindow::ListeningWindow(const device::DeviceRoot& root)
{
    device::ChannelError error;
    m_channel = device::ProcessChannel::Open(root.SystemFile("channel-listener").string(), error);
    m_station = device::WindowStation::Open(root);
    m_listening =
        m_channel && m_station && m_station->AddWindow(u"Listener", m_channel->Path()).has_value();
    if (m_channel) {
        m_answering = std::thread([this] {
            while (!m_stop) {
                // The 20 ms limit lets the thread notice m_stop soon even when no request arrives.
                pollfd wait{m_channel->Fd(), POLLIN, 0};
                if (poll(&wait, 1, 20) > 0) {
                    std::lock_guard lock(m_mutex);
                    Drain();
                }
            }
        });
    }
}

ListeningWindow::~ListeningWindow()
{
    m_stop = true;
    // The thread uses the channel, so it must end before the members are destroyed.
    if (m_answering.joinable())
        m_answering.join();
}

void ListeningWindow::ListAnother(std::u16string_view title)
{
    if (m_listening)
        m_station->AddWindow(title, m_channel->Path());
}

void ListeningWindow::Drain()
{
    while (auto request = m_channel->Receive()) {
        m_heard.push_back(device::AnnouncementOf(*request));
        m_channel->Answer();
    }
}

std::vector<std::optional<device::SettingAnnouncement>> ListeningWindow::Announcements()
{
    std::lock_guard lock(m_mutex);
    // Takes requests the thread has not reached yet, so none already waiting is left out.
    if (m_channel)
        Drain();
    return std::exchange(m_heard, {});
}

} // namespace testsupport
