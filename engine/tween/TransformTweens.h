#pragma once

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// How DORotate turns towards Euler angles.
enum class RotateMode {
    Fast,          // the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360, // through the Euler angles themselves: 0 -> 720 spins twice
    WorldAxisAdd,  // adds the angles as a turn about the world axes to the start rotation
    LocalAxisAdd,  // adds the angles as a turn about the object's own axes
};

// Shortcuts on a transform. Each tween targets the transform, so it dies
// quietly when the transform's object is destroyed. Start values are read
// when the tween starts (after its delay).
Tween DOMove(Transform* t, const Vector3& to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, const Vector3& to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);

Tween DORotate(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vector3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, const Quaternion& to, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& to, float duration);
// Turns to face a world point (as it stands when the tween starts).
Tween DOLookAt(Transform* t, const Vector3& worldPoint, float duration, const Vector3& up = Vector3(0, 1, 0));

Tween DOScale(Transform* t, float to, float duration);
Tween DOScale(Transform* t, const Vector3& to, float duration);
Tween DOScaleX(Transform* t, float to, float duration);
Tween DOScaleY(Transform* t, float to, float duration);
Tween DOScaleZ(Transform* t, float to, float duration);

// Moves to `to` in `numJumps` arcs of height jumpPower above the straight line.
Tween DOJump(Transform* t, const Vector3& to, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform* t, const Vector3& to, float jumpPower, int numJumps, float duration);

// Punches: a kick of `punch` that oscillates back to the start value
// `vibrato` times, decaying; elasticity 0..1 scales the swing back past the
// start (0: never beyond). Linear ease unless set.
Tween DOPunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DOPunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
Tween DOPunchRotation(Transform* t, const Vector3& punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1.0f);

// Shakes: vibrato shakes per second around the start value, each within
// `randomness` degrees of the reverse of the last direction, of size
// `strength` (per axis), shrinking to nothing when fadeOut. The path comes
// from engine::Random when the shake is created, so a seed repeats it.
// Linear ease unless set; it always ends on the start value.
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength = Vector3(1), int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, const Vector3& strength = Vector3(90), int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, const Vector3& strength = Vector3(1), int vibrato = 10,
                   float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

} // namespace engine
