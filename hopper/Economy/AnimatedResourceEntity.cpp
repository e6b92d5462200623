/*
 * Carries one income amount from launch to payment. Initialize stores the debt and marks it
 * pending; arrival or disabling then settles it through Pay, whichever comes first. After arrival
 * the icon goes back to its pool, or is destroyed if the pool no longer exists.
 */
#include "hopper/Economy/AnimatedResourceEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "hopper/Economy/ResourceTargetImage.h"
#include "hopper/Helpers/UIUtil.h"

namespace Hopper::Economy {

void AnimatedResourceEntity::Initialize(const std::shared_ptr<Data::IntVariable>& var, int resourceAmount,
                                        ResourceTargetImage* targetImage,
                                        const std::shared_ptr<AnimatedResourceEntityPool>& entityPool,
                                        engine::Vector2 startingPosition) {
    _intVariable = var;
    _resourceAmount = resourceAmount;
    _resourceTargetImage = targetImage;
    _animatedResourceEntityPool = entityPool;
    pending_ = true;
    if (targetImage) transform()->SetParent(targetImage->transform(), false);
    Helpers::UIUtil::SetScreenPosition(GetComponent<engine::RectTransform>(), startingPosition);
    transform()->SetLocalScale(engine::Vector3(0));
}

void AnimatedResourceEntity::Pay() {
    if (!pending_) return;
    // Cleared before the write, because the write raises ValueSet and its handlers run at once. It
    // also makes a later OnDisable pay nothing, so the amount is added once per Initialize.
    pending_ = false;
    if (_intVariable) _intVariable->SetRuntimeValue(_intVariable->RuntimeValue() + _resourceAmount);
}

void AnimatedResourceEntity::OnMoveSequenceEnded() {
    Pay();
    transform()->SetLocalScale(engine::Vector3(1));
    // Ends tweens still bound to the transform, which could otherwise go on moving an icon that
    // has been handed out again.
    engine::Tweens::Kill(transform());
    // Read out before the icon is released or destroyed, since the feedback comes after that and
    // must not depend on this object's fields.
    ResourceTargetImage* target = _resourceTargetImage.get();
    if (auto pool = _animatedResourceEntityPool.lock())
        pool->Release(this);
    else
        engine::Destroy(gameObject());
    if (target) target->PlayFeedback();
}

void AnimatedResourceEntity::OnDisable() {
    // Taken away before it arrived (its HUD hidden, the scene going): the income is still paid.
    Pay();
}

} // namespace Hopper::Economy
