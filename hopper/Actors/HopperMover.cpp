/*
 * Turns joystick events into a walking velocity and a facing for the character body.
 */
#include "hopper/Actors/HopperMover.h"

#include "hopper/Actors/InputChannel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterBody.h"

namespace Hopper::Actors {

void HopperMover::Awake() {
    if (!_rbd) _rbd = GetComponent<engine::CharacterBody>();
}

void HopperMover::OnEnable() {
    if (inputChannel)
        _joystick = engine::Subscription(inputChannel->JoystickUpdate,
                                         [this](engine::Vector2 v) { OnJoystickUpdate(v); });
}

void HopperMover::OnDisable() {
    _joystick.Reset();
}

bool HopperMover::Interactable() const {
    // Compares the squared length: at speed 5, a deflection of 0.05 gives 0.225 squared, about
    // 0.05, and passes; 0.1 gives 0.45 squared, about 0.2025, and does not.
    return glm::dot(_currentInputVector, _currentInputVector) < 0.2f;
}

void HopperMover::OnJoystickUpdate(engine::Vector2 v) {
    // Caps the length at 1, so with equal speeds a diagonal (1, 1) walks no faster than a straight
    // push.
    if (glm::length(v) >= 1) v = glm::normalize(v);
    const float side = actorMovementData ? actorMovementData->SideMoveSpeed : 0;
    const float forward = actorMovementData ? actorMovementData->ForwardMoveSpeed : 0;
    _currentInputVector = engine::Vector3(v.x * side * 0.9f, 0, v.y * forward * 0.9f);
    // A released stick gives no direction to look along, so the last facing stays.
    if (glm::dot(_currentInputVector, _currentInputVector) >= 1e-10f)
        transform()->SetRotation(engine::math::LookRotation(_currentInputVector, engine::math::Up()));
    if (_rbd) _rbd->SetMoveVelocity(_currentInputVector);
}

void HopperMover::FixedUpdate() {
    // The body keeps its own vertical velocity; the character body applies x and z each step.
    if (_rbd) _rbd->SetMoveVelocity(_currentInputVector);
}

} // namespace Hopper::Actors
