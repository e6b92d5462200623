#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "hopper/Interactables/RowColumnHeight.h"

#include <functional>

namespace engine {
class Transform;
}

namespace Hopper::Helpers {

// The engine's standard item motions on the tweening library. Every tween
// here targets the transform it moves, so it dies quietly with it.
class TweenHelper {
public:
    static engine::Tween Jump(engine::Transform* t, engine::Vector3 targetPoint, float jumpPower,
                              int numJumps, float duration, std::function<void()> onComplete);
    static engine::Tween Jump(engine::Transform* t, engine::Vector3 targetPoint, float jumpPower,
                              int numJumps, float duration);
    // To another transform's position: power 1, one jump, 1 s.
    static engine::Tween Jump(engine::Transform* t, engine::Transform* target);
    // One jump to the world position of grid slot `index` under `pivotPoint`.
    static void JumpOrganized(engine::Transform* item, engine::Transform* pivotPoint,
                              const Interactables::RowColumnHeight& grid, float jumpHeight,
                              float jumpDuration, int index, std::function<void()> onComplete = {});
    static void JumpAndRotate(engine::Transform* item, engine::Vector3 targetPosition,
                              engine::Vector3 targetRotation, float jumpPower, float duration);
    static void LocalJumpAndRotate(engine::Transform* item, engine::Vector3 targetPosition,
                                   engine::Vector3 targetRotation, float jumpPower, float duration,
                                   std::function<void()> onComplete = {});
    // Parent to `to` and jump into it (0.4 s) while shrinking away; then deactivate.
    static void SetParentAndJump(engine::Transform* t, engine::Transform* to, std::function<void()> onJumped);
    static engine::Tween LocalMove(engine::Transform* t, engine::Vector3 targetPoint, float duration);
    static void ShowSlowly(engine::Transform* t, engine::Vector3 targetScale, float duration,
                           std::function<void()> onComplete = {});
    static void DisappearSlowly(engine::Transform* t, float duration, std::function<void()> onCompleted = {});
    static void DisappearSlowlyAndDeactivate(engine::Transform* t);
    static void ScaleDownSlowlyInBack(engine::Transform* t, float duration);
    // The unlocker's draining count: an integer from `collected` towards
    // what `available` allows of `required`, over its share of the duration.
    static engine::Tween SpendResource(int required, int collected, int available, float spendingDuration,
                                       engine::Ease ease, std::function<void(int)> onTweenUpdate);
    static void CompleteAll(engine::Transform* t);
    static void KillAllTweens(engine::Transform* t);
    // After `delay` seconds of unscaled time.
    static engine::Tween DelayedCall(float delay, std::function<void()> callback);
    static engine::Tween PunchScale(engine::Transform* t, engine::Vector3 targetScale, float duration);
    static engine::Tween ShakeScale(engine::Transform* t, engine::Vector3 targetScale, float duration);

    // A scale small enough to be gone from sight, yet never zero.
    static float Tiny();
};

} // namespace Hopper::Helpers
