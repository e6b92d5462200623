/*
 * Builds the two tweens that need no value type, custom poses and delayed calls, and passes
 * ownership of each core to the current runtime's system.
 */
#include "engine/tween/Tweens.h"

namespace engine {

Tween Tweens::Custom(float duration, std::function<void()> startup,
                     std::function<void(float eased, float linear, int loop)> apply) {
    auto core = std::make_unique<detail::CustomCore>(std::move(startup), std::move(apply));
    core->duration = duration > 0 ? duration : 0;
    return System().Add(std::move(core));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto core = std::make_unique<detail::TweenCore>(detail::TweenCore::Kind::Callback);
    // The wait is stored as the duration, not as `delay`; a negative or NaN value becomes 0.
    core->duration = delay > 0 ? delay : 0;
    core->payload = std::move(callback);
    core->ignoreTimeScale = ignoreTimeScale;
    return System().Add(std::move(core));
}

} // namespace engine
