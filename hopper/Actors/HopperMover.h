#pragma once

#include "hopper/Actors/ActorMovementData.h"
#include "hopper/Interactables/IInteractor.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class CharacterBody;
}

namespace Hopper::Actors {

class InputChannel;

// Walks the avatar from the joystick: joystick x along world x, y along
// world z, at 0.9 of the configured speeds, turned to face where it goes. It
// drives a physics character body, so walls hold it and gravity keeps its
// vertical speed. Standing still is what trigger areas wait for.
class HopperMover : public engine::Component, public Interactables::IInteractor {
public:
    engine::Ref<engine::CharacterBody> _rbd;
    std::shared_ptr<const ActorMovementData> actorMovementData;
    std::shared_ptr<InputChannel> inputChannel;

    // True while the wanted velocity's squared length is below 0.2.
    bool Interactable() const override;
    engine::Vector3 currentInputVector() const { return _currentInputVector; }

    void OnJoystickUpdate(engine::Vector2 value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    engine::Vector3 _currentInputVector{0};
    engine::Subscription _joystick;
};

} // namespace Hopper::Actors
