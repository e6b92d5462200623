/*
 * Builds tween motion for transforms and places UI rects by screen point. Both functions do
 * nothing to a null target.
 */
#include "hopper/Helpers/UIUtil.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Hopper::Helpers {

engine::Sequence UIUtil::MoveUI(engine::Transform* trans, engine::Vector3 target, float duration,
                                std::function<void()> onComplete) {
    engine::Sequence s = engine::Tweens::CreateSequence();
    // The empty sequence is returned and onComplete is dropped, not called.
    if (!trans) return s;
    s.SetTarget(trans);
    s.Append(engine::DOLocalMove(trans, target, 0.3f * duration));
    s.Join(engine::DOScale(trans, 1.0f, 0.3f * duration));
    // Append starts this after the outward move, and the next Join runs beside it. With duration 1
    // the shrink spans 0.3 to 1.3 s and the slide 0.3 to 1.0 s.
    s.Append(engine::DOScale(trans, 0.5f, duration).SetEase(engine::Ease::InBack, 5));
    s.Join(engine::DOLocalMove(trans, engine::Vector3(0), 0.7f * duration).SetEase(engine::Ease::InQuart));
    if (onComplete) s.AppendCallback(std::move(onComplete));
    return s;
}

void UIUtil::SetScreenPosition(engine::RectTransform* rect, engine::Vector2 screenPoint) {
    if (!rect) return;
    const engine::Rect r = rect->screenRect();
    // Pivot in pixels: x 100, width 200 and pivot 0.5 give 200.
    const engine::Vector2 pivot(r.x + rect->pivot().x * r.width, r.y + rect->pivot().y * r.height);
    rect->SetAnchoredPosition(rect->anchoredPosition() + rect->ScreenDeltaToAnchored(screenPoint - pivot));
}

} // namespace Hopper::Helpers
