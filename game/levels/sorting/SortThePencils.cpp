/*
 * Throws all missing pencils onto the table together and lets the player sort them into holders in
 * any order. StartLevel collects the templates from the holders, the arrange button makes
 * SpawnPencils drop them, and a delayed call per pencil freezes it and makes it draggable. Drag
 * moves the pencil and lights the holder under the pointer; Release either hands the pencil to
 * that holder or sends it back through ReturnBook. currentPencilIndex merely counts accepted drops
 * and decides when the level ends. StartLevel has to come before the button, which otherwise finds
 * no pencils.
 */
#include "game/levels/sorting/SortThePencils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/BellBar.h"

#include <algorithm>

SortThePencils::SortThePencils() {
    type = LevelType::SortThePencils;
    placeHolder = "Pencil_sorting";
}

void SortThePencils::StartLevel() {
    SortingLevel::StartLevel();
    // Cleared so that a second StartLevel does not keep the templates of the first.
    pencilsToPlace.clear();
    for (const auto& holder : pencilHolders) {
        if (!holder) continue;
        std::vector<engine::Prefab> loose = holder->SetUp();
        pencilsToPlace.insert(pencilsToPlace.end(), loose.begin(), loose.end());
    }
    // The whole list is mixed at once; since all pencils are thrown together, this changes the
    // order of creation and not which pencils appear.
    ShuffleList(pencilsToPlace);
    // One segment per holder, filled in Release when a holder has received its last pencil.
    if (bellBar) bellBar->Setup(static_cast<int>(pencilHolders.size()));
}

// Looks at the type alone and returns the first match, so a full holder is returned as well.
PencilHolder* SortThePencils::HolderFor(PencilType t) const {
    for (const auto& holder : pencilHolders)
        if (holder && holder->type == t) return holder.get();
    return nullptr;
}

void SortThePencils::ArrangeThePencilsButton() {
    if (arranged_) return; // one throw: a second press would double the pencils
    // Handling() returns this flag, so it turns true even when there is nothing to throw.
    arranged_ = true;
    PlaySfx(clickAudioClip);
    PopPulse();
    if (pencilsToPlace.empty()) {
        // Every holder came full: nothing to sort, so the class ends here.
        engine::Log::Info("SortThePencils: no loose pencils; the level ends", this);
        ShowAdsPanelAndFinishLevel();
        return;
    }
    SpawnPencils();
}

void SortThePencils::SpawnPencils() {
    // Off during the fall; the first pencil to settle switches the drag plane on again.
    if (dragCollider) dragCollider->SetEnabled(false);
    engine::Bounds area;
    if (spawnAreaBounds)
        area = spawnAreaBounds->bounds();
    else
        engine::Log::Warning("SortThePencils: no scatter area; the pencils drop at the level's origin", this);
    engine::Ref<SortThePencils> self(this);
    for (const engine::Prefab& templ : pencilsToPlace) {
        // Picks a point inside the scatter bounds: with a centre of 2 and an extent of 1, a
        // coordinate lies between 1 and 3. With zero extents all pencils would share one point and
        // differ in yaw alone.
        const engine::Vector3 point(
            engine::Random::Range(area.center.x - area.extents.x, area.center.x + area.extents.x),
            engine::Random::Range(area.center.y - area.extents.y, area.center.y + area.extents.y),
            engine::Random::Range(area.center.z - area.extents.z, area.center.z + area.extents.z));
        const float yaw = engine::Random::Range(0.0f, 360.0f);
        engine::GameObject* go =
            templ ? templ.Instantiate(point, engine::math::Euler(0, yaw, 0), transform()) : nullptr;
        auto* p = go ? go->GetComponent<SortingPencil>() : nullptr;
        // A template that gives no object, or an object without a SortingPencil, is passed over
        // and does not enter spawned_.
        if (!p) continue;
        // Lifted above the chosen point, so the pencil has a height to fall from.
        go->transform()->SetPosition(point + engine::Vector3(0, kDropHeight, 0));
        spawned_.emplace_back(p);
        engine::Ref<SortingPencil> pencil(p);
        // Each pencil gets its own delayed call, which first tests that level and pencil still
        // exist.
        engine::Tweens::DelayedCall(kSettleSeconds, [self, pencil] {
            if (!self || !pencil) return;
            // This resting pose is what ReturnBook flies to after a wrong drop, so it can only be
            // taken once the pencil has come down.
            pencil->SavePosition();
            pencil->EnableInteraction();
            // From here on code moves the pencil; a body still driven by physics would fight the
            // drag and the return flight.
            if (pencil->rb) pencil->rb->SetIsKinematic(true);
            if (self->dragCollider) self->dragCollider->SetEnabled(true);
            if (pencil->coll) {
                // Thin pencils are hard to hit with a finger.
                const engine::Vector3 s = pencil->coll->size();
                // Doubles the two thin sides and keeps the length: 0.01 x 0.01 x 0.18 becomes 0.02
                // x 0.02 x 0.18.
                pencil->coll->SetSize({s.x * 2, s.y * 2, s.z});
            }
        }).SetTarget(this);
    }
}

void SortThePencils::Press() {
    if (PointerOverUi()) return;
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!PointerRay(ray) || !engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, pencilMask))
        return;
    auto* pencil = hit.collider ? hit.collider->GetComponentInParent<SortingPencil>() : nullptr;
    // interactable is false during a return flight, so a pencil cannot be caught in the air.
    if (!pencil || !pencil->interactable) return;
    PlaySfx(pencilGrabAudioClip);
    PeekPulse();
    currentPencilInHand = pencil;
    // Taken out of whatever parent it had, so its movement in the hand depends on the level alone.
    pencil->transform()->SetParent(transform(), true);
}

void SortThePencils::Drag() {
    engine::Ray ray;
    if (!PointerRay(ray)) return;
    engine::Transform* t = currentPencilInHand->transform();
    const float step = FollowStep();
    engine::RaycastHit hit;
    // The two rays of this method are independent: if the pointer leaves the drag plane the pencil
    // stops, yet the holder outline is still updated.
    if (engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, dragMask)) {
        const float z = pickedPencilPos ? pickedPencilPos->position().z : t->position().z;
        // Covers a share of the remaining distance: at a step of 0.5, a pencil at y = 1 with the
        // hit at y = 3 moves to y = 2, then to 2.5. z is held at the depth of pickedPencilPos.
        t->SetPosition(glm::mix(t->position(), engine::Vector3(hit.point.x, hit.point.y, z), step));
        if (pickedPencilPos) t->SetRotation(glm::slerp(t->rotation(), pickedPencilPos->rotation(), step));
    }
    engine::RaycastHit over;
    PencilHolder* holder = nullptr;
    // The pointer is tested, not the pencil, which lags behind it. Release casts the same kind of
    // ray, so the lit holder is the one a drop would go to.
    if (engine::Physics::Raycast(ray, over, engine::Physics::kInfinity, pencilHolderMask) && over.collider)
        holder = over.collider->GetComponentInParent<PencilHolder>();
    LightOutline(holder);
}

// Going from one holder to another puts out the first, lights the second and remembers it; null
// just puts out the last one. The light shows where the pointer is, not whether the holder would
// accept the pencil.
void SortThePencils::LightOutline(PencilHolder* holder) {
    // Switch off the holder the ray has left, whichever it moved to.
    if (previousOutlinePencilHolder && previousOutlinePencilHolder.get() != holder)
        previousOutlinePencilHolder->ShowOutline(false);
    if (holder) holder->ShowOutline(true);
    previousOutlinePencilHolder = holder;
}

void SortThePencils::Release() {
    // Done before the checks, so the early returns below leave no holder lit.
    LightOutline(nullptr);
    engine::Ref<SortingPencil> pencil = currentPencilInHand;
    engine::Ray ray;
    engine::RaycastHit hit;
    const bool hitSomething =
        PointerRay(ray) && engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, pencilHolderMask);
    if (!hitSomething) {
        ReturnBook(pencil.get());
        return;
    }
    PencilHolder* holder = hit.collider ? hit.collider->GetComponentInParent<PencilHolder>() : nullptr;
    // Colour and room are both required: a full holder refuses even a pencil of its own colour.
    if (!holder || holder->type != pencil->type || holder->full()) {
        FailurePulse();
        ReturnBook(pencil.get());
        return;
    }
    PlaySfx(pencilPlacedAudioClip);
    // The return value tells that this pencil filled the holder, so correctChoices counts finished
    // holders and not pencils.
    if (holder->PlacePencil(pencil.get())) {
        if (bellBar) bellBar->Fill();
        ++correctChoices;
        PlaySfxLater(shelfFullAudioClip, kFullSoundDelay);
    }
    holder->ShowOutline(false);
    currentPencilInHand = {};
    PopPulse();
    // Which pencil was dropped does not matter, just how many: with 4 loose pencils, three drops
    // raise the index from 0 to 3 and the fourth ends the level.
    if (currentPencilIndex < static_cast<int>(pencilsToPlace.size()) - 1)
        ++currentPencilIndex;
    else
        ShowAdsPanelAndFinishLevel();
}

void SortThePencils::ReturnBook(SortingPencil* pencil) {
    // Emptied before the null check, so the hand is free whatever was passed in.
    currentPencilInHand = {};
    if (!pencil) return;
    PlaySfx(bookPlacedWrongAudioClip);
    // Keeps Press from grabbing the pencil until kGrabAgainAfter seconds after it has landed.
    pencil->DisableInteraction();
    engine::Transform* t = pencil->transform();
    engine::DORotateQuaternion(t, pencil->startRot, kFlyTurnSeconds).SetTarget(t);
    engine::Ref<SortingPencil> ref(pencil);
    engine::Ref<SortThePencils> self(this);
    engine::DOMove(t, pencil->startPos, kFlyMoveSeconds)
        .SetEase(engine::Ease::InBack)
        .SetTarget(t)
        .OnComplete([self, ref] {
            if (!self || !ref) return;
            // Parent and scale are restored after the flight, so the next drag starts from the
            // same state as the first.
            ref->transform()->SetParent(self->transform(), true);
            ref->transform()->SetLocalScale(engine::Vector3(1));
            engine::Tweens::DelayedCall(kGrabAgainAfter, [ref] {
                if (ref) ref->EnableInteraction();
            }).SetTarget(ref.get());
        });
}
