/*
 * Reads and changes the current Runtime's TimeState, which each call looks up anew.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

static TimeState& T() {
    return Runtime::Current().time();
}

// During a fixed step this and deltaTime() both switch to the fixed clock, so code run there sees
// matching values.
double Time::time() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0 ? 0 : scale;
}
float Time::runSpeed() {
    return T().runSpeed;
}
// A speed of 0 or less is ignored, whereas SetTimeScale turns a negative scale into 0.
void Time::SetRunSpeed(float speed) {
    if (speed > 0) T().runSpeed = speed;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float dt) {
    if (dt > 0) T().fixedDeltaTime = dt;
}
double Time::fixedTime() {
    return T().fixedTime;
}
std::int64_t Time::frameCount() {
    return T().frameCount;
}

} // namespace engine
