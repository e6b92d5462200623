/*
 * Shows an income amount as pooled 3D text that rises from a transform and returns to the pool
 * when its move completes. It only displays the number and changes no resource. Without a pool, a
 * start transform or a free text it returns null.
 */
#include "hopper/Economy/FloatingTextResourceAnimator.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh3D.h"
#include "engine/tween/TransformTweens.h"

#include <string>

namespace Hopper::Economy {

engine::TextMesh3D* FloatingTextResourceAnimator::Play(engine::Transform* feedbackStartTransform,
                                                       engine::Transform* cameraTransform,
                                                       int increaseAmount) {
    if (!TextPool || !feedbackStartTransform) return nullptr;
    engine::TextMesh3D* text = TextPool->Get();
    if (!text) return nullptr;
    text->SetText(std::to_string(increaseAmount));
    engine::Transform* t = text->transform();
    const engine::Vector3 start = feedbackStartTransform->position() + engine::Vector3(0, 1, 0);
    t->SetPosition(start);
    // Aims at a point 500 units ahead of the camera instead of at the camera itself, so the text
    // is turned along the view.
    if (cameraTransform) t->LookAt(cameraTransform->position() + cameraTransform->forward() * 500.0f);
    // With the default range, s lies between -0.5 and 0.5 and the rise is 1, so the text ends 2
    // units above the start transform.
    const float s = engine::Random::Range(-TextFloatingRandomRange.x, TextFloatingRandomRange.x);
    const engine::Vector3 to =
        start + engine::Vector3(0, TextFloatingRandomRange.y, 0) + feedbackStartTransform->right() * s;
    // The callback shares ownership of the pool, keeping it alive until the move ends, while the
    // Ref lets it skip a text that is already gone.
    engine::DOMove(t, to, FloatingDuration)
        .OnComplete([pool = TextPool, ref = engine::Ref<engine::TextMesh3D>(text)] {
            if (ref && pool) pool->Release(ref.get());
        });
    return text;
}

} // namespace Hopper::Economy
