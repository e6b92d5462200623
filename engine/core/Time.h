#pragma once

#include <cstdint>

namespace engine {

// Game time = real frame time x timeScale, with the frame time capped at
// maxDeltaTime. Real ("unscaled") time ignores the scale. Read through the
// current Runtime.
class Time {
public:
    static double time();
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void SetTimeScale(float scale);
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
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
