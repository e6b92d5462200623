#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "hopper/Interactables/PlayerPresence.h"

#include <functional>

namespace engine {
class Animator;
class Figure;
class TextMesh3D;
class Transform;
} // namespace engine
namespace Hopper::Interactables {
class Unlocker;
}

// Small pieces that show the workshop's stations in the world.
namespace content::workshop {

// Draws an unlocker's price still to pay on a 3D label and its paid share as a bar.
class UnlockerView : public engine::Component {
public:
    engine::Ref<Hopper::Interactables::Unlocker> unlocker;
    engine::Ref<engine::TextMesh3D> label;
    engine::Ref<engine::Transform> bar; // scaled along x from 0 to 1
    int price = 0;

    void LateUpdate() override;

private:
    int shown_ = -1;
};

// A floor pad that tells whoever listens when the avatar steps on and off it.
class PlayerPad : public engine::Component {
public:
    std::function<void(bool onPad)> changed;
    bool occupied() const { return presence_.inside(); }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    bool wantsUpdate() const override { return false; }

private:
    Hopper::Interactables::PlayerPresence presence_;
};

// Swings the teacher's right arm with the tool while the avatar's state
// machine says it works ("Interaction" at 0 or above), at "InteractionSpeed"
// swings a second; puts the arm back when the work stops.
class ToolSwingPoser : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Figure> figure;

    bool swinging() const { return swinging_; }
    void LateUpdate() override;

private:
    bool swinging_ = false;
    float phase_ = 0;
};

} // namespace content::workshop
