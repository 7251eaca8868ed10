#include "app/frame/RunningInstance.h"

#include "platform/device/ProcessIdentity.h"

#include <thread>

std::unique_ptr<RunningInstance> RunningInstance::Claim(const device::DeviceRoot& root,
                                                        const std::string& programName,
                                                        Patience patience, std::string& error)
{
    device::SystemError stationError;
    auto station = device::WindowStation::Open(root, &stationError);
    if (!station) {
        error = "the window station cannot be opened: " + stationError.text;
        return nullptr;
    }
    std::unique_ptr<RunningInstance> instance(new RunningInstance(root, std::move(station)));
    for (int attempt = 0; attempt < std::max(1, patience.tries); ++attempt) {
        if (attempt > 0) {
            if (patience.giveUp && patience.giveUp())
                break;
            std::this_thread::sleep_for(patience.interval);
        }
        std::optional<device::ProcessIdentity> holder;
        device::SystemError lockError;
        instance->m_lock = device::InstanceLock::TryAcquire(root, programName, &holder, &lockError);
        if (instance->m_lock)
            return instance;
        if (!holder && lockError.code != EWOULDBLOCK) {
            error = "the instance lock cannot be taken: " + lockError.text;
            return nullptr;
        }
        // A copy holds the instance; it may still be starting and not show its frame yet.
        if (holder) {
            instance->m_running = instance->FindFrameOf(*holder);
            if (instance->m_running)
                return instance;
        }
    }
    // A running copy that never showed its frame: this copy still never runs beside it.
    return instance;
}

RunningInstance::~RunningInstance()
{
    if (m_frame)
        m_station->RemoveWindow(*m_frame);
}

std::optional<device::TopLevelWindow>
RunningInstance::FindFrameOf(const device::ProcessIdentity& holder)
{
    for (device::TopLevelWindow& window : m_station->ListWindows()) {
        if (window.owner == holder && !window.channel.empty())
            return window;
    }
    return std::nullopt;
}

bool RunningInstance::RunningFrameIsForeground()
{
    if (!m_running)
        return false;
    const auto front = m_station->ForegroundWindow();
    return front && front->id == m_running->id;
}

bool RunningInstance::PostToRunningCopy(ui::MessageId id, int64_t wParam, int64_t lParam)
{
    if (!m_running)
        return false;
    return !ui::PostToProcess(m_running->channel, id, wParam, lParam);
}

void RunningInstance::BringRunningCopyToFront()
{
    if (!m_running)
        return;
    m_station->BringToFront(m_running->id);
    ui::BringProcessToFront(m_running->channel);
}

bool RunningInstance::RegisterFrame(ui::Application& app, const std::u16string& title,
                                    std::string& error)
{
    if (!IsFirst()) {
        error = "another copy holds the instance";
        return false;
    }
    const device::ProcessIdentity self = device::CurrentProcess();
    const std::string path = m_root.SystemFile("channel-" + std::to_string(self.pid)).string();
    device::ChannelError channelError;
    if (!app.OpenChannel(path, channelError)) {
        error = "the channel cannot be opened: " + channelError.text;
        return false;
    }
    m_frame = m_station->AddWindow(title, path);
    if (!m_frame) {
        error = "the frame cannot be registered in the window station";
        return false;
    }
    return true;
}

void RunningInstance::SetFrameTitle(const std::u16string& title)
{
    if (m_frame)
        m_station->SetTitle(*m_frame, title);
}
