#include "hopper/Actors/HumanoidAnimationManager.h"

#include "idle/IdleGameController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Hopper::Actors {

void HumanoidAnimationManager::Awake() {
    _moveId = engine::StringToHash(_moveName);
    _interactionId = engine::StringToHash(_interactionName);
    _interactionSpeedId = engine::StringToHash(_interactionSpeedName);
    _lastPosition = transform()->position();
}

void HumanoidAnimationManager::Start() {
    if (IdleGameController::Instance) IdleGameController::Instance->player = gameObject();
}

void HumanoidAnimationManager::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // A frozen frame (time scale 0) moves nothing and has no speed to tell.
    if (dt <= 0) return;
    const engine::Vector3 position = transform()->position();
    const float speed = glm::length(position - _lastPosition) / dt;
    _velocity = engine::math::SmoothDamp(_velocity, _movementMultiplier * speed, _currentVelocity, 0.05f, dt);
    if (_animator && _animator->HasParameter(_moveId)) _animator->SetFloat(_moveId, _velocity, _moveName);
    _lastPosition = position;
}

} // namespace Hopper::Actors
