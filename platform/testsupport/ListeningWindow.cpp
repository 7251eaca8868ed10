#include "platform/testsupport/ListeningWindow.h"

namespace testsupport {

ListeningWindow::ListeningWindow(const device::DeviceRoot& root)
{
    device::ChannelError error;
    m_channel = device::ProcessChannel::Open(root.SystemFile("channel-listener").string(), error);
    m_station = device::WindowStation::Open(root);
    m_listening =
        m_channel && m_station && m_station->AddWindow(u"Listener", m_channel->Path()).has_value();
}

void ListeningWindow::ListAnother(std::u16string_view title)
{
    if (m_listening)
        m_station->AddWindow(title, m_channel->Path());
}

std::vector<std::optional<device::SettingAnnouncement>> ListeningWindow::Announcements()
{
    std::vector<std::optional<device::SettingAnnouncement>> heard;
    if (!m_channel)
        return heard;
    while (auto request = m_channel->Receive())
        heard.push_back(device::AnnouncementOf(*request));
    return heard;
}

} // namespace testsupport
