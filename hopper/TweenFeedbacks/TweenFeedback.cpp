/*
 * Play is the way in: it settles the transform, then the subclass's OnTweening starts its own
 * effect. Starting from finished tweens keeps quick repeats from building on a half-scaled
 * transform.
 */
#include "hopper/TweenFeedbacks/TweenFeedback.h"

#include "hopper/Helpers/TweenHelper.h"

namespace Hopper::TweenFeedbacks {

void TweenFeedback::Play(engine::Transform* trans) {
    if (!trans) return;
    Helpers::TweenHelper::CompleteAll(trans);
    OnTweening(trans);
}

void PunchScaleFeedback::OnTweening(engine::Transform* trans) {
    Helpers::TweenHelper::CompleteAll(trans);
    Helpers::TweenHelper::PunchScale(trans, _targetScale, Duration);
}

void ShakeScaleFeedback::OnTweening(engine::Transform* trans) {
    Helpers::TweenHelper::ShakeScale(trans, _targetScale, Duration);
}

} // namespace Hopper::TweenFeedbacks
