#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
}
namespace Hopper::Gathering {
class Gatherer;
class GatheringTool;
} // namespace Hopper::Gathering

namespace Hopper::Actors {

// Feeds the avatar's walking speed to its state machine (smoothed, scaled by
// _movementMultiplier) and, at start, tells the school's controller which
// object is the walking teacher. With a gatherer it also plays the tool's
// interaction: the interaction id while working (-1 when not), at one
// swing per use interval.
class HumanoidAnimationManager : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    std::string _interactionName = "Interaction";
    std::string _interactionSpeedName = "InteractionSpeed";
    std::string _moveName = "Move";
    float _movementMultiplier = 0.1f;
    bool _useGatherer = false;
    engine::Ref<Gathering::Gatherer> _gatherer;

    float velocity() const { return _velocity; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStarting(Gathering::GatheringTool* tool);
    void OnStopping();

    engine::Ref<Gathering::Gatherer> subscribed_;
    engine::Event<Gathering::GatheringTool*>::Token starting_{};
    engine::Event<>::Token stopping_{};
    int _moveId = 0;
    int _interactionId = 0;
    int _interactionSpeedId = 0;
    float _velocity = 0;
    float _currentVelocity = 0;
    engine::Vector3 _lastPosition{0};
};

} // namespace Hopper::Actors
