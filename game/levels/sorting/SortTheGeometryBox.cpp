/*
 * Throws the instruments of a box onto the table and gets them back into their slots, some by
 * themselves and the rest by dragging. ScatterItems saves the home poses, drops the items and
 * schedules Settle for each, plus JumpPlace for the automatic ones. Player drops go through
 * Release and Place, automatic ones through JumpPlace; both paths meet in Placed, which ends the
 * level once the placed flags add up to the whole list. The flag is set at the drop for a dragged
 * item, but on landing for a jumping one.
 */
#include "game/levels/sorting/SortTheGeometryBox.h"

#include "engine/camera/Camera.h"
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
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "game/level/BellBar.h"

#include <algorithm>

SortTheGeometryBox::SortTheGeometryBox() {
    type = LevelType::GeometryBoxSorting;
    placeHolder = "Geometry_sorting";
}

// Counted afresh from the placed flags, so it holds whichever path put an item back;
// currentItemIndex is capped and cannot serve as this total.
int SortTheGeometryBox::placedCount() const {
    int n = 0;
    for (const auto& item : geometryItems)
        if (item && item->placed) ++n;
    return n;
}

void SortTheGeometryBox::SortTheGeometryButton() {
    if (started_) return; // one press: a second would overwrite the home poses
    started_ = true;
    if (lid) lid->DORestartById("Open");
    ScatterItems();
}

void SortTheGeometryBox::ScatterItems() {
    // The drag plane is off while the items fall and comes back with the first Settle.
    if (dragCollider) dragCollider->SetEnabled(false);
    if (bellBar) bellBar->Setup(static_cast<int>(geometryItems.size()));
    // With no items nothing would ever reach Placed, so the level has to be ended here.
    if (geometryItems.empty()) {
        engine::Log::Info("SortTheGeometryBox: an empty box; the level ends", this);
        ShowAdsPanelAndFinishLevel();
        return;
    }
    engine::Bounds area;
    if (spawnAreaBounds) area = spawnAreaBounds->bounds();
    engine::Ref<SortTheGeometryBox> self(this);
    int index = 0;
    for (const auto& ref : geometryItems) {
        GeometryItem* item = ref.get();
        if (!item) continue;
        // A random point in the box of the bounds: a centre of 1 and an extent of 0.5 give x
        // between 0.5 and 1.5. kDropHeight is added to y below, so the item starts above that
        // point and falls.
        const engine::Vector3 point(
            engine::Random::Range(area.center.x - area.extents.x, area.center.x + area.extents.x),
            engine::Random::Range(area.center.y - area.extents.y, area.center.y + area.extents.y),
            engine::Random::Range(area.center.z - area.extents.z, area.center.z + area.extents.z));
        engine::Transform* t = item->transform();
        item->gameObject()->SetActive(true);
        // Must come before the new parent, rotation and position, because this pose is the home
        // that Place and JumpPlace later fly to.
        item->SaveGeometryPosition();
        t->SetParent(transform(), true);
        t->SetRotation(engine::math::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
        t->SetPosition(point + engine::Vector3(0, kDropHeight, 0));
        if (item->col) item->col->SetEnabled(true);
        // Hands the item over to physics so that it really falls; Settle takes it back.
        if (item->rb) item->rb->SetIsKinematic(false);
        // index counts the non-null items, so the first three present are automatic even if the
        // list has gaps before them.
        item->automatic = index < kAutomaticItems;
        engine::Ref<GeometryItem> it(item);
        // The delayed calls hold references and test them, since the level or the item may be gone
        // when they fire.
        engine::Tweens::DelayedCall(kSettleSeconds, [self, it] {
            if (self && it) self->Settle(it.get());
        }).SetTarget(this);
        // Staggered starts: the three items jump 0, 0.1 and 0.2 s after the settle time. At 0.7 s
        // a jump, the last one lands 0.9 s after it.
        if (item->automatic)
            engine::Tweens::DelayedCall(kSettleSeconds + kJumpGap * static_cast<float>(index), [self, it] {
                if (self && it) self->JumpPlace(it.get());
            }).SetTarget(this);
        ++index;
    }
}

void SortTheGeometryBox::Settle(GeometryItem* item) {
    // Physics is stopped before the pose is saved, so the item rests at the spot ReturnItem will
    // bring it back to.
    if (item->rb) item->rb->SetIsKinematic(true);
    item->SaveScatterPosition();
    if (dragCollider) dragCollider->SetEnabled(true);
    // A wider box makes a thin item easier to hit: 0.02 x 0.03 x 0.2 becomes 0.04 x 0.06 x 0.2.
    // Other collider kinds keep their size. The doubling would add up if Settle ran twice for one
    // item.
    if (auto* box = dynamic_cast<engine::BoxCollider*>(item->col.get())) {
        const engine::Vector3 s = box->size();
        box->SetSize({s.x * 2, s.y * 2, s.z});
    }
    // The box puts its own items back: they are never the player's to drag.
    if (!item->automatic && !item->placed) item->EnableInteraction();
}

// Does its own switch to kinematic and does not rely on Settle, which is due at the same moment
// for the first item. Otherwise gravity could pull against the tween.
void SortTheGeometryBox::JumpPlace(GeometryItem* item) {
    item->ShowOutline(false);
    item->DisableInteraction();
    if (item->rb) item->rb->SetIsKinematic(true);
    engine::Transform* t = item->transform();
    engine::DORotateQuaternion(t, item->geometryRot, kJumpSeconds).SetTarget(t);
    engine::Ref<SortTheGeometryBox> self(this);
    engine::Ref<GeometryItem> it(item);
    engine::DOJump(t, item->geometryPos, kJumpPower, 1, kJumpSeconds)
        .SetEase(engine::Ease::InBack)
        .SetTarget(t)
        .OnComplete([self, it] {
            if (!self || !it) return;
            self->Land(it.get());
            // Has to be set before Placed, which counts these flags to find out whether this was
            // the last item.
            it->placed = true; // counts once it has landed
            if (self->bellBar) self->bellBar->Fill();
            ++self->correctChoices;
            PlaySfx(self->shelfFullAudioClip);
            self->Placed(it.get());
        });
}

void SortTheGeometryBox::Placed(GeometryItem*) {
    const int last = static_cast<int>(geometryItems.size()) - 1;
    // For 5 items the index stops at 4, however many placements follow.
    if (currentItemIndex < last) ++currentItemIndex;
    // The end comes when every instrument is home, whoever put the last one back.
    if (placedCount() < static_cast<int>(geometryItems.size()) || ending()) return;
    // The lid closes 1 s after the last placement; the level's end is started without waiting for
    // it.
    engine::Ref<engine::TweenAnimation> lidRef = lid;
    engine::Tweens::DelayedCall(kLidCloseDelay, [lidRef] {
        if (lidRef) lidRef->DORestartById("Close");
    }).SetTarget(this);
    ShowAdsPanelAndFinishLevel();
}

void SortTheGeometryBox::Land(GeometryItem* item) {
    // One particle system serves all slots, so it is moved to the slot of this item before it
    // plays.
    if (placeParticle) {
        placeParticle->transform()->SetPosition(item->geometryPos);
        placeParticle->gameObject()->SetActive(true);
        placeParticle->Play();
    }
    item->transform()->SetParent(transform(), true);
}

void SortTheGeometryBox::Press() {
    if (PointerOverUi()) return;
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!PointerRay(ray) || !engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, itemMask)) return;
    GeometryItem* item = hit.collider ? hit.collider->GetComponentInParent<GeometryItem>() : nullptr;
    // Filters out items that are still falling or flying back, those that jump by themselves and
    // those already home.
    if (!item || !item->interactable || item->automatic || item->placed) return;
    PlaySfx(pencilGrabAudioClip);
    PeekPulse();
    currentItemInHand = item;
    item->transform()->SetParent(transform(), true);
    item->ShowOutline(true);
}

void SortTheGeometryBox::Drag() {
    engine::Ray ray;
    engine::RaycastHit hit;
    if (!PointerRay(ray) || !engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, dragMask)) return;
    engine::Transform* t = currentItemInHand->transform();
    const float step = FollowStep();
    // The item slides at a fixed height and takes x and z from the hit point, as the table is seen
    // from above.
    const float y = pickedItemPos ? pickedItemPos->position().y : t->position().y;
    t->SetPosition(glm::mix(t->position(), engine::Vector3(hit.point.x, y, hit.point.z), step));
    // Turns towards the home rotation during the drag, so the item is already lined up when it
    // reaches its slot.
    t->SetRotation(glm::slerp(t->rotation(), currentItemInHand->geometryRot, step));
}

void SortTheGeometryBox::Release() {
    GeometryItem* item = currentItemInHand.get();
    engine::Camera* cam = RayCamera();
    engine::RaycastHit hit;
    // The slot test looks from the item along the view, wherever the finger is.
    const bool hitSomething =
        cam && engine::Physics::Raycast(item->transform()->position(), cam->transform()->forward(), hit,
                                        engine::Physics::kInfinity, geometryMask);
    if (!hitSomething) {
        ReturnItem();
        return;
    }
    // A hit on some slot is not enough: it must be the outline object of this very item, so two
    // instruments of the same shape are not interchangeable.
    if (!item->outline || hit.collider->gameObject() != item->outline.get()) {
        FailurePulse();
        ReturnItem();
        return;
    }
    PlaySfx(pencilPlacedAudioClip);
    Place(item);
    // The hand is emptied before Placed, which may end the level.
    currentItemInHand = {};
    ++correctChoices;
    PopPulse();
    if (bellBar) bellBar->Fill();
    PlaySfxLater(shelfFullAudioClip, kFullSoundDelay);
    Placed(item);
}

void SortTheGeometryBox::Place(GeometryItem* item) {
    item->ShowOutline(false);
    item->DisableInteraction();
    // Counts from the drop, not from the landing, so the level's end can begin while this item is
    // still gliding into its slot.
    item->placed = true;
    engine::Transform* t = item->transform();
    engine::DORotateQuaternion(t, item->geometryRot, kFlyTurnSeconds).SetTarget(t);
    engine::Ref<SortTheGeometryBox> self(this);
    engine::Ref<GeometryItem> it(item);
    engine::DOMove(t, item->geometryPos, kFlyMoveSeconds)
        .SetEase(engine::Ease::InBack)
        .SetTarget(t)
        .OnComplete([self, it] {
            if (self && it) self->Land(it.get());
        });
}

// Sends the item back to where it settled after the throw, not to its home slot. Interaction stays
// off for the flight and kGrabAgainAfter seconds more, so Press ignores the item meanwhile.
void SortTheGeometryBox::ReturnItem() {
    engine::Ref<GeometryItem> it = currentItemInHand;
    currentItemInHand = {};
    if (!it) return;
    it->ShowOutline(false);
    PlaySfx(bookPlacedWrongAudioClip);
    it->DisableInteraction();
    engine::Transform* t = it->transform();
    engine::DORotateQuaternion(t, it->scatterRot, kFlyTurnSeconds).SetTarget(t);
    engine::Ref<SortTheGeometryBox> self(this);
    engine::DOMove(t, it->scatterPos, kFlyMoveSeconds)
        .SetEase(engine::Ease::InBack)
        .SetTarget(t)
        .OnComplete([self, it] {
            if (!self || !it) return;
            it->transform()->SetParent(self->transform(), true);
            engine::Tweens::DelayedCall(kGrabAgainAfter, [it] {
                if (it) it->EnableInteraction();
            }).SetTarget(it.get());
        });
}
