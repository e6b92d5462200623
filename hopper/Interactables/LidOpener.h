#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hopper/Interactables/PlayerPresence.h"

namespace engine {
class Transform;
}

namespace Hopper::Interactables {

// A lid that swings open (90 degrees about x, 0.5 s) while the avatar stands
// by, and shuts again when it goes.
class LidOpener : public engine::Component {
public:
    engine::Ref<engine::Transform> _lidTransform;

    bool open() const { return presence_.inside(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    void Swing(float degrees);
    PlayerPresence presence_;
};

} // namespace Hopper::Interactables
