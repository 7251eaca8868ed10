/*
 * Works with two first-in, first-out lists: m_queue, which TakeNext empties, and m_held, which
 * collects requests from other processes while m_modalDepth is above zero. Both ways of posting
 * end in Append, the one place that wakes the event loop. When the depth falls back to zero,
 * LeaveModal passes the held entries through Append too.
 */
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <utility>

namespace ui {

MessageQueue::MessageQueue(std::function<void()> wake) : m_wake(std::move(wake))
{
}

void MessageQueue::Append(QueuedMessage entry)
{
    bool wasEmpty = m_queue.empty();
    m_queue.push_back(std::move(entry));
    // The entry is already queued here, so a wake that calls TakeNext at once finds it.
    if (wasEmpty && m_wake)
        m_wake();
}

void MessageQueue::Post(WindowHandle target, Message message)
{
    if (target == 0)
        return;
    Append({target, std::move(message)});
}

void MessageQueue::PostFromOtherProcess(WindowHandle target, Message message)
{
    if (target == 0)
        return;
    if (InModal()) {
        m_held.push_back({target, std::move(message)});
        return;
    }
    Append({target, std::move(message)});
}

void MessageQueue::EnterModal()
{
    ++m_modalDepth;
}

void MessageQueue::LeaveModal()
{
    if (m_modalDepth == 0)
        return;
    if (--m_modalDepth > 0)
        return;
    // Each entry leaves m_held before Append may run the wake callback, and no iterator is kept
    // across that call.
    while (!m_held.empty()) {
        QueuedMessage entry = std::move(m_held.front());
        m_held.pop_front();
        Append(std::move(entry));
    }
}

std::optional<QueuedMessage> MessageQueue::TakeNext()
{
    if (m_queue.empty())
        return std::nullopt;
    QueuedMessage entry = std::move(m_queue.front());
    m_queue.pop_front();
    return entry;
}

void MessageQueue::DropFor(WindowHandle target)
{
    auto forTarget = [target](const QueuedMessage& m) { return m.target == target; };
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), forTarget), m_queue.end());
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), forTarget), m_held.end());
}

} // namespace ui
