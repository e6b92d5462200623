/*
 * Passes work from any thread to whichever thread calls Drain, through one queue guarded by a
 * mutex.
 */
#include "engine/core/Dispatcher.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
} // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        if (g_queue.empty()) return;
        // Taking the whole queue under the lock and running it after release lets a work item call
        // Post without deadlocking.
        batch.swap(g_queue);
    }
    for (auto& work : batch)
        work();
}

std::size_t MainThreadDispatcher::pendingCount() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

} // namespace engine
