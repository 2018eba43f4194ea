// The main-thread queue (main_thread_queue.h): posted work runs in the next frame's drain.
#include "platform/services/main_thread_queue.h"

#include <utility>

namespace offramp {

void MainThreadQueue::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
}

size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Run outside the lock: callbacks post, and other threads must not wait on game code.
    for (auto& callback : batch) callback();
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::Clear() {
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
    // `dropped` is destroyed after the lock is released (reverse order of declaration), so a
    // callback whose captures post from their destructor cannot deadlock.
}

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

}  // namespace offramp
