#pragma once

#include "engine/core/Runtime.h"

#include <functional>

namespace platform {

// Drives a Runtime with a fixed time step and no window. Nothing here reads a
// clock: a run is the same every time for the same seed and inputs.
struct HeadlessOptions {
    double dt = 1.0 / 60.0;
    // Stop after this much real (unscaled) time; 0 means no limit.
    double maxSeconds = 0;
    // Called before each frame (scripted or automatic input goes here).
    std::function<void()> beforeFrame;
    // Stop when this returns true (checked after each frame).
    std::function<bool()> done;
    // The time step of each frame instead of dt (a replay); 0 or less stops the run.
    std::function<double()> nextStep;
    // Called after each frame with the step it ran (a recorder goes here).
    std::function<void(double dt)> afterFrame;
};

struct HeadlessResult {
    long frames = 0;
    double seconds = 0;
    bool finished = false; // done() said so, or the application asked to quit
};

HeadlessResult RunHeadless(engine::Runtime& runtime, const HeadlessOptions& options);

} // namespace platform
