#pragma once

#include <cstdint>

namespace engine {

// Real ("unscaled") time = the frame's time x runSpeed, the frame time capped
// at maxDeltaTime; game time = real time x timeScale. The time scale is the
// game's own (panels pause it and set it back to 1); the run speed is the
// whole run's fast-forward (--speed), under which everything, real-time
// animations too, runs faster, and which nothing in the game resets. Read
// through the current Runtime.
class Time {
public:
    static double time();
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
    static float runSpeed();
    static void SetRunSpeed(float speed); // above 0
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    static double fixedTime();
    static std::int64_t frameCount();
    static constexpr float maxDeltaTime = 1.0f / 3.0f;
};

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float runSpeed = 1;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
