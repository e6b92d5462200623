#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace Hopper::Helpers {

// Motions of screen pieces (the flying income icons).
class UIUtil {
public:
    // Out to `target` (a local position) while growing to full size over 0.3 x duration, then
    // into the middle of the parent (InQuart, 0.7 x duration) while shrinking to half (InBack,
    // overshoot 5, over duration), then onComplete: 1.3 x duration in all.
    static engine::Sequence MoveUI(engine::Transform* trans, engine::Vector3 target, float duration,
                                   std::function<void()> onComplete);
    // Puts a rect's pivot on a screen point (pixels, origin bottom left).
    static void SetScreenPosition(engine::RectTransform* rect, engine::Vector2 screenPoint);
};

} // namespace Hopper::Helpers
