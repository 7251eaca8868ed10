// The process's queue of posted messages: first in, first out, each addressed to a window by handle.
// Requests from other processes are held while a modal loop (dialog, message box, pop-up menu) runs
// and join the queue, in their order, when the outermost loop ends; the process's own posts always flow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/ui/Messages.h"

namespace ui {

// Names a live window; 0 names none. Handles are never reused within a run.
using WindowHandle = std::uint32_t;

struct QueuedMessage {
    WindowHandle target = 0;
    Message message;
};

class MessageQueue {
public:
    // wake is called whenever the queue gains a message while it was empty, so the event loop can
    // schedule a pass that takes them.
    explicit MessageQueue(std::function<void()> wake);

    void Post(WindowHandle target, Message message);
    void PostFromOtherProcess(WindowHandle target, Message message);

    void EnterModal();
    void LeaveModal();
    bool InModal() const { return m_modalDepth > 0; }

    std::optional<QueuedMessage> TakeNext();
    // Messages for a window that has gone are dropped, posted or held.
    void DropFor(WindowHandle target);

    std::size_t Pending() const { return m_queue.size(); }
    std::size_t Held() const { return m_held.size(); }

private:
    void Append(QueuedMessage entry);

    std::function<void()> m_wake;
    std::deque<QueuedMessage> m_queue;
    std::deque<QueuedMessage> m_held;
    int m_modalDepth = 0;
};

} // namespace ui
