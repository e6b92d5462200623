#pragma once

#include <functional>

namespace engine {

// Work finished on other threads (service callbacks) is posted here and run
// on the main thread at the start of the next frame, in posting order.
class MainThreadDispatcher {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; work posted while draining waits for the next call.
    static void Drain();
    static std::size_t pendingCount();
};

} // namespace engine
