/*
 * Decides on which frame finished background work is taken up, and can record those frames or
 * reproduce them. Live and Record follow the caller's done flag, while Replay ignores it in favour
 * of the recorded frame. The modes share one mutex-guarded state, and entering any mode first
 * clears what the previous one gathered.
 */
#include "engine/core/AsyncJournal.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <deque>
#include <map>
#include <mutex>

namespace engine {

namespace {

enum class Mode { Live, Record, Replay };

struct State {
    std::mutex mutex;
    Mode mode = Mode::Live;
    std::vector<AsyncJournal::Entry> recorded;
    // Per step, the frames still to come in a replay, in order.
    std::map<std::string, std::deque<std::int64_t>, std::less<>> pending;
    int misses = 0;
};

State& S() {
    static State state;
    return state;
}

// Without a current runtime there is no frame count to ask for, so steps count as frame 0.
std::int64_t Frame() {
    return Runtime::HasCurrent() ? Time::frameCount() : 0;
}

} // namespace

void AsyncJournal::Live() {
    std::lock_guard lock(S().mutex);
    S().mode = Mode::Live;
    S().recorded.clear();
    S().pending.clear();
    S().misses = 0;
}

void AsyncJournal::Record() {
    // Live() takes and releases the mutex itself, so it must run before the lock below; the mutex
    // is not recursive.
    Live();
    std::lock_guard lock(S().mutex);
    S().mode = Mode::Record;
}

void AsyncJournal::Replay(std::vector<Entry> entries) {
    Live();
    std::lock_guard lock(S().mutex);
    S().mode = Mode::Replay;
    // Splits the entries by step: a at 3, b at 4 and a at 9 become a: 3, 9 and b: 4. Each step's
    // frames must already be in ascending order, as only the front is compared.
    for (Entry& e : entries)
        S().pending[e.step].push_back(e.frame);
}

bool AsyncJournal::TakeUp(std::string_view step, bool done, const std::function<void()>& wait) {
    State& s = S();
    const std::int64_t frame = Frame();
    std::unique_lock lock(s.mutex);
    switch (s.mode) {
    case Mode::Live:
        return done;
    case Mode::Record:
        if (done) s.recorded.push_back({std::string(step), frame});
        return done;
    case Mode::Replay:
        break;
    }
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = s.pending.find(step);
    // The recorded run never took this step up (then, neither does its replay).
    if (it == s.pending.end() || it->second.empty()) return false;
    const std::int64_t due = it->second.front();
    // Held back even if the work is done: a step due at frame 9 is refused at frame 8.
    if (frame < due) return false;
    // Each successful call uses up one entry, so a second call on the same frame would test the
    // step's next one.
    it->second.pop_front();
    if (frame > due) {
        ++s.misses;
        lock.unlock();
        Log::Warning("Replay: '" + std::string(step) + "' was due at frame " + std::to_string(due) +
                     " and is taken up at frame " + std::to_string(frame) + "; the replay may differ.");
    } else {
        // Released before wait() as well, so a long wait does not block other threads that use the
        // journal.
        lock.unlock();
    }
    // Late work is waited for here, so it lands on the recorded frame.
    if (!done && wait) wait();
    return true;
}

std::vector<AsyncJournal::Entry> AsyncJournal::recorded() {
    // The copy is made under the lock, so the caller's list is unaffected by later steps.
    std::lock_guard lock(S().mutex);
    return S().recorded;
}

int AsyncJournal::replayMisses() {
    std::lock_guard lock(S().mutex);
    return S().misses;
}

} // namespace engine
