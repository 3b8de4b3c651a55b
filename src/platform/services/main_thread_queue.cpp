/*
 * Passes callbacks from the threads that post them to the thread that calls run(); one mutex
 * guards the list, and callbacks run with it released, so they may post again.
 */
#include "platform/services/main_thread_queue.hpp"

#include <utility>

namespace tolvaro {

void MainThreadQueue::post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(callback));
}

void MainThreadQueue::run() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queued_);
    }
    for (auto& callback : batch) callback();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size();
}

void MainThreadQueue::clear() {
    // Declared outside the locked block so captured objects die after the unlock; a destructor
    // that posts would otherwise deadlock.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queued_);
    }
}

}  // namespace tolvaro
