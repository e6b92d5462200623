#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hopper/Interactables/PlayerPresence.h"

namespace engine {
class GameObject;
class LookAtConstraint;
} // namespace engine

namespace Hopper::Interactables {

// A station's sign that pops up, turned to the camera, while the avatar is near.
class InteractablePopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::LookAtConstraint> _lookAtConstraint;

    bool shown() const { return presence_.inside(); }
    // The avatar comes near / goes away.
    void Show();
    void Hide();

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    PlayerPresence presence_;
};

} // namespace Hopper::Interactables
