/*
 * Assembles the player's walking object and returns it together with its animator, so the caller
 * can attach a figure and drive the animation without searching for the component.
 */
#include "content/kit/AvatarKit.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "hopper/Actors/HopperMover.h"

namespace content::kit {

WalkingAvatar BuildWalkingAvatar(engine::Transform* root, engine::Vector3 start,
                                 std::shared_ptr<const engine::AnimatorController> controller,
                                 const std::shared_ptr<Hopper::Actors::InputChannel>& channel) {
    engine::GameObject* avatar = engine::GameObject::Create("Teacher", root);
    avatar->SetTag("Player");
    // A world position: any offset of root is not added.
    avatar->transform()->SetPosition(start);
    auto* cap = avatar->AddComponent<engine::CapsuleCollider>();
    cap->SetRadius(0.3f);
    cap->SetHeight(1.8f);
    // Half the height, so the capsule's bottom sits at the object's origin and start is where the
    // feet go.
    cap->SetCenter({0, 0.9f, 0});
    avatar->AddComponent<engine::CharacterBody>();
    auto* animator = avatar->AddComponent<engine::Animator>();
    animator->SetController(std::move(controller));
    auto* mover = avatar->AddComponent<Hopper::Actors::HopperMover>();
    // Allocated per avatar, so changing one mover's speed leaves others alone.
    mover->actorMovementData =
        std::make_shared<Hopper::Actors::ActorMovementData>(Hopper::Actors::ActorMovementData{5, 5});
    // Shared with the caller, whose input reaches the mover through it.
    mover->inputChannel = channel;
    return {avatar, animator};
}

} // namespace content::kit
