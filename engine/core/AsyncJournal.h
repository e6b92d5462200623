#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Work finished off the main thread (a remote fetch, a platform check) is
// taken up by the game on the first frame that sees it done, and which frame
// that is depends on the machine's speed. A recorded run writes down the
// frame each such step was taken up on; its replay takes every step up on
// exactly that frame (waiting for the work there if it is late), so a replay
// repeats the run on any machine. Live runs take work up as soon as it is done.
class AsyncJournal {
public:
    struct Entry {
        std::string step;
        std::int64_t frame = 0;
        bool operator==(const Entry&) const = default;
    };

    // Live (the default): nothing is written down, nothing is held back.
    static void Live();
    // Writes down every step taken up from now on.
    static void Record();
    // Takes up the steps of `entries` on their frames, and no others.
    static void Replay(std::vector<Entry> entries);

    // Whether the game takes `step` up on this frame. `done`: the work has
    // finished. `wait` blocks until it has; only a replay calls it, on the
    // recorded frame, when the work is not done yet. Call it at most once
    // per frame per step, and take the step up when it says so.
    static bool TakeUp(std::string_view step, bool done, const std::function<void()>& wait);

    // The steps written down since Record (in the order taken up).
    static std::vector<Entry> recorded();
    // Replayed steps not taken up on their frame (the run went another way).
    static int replayMisses();
};

} // namespace engine
