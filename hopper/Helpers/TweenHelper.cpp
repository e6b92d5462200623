/*
 * Wraps the tween library's calls with the eases, durations and callbacks the game's item motions
 * share. The calls start their tweens and return at once, so follow-up work belongs in the
 * callback. Callbacks are attached when given, and those that touch the object later hold a Ref to
 * it. Shrinking stops at a tiny scale rather than zero.
 */
#include "hopper/Helpers/TweenHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hopper/Helpers/HopperHelper.h"

#include <limits>
#include <memory>

namespace Hopper::Helpers {

using engine::Transform;
using engine::Tween;
using engine::Vector3;

float TweenHelper::Tiny() {
    // Not the smallest float: interpolating 1 towards it rounds to exactly 0,
    // and a zero scale is what the tiny scale is there to avoid.
    return 1e-6f;
}

Tween TweenHelper::Jump(Transform* t, Vector3 targetPoint, float jumpPower, int numJumps, float duration,
                        std::function<void()> onComplete) {
    Tween tw = engine::DOJump(t, targetPoint, jumpPower, numJumps, duration);
    if (onComplete) tw.OnComplete(std::move(onComplete));
    return tw;
}

// Not the same motion as the overload with a callback: this one sets a linear ease, the other
// leaves the library's default.
Tween TweenHelper::Jump(Transform* t, Vector3 targetPoint, float jumpPower, int numJumps, float duration) {
    return engine::DOJump(t, targetPoint, jumpPower, numJumps, duration).SetEase(engine::Ease::Linear);
}

Tween TweenHelper::Jump(Transform* t, Transform* target) {
    // The position is read once, so the jump doesn't follow a moving target; a null target means a
    // jump on the spot.
    return engine::DOJump(t, target ? target->position() : t->position(), 1, 1, 1);
}

void TweenHelper::JumpOrganized(Transform* item, Transform* pivotPoint,
                                const Interactables::RowColumnHeight& grid, float jumpHeight,
                                float jumpDuration, int index, std::function<void()> onComplete) {
    // With 2 rows and 3 columns, index 4 is column 1, row 1, layer 0: x 0, z half a RowOffset, y
    // 0, turned into world space here. Without a pivot the item goes to the world origin.
    const Vector3 target =
        pivotPoint ? pivotPoint->TransformPoint(HopperHelper::GetPoint(index, grid)) : Vector3(0);
    // The callback also selects the motion: with one the item keeps its rotation, without one it
    // turns to zero local rotation.
    if (onComplete)
        Jump(item, target, jumpHeight, 1, jumpDuration, std::move(onComplete));
    else
        JumpAndRotate(item, target, {0, 0, 0}, jumpHeight, jumpDuration);
}

void TweenHelper::JumpAndRotate(Transform* item, Vector3 targetPosition, Vector3 targetRotation,
                                float jumpPower, float duration) {
    // Two tweens run side by side; the position is in world space, but the rotation is local.
    engine::DOJump(item, targetPosition, jumpPower, 1, duration);
    engine::DOLocalRotate(item, targetRotation, duration);
}

void TweenHelper::LocalJumpAndRotate(Transform* item, Vector3 targetPosition, Vector3 targetRotation,
                                     float jumpPower, float duration, std::function<void()> onComplete) {
    Tween jump = engine::DOLocalJump(item, targetPosition, jumpPower, 1, duration);
    // Completion follows the jump, not the rotation, though both last equally long.
    if (onComplete) jump.OnComplete(std::move(onComplete));
    engine::DOLocalRotate(item, targetRotation, duration);
}

void TweenHelper::SetParentAndJump(Transform* t, Transform* to, std::function<void()> onJumped) {
    // Parent first, so that local zero means the parent's own position and the jump ends there
    // even if the parent moves.
    t->SetParent(to, true);
    Tween jump = engine::DOLocalJump(t, {0, 0, 0}, 1, 1, 0.4f);
    if (onJumped) jump.OnComplete(std::move(onJumped));
    // Runs as long as the jump, and deactivation hangs on this tween while onJumped hangs on the
    // other, so onJumped shouldn't rely on the object's active state.
    engine::DOScale(t, Vector3(1e-5f), 0.4f)
        .SetEase(engine::Ease::InBack, 5)
        .OnComplete([ref = engine::Ref<Transform>(t)] {
            if (ref) ref->gameObject()->SetActive(false);
        });
}

Tween TweenHelper::LocalMove(Transform* t, Vector3 targetPoint, float duration) {
    return engine::DOLocalMove(t, targetPoint, duration);
}

void TweenHelper::ShowSlowly(Transform* t, Vector3 targetScale, float duration,
                             std::function<void()> onComplete) {
    // The object may have been deactivated after shrinking, and growing it would then show
    // nothing. OutBack overshoots the target scale before settling.
    t->gameObject()->SetActive(true);
    Tween tw = engine::DOScale(t, targetScale, duration).SetEase(engine::Ease::OutBack, 2);
    if (onComplete) tw.OnComplete(std::move(onComplete));
}

void TweenHelper::DisappearSlowly(Transform* t, float duration, std::function<void()> onCompleted) {
    // InBack swells slightly before shrinking. The object stays active at the end; a caller that
    // wants it off does so in the callback, as GatherableSource does.
    Tween tw = engine::DOScale(t, Vector3(Tiny()), duration).SetEase(engine::Ease::InBack, 2);
    if (onCompleted) tw.OnComplete(std::move(onCompleted));
}

void TweenHelper::DisappearSlowlyAndDeactivate(Transform* t) {
    engine::DOScale(t, Vector3(Tiny()), 0.2f).OnComplete([ref = engine::Ref<Transform>(t)] {
        if (ref) ref->gameObject()->SetActive(false);
    });
}

void TweenHelper::ScaleDownSlowlyInBack(Transform* t, float duration) {
    engine::DOScale(t, Vector3(Tiny()), duration).SetEase(engine::Ease::InBack);
}

Tween TweenHelper::SpendResource(int required, int collected, int available, float spendingDuration,
                                 engine::Ease ease, std::function<void(int)> onTweenUpdate) {
    // With 100 required and 40 collected, 30 available gives a target of 70, while 80 available
    // stops at 100. The sum is taken only when it stays below the requirement.
    const int target = available < required - collected ? collected + available : required;
    // The share is target over required: a target of 70 out of 100 with a duration of 2 s takes
    // 1.4 s. Zero required skips the division.
    const float duration =
        required > 0 ? static_cast<float>(target) / static_cast<float>(required) * spendingDuration : 0;
    // The getter and setter run after this function returns and must see the same number, so it
    // lives on the heap and they share it.
    auto value = std::make_shared<int>(collected);
    return engine::Tweens::To<int>([value] { return *value; },
                                   [value, target, onTweenUpdate](const int& x) {
                                       *value = x;
                                       // An ease that overshoots never reports past the target.
                                       if (onTweenUpdate) onTweenUpdate(std::min(x, target));
                                   },
                                   target, duration)
        .SetEase(ease);
}

void TweenHelper::CompleteAll(Transform* t) {
    engine::Tweens::Complete(t);
}

void TweenHelper::KillAllTweens(Transform* t) {
    engine::Tweens::Kill(t);
}

Tween TweenHelper::DelayedCall(float delay, std::function<void()> callback) {
    // The last argument selects unscaled time; GatherableSource and Gatherer pass false for their
    // own delays, which follow game time.
    return engine::Tweens::DelayedCall(delay, std::move(callback), true);
}

Tween TweenHelper::PunchScale(Transform* t, Vector3 targetScale, float duration) {
    return engine::DOPunchScale(t, targetScale, duration, 2, 1);
}

Tween TweenHelper::ShakeScale(Transform* t, Vector3 targetScale, float duration) {
    // Takes the duration before the scale, the reverse of the punch above.
    return engine::DOShakeScale(t, duration, targetScale, 10, 90, true);
}

} // namespace Hopper::Helpers
