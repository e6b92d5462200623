/*
 * Turns the distance the object moved since the last frame into a smoothed animator parameter, and
 * a gatherer's start and stop events into the interaction parameters. Awake hashes the parameter
 * names and takes the first position, so it has to run before LateUpdate can measure anything.
 * Every animator write first asks whether the parameter exists, so a controller without it is left
 * alone.
 */
#include "hopper/Actors/HumanoidAnimationManager.h"

#include "idle/IdleGameController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hopper/Gathering/Gatherer.h"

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
    // Speed comes from the real displacement, so an avatar held by a wall does not walk on the
    // spot. Moving 0.1 units in 0.02 s gives 5, and a multiplier of 0.1 makes the target 0.5.
    const float speed = glm::length(position - _lastPosition) / dt;
    _velocity = engine::math::SmoothDamp(_velocity, _movementMultiplier * speed, _currentVelocity, 0.05f, dt);
    if (_animator && _animator->HasParameter(_moveId)) _animator->SetFloat(_moveId, _velocity, _moveName);
    _lastPosition = position;
}

} // namespace Hopper::Actors

namespace Hopper::Actors {

void HumanoidAnimationManager::OnEnable() {
    // Dropping any earlier subscription first keeps a repeated enable from leaving two handlers
    // behind.
    OnDisable();
    if (!_useGatherer || !_gatherer) return;
    // Remembers which gatherer holds the handlers, so OnDisable removes them from that one even if
    // _gatherer has been reassigned.
    subscribed_ = _gatherer;
    starting_ = _gatherer->Starting.Add([this](Gathering::GatheringTool* tool) { OnStarting(tool); });
    stopping_ = _gatherer->Stopping.Add([this] { OnStopping(); });
}

void HumanoidAnimationManager::OnDisable() {
    if (Gathering::Gatherer* g = subscribed_.get()) {
        g->Starting.Remove(starting_);
        g->Stopping.Remove(stopping_);
    }
    subscribed_.Reset();
    starting_ = stopping_ = {};
}

void HumanoidAnimationManager::OnStarting(Gathering::GatheringTool* tool) {
    const Gathering::GatheringToolDefinition* def = tool ? tool->_gatheringToolDefinition : nullptr;
    if (!_animator || !def) return;
    // A use interval of 0 would be an endless speed: the swing stays at its own pace.
    const float speed = def->_useInterval > 0 ? 1.0f / def->_useInterval : 1.0f;
    if (_animator->HasParameter(_interactionSpeedId))
        _animator->SetFloat(_interactionSpeedId, speed, _interactionSpeedName);
    if (_animator->HasParameter(_interactionId))
        _animator->SetInteger(_interactionId, def->InteractionAnimationId(), _interactionName);
}

void HumanoidAnimationManager::OnStopping() {
    if (_animator && _animator->HasParameter(_interactionId))
        _animator->SetInteger(_interactionId, -1, _interactionName);
}

} // namespace Hopper::Actors
