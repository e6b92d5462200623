/*
 * Builds one endless sequence in which Append starts a step after the last one and Join runs
 * alongside it, so a loop takes 1.2 + 0.6 + 0.6 = 2.4 seconds.
 */
#include "hopper/Booting/LoadingScreenTween.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Hopper::Booting {

using engine::Ease;
using engine::Vector3;

void LoadingScreenTween::Start() {
    engine::Transform* t = transform();
    _sequence = engine::Tweens::CreateSequence();
    _sequence.Append(engine::DOScale(t, Vector3(1.3f, 0.8f, 1.0f), 1.2f).SetEase(Ease::InCubic));
    _sequence.Append(engine::DOLocalMoveY(t, kJumpHeight, 0.6f).SetRelative().SetEase(Ease::OutCubic));
    _sequence.Join(engine::DOScale(t, Vector3(0.7f, 2.0f, 1.0f), 0.6f));
    // Undoes the relative rise of the step before, so each loop ends at the height where it began.
    _sequence.Append(engine::DOLocalMoveY(t, -kJumpHeight, 0.6f).SetRelative().SetEase(Ease::InCubic));
    _sequence.Join(engine::DOScale(t, Vector3(1.0f, 1.0f, 1.0f), 0.6f));
    // The sequence's own ease is set twice while building; the last one holds.
    _sequence.SetEase(Ease::InCubic);
    _sequence.SetLoops(-1, engine::LoopType::Restart);
    _sequence.SetTarget(gameObject());
}

void LoadingScreenTween::OnDestroy() {
    // An endless sequence does not finish by itself and would go on driving a destroyed transform.
    _sequence.Kill();
}

} // namespace Hopper::Booting
