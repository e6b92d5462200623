/*
 * Fills a holder with some pencils at the start and flies the player's pencils in later. SetUp
 * places the first ones directly and returns a template for each one still to come; PlacePencil
 * animates one of those in. Both take a spot from RandomOffset and a tilt from LeanAt, and both
 * add to pencilsPlaced, whose size decides when the holder is full.
 */
#include "game/levels/sorting/PencilHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/levels/sorting/SortingLevel.h"

#include <cmath>

engine::Vector3 PencilHolder::RandomOffset() const {
    // Half the side of the square inscribed in a circle of holderRadius: 0.1 gives about 0.071, so
    // the corners just touch the rim.
    const float r = holderRadius * std::sqrt(2.0f) / 2.0f;
    const float u = engine::Random::Range(-r, r);
    switch (engine::Random::Range(0, 4)) {
    case 0:
        return {u, 0, r};
    case 1:
        return {u, 0, -r};
    case 2:
        return {-r, 0, u};
    default:
        return {r, 0, u};
    }
}

engine::Quaternion PencilHolder::LeanAt(const engine::Vector3& worldPoint,
                                        const engine::Quaternion& fallback) const {
    if (!bottomCenter) return fallback;
    const engine::Vector3 dir = worldPoint - bottomCenter->position();
    // A zero-length direction cannot be normalised, so a point at the bottom centre keeps the
    // fallback rotation.
    if (glm::length(dir) < 0.00001f) return fallback;
    return engine::math::LookRotation(glm::normalize(dir), engine::Vector3(0, 1, 0));
}

std::vector<engine::Prefab> PencilHolder::SetUp() {
    engine::Ref<PencilHolder> self(this);
    engine::Tweens::DelayedCall(kOutlineOffAfter, [self] {
        if (self) self->ShowOutline(false);
    }).SetTarget(this);

    std::vector<engine::Prefab> loose;
    // The upper bound is left out: 0 and 3 give 0, 1 or 2 pencils. When the bounds leave no range,
    // the minimum is used as it is.
    const int prefilled = maxPencilsAlreadyPlaced > minPencilsAlreadyPlaced
                              ? engine::Random::Range(minPencilsAlreadyPlaced, maxPencilsAlreadyPlaced)
                              : minPencilsAlreadyPlaced;
    const engine::Vector3 base = pencilPos ? pencilPos->localPosition() : engine::Vector3(0);
    for (int i = 0; i < maxPencils; ++i) {
        if (i >= prefilled) {
            loose.push_back(pencil);
            continue;
        }
        engine::GameObject* go = pencil ? pencil.Instantiate(transform()) : nullptr;
        auto* p = go ? go->GetComponent<SortingPencil>() : nullptr;
        if (!p) continue;
        p->DisableInteraction();
        if (p->rb) p->rb->SetIsKinematic(true);
        go->transform()->SetLocalPosition(base + RandomOffset());
        // The position must be set first, as the lean is worked out from where the pencil now
        // stands in the world.
        go->transform()->SetRotation(LeanAt(go->transform()->position(), go->transform()->rotation()));
        pencilsPlaced.push_back(p);
    }
    return loose;
}

bool PencilHolder::PlacePencil(SortingPencil* p) {
    if (!p) return false;
    engine::Transform* t = p->transform();
    const engine::Vector3 base = pencilPos ? pencilPos->localPosition() : engine::Vector3(0);
    const engine::Vector3 target = base + RandomOffset();
    // Reparented before the tweens are built, because their targets are local to the holder.
    t->SetParent(transform(), true);
    p->DisableInteraction();
    const engine::Quaternion worldFinal =
        LeanAt(transform()->TransformPoint(target), transform()->rotation());
    // LeanAt answers in world space but the tween turns the local rotation, so the holder's own
    // rotation is taken out. With the holder turned 90 degrees about an axis and the pencil due at
    // 120 about the same one, 30 remain.
    const engine::Quaternion localFinal = glm::inverse(transform()->rotation()) * worldFinal;

    // The steps run one after another: the pencil reaches its spot after 0.5 + 0.2 + 0.5 = 1.2 s
    // and has its final lean at 1.4 s.
    engine::Tweens::CreateSequence()
        .Append(engine::DOLocalMove(t, base + engine::Vector3(0, 0.5f, 0), kLiftSeconds)
                    .SetEase(engine::Ease::InBack))
        .Append(engine::DOLocalRotate(t, {-90, 0, 0}, kUprightSeconds))
        .Append(engine::DOLocalMove(t, target, kDropSeconds).SetEase(engine::Ease::InBack).OnComplete([] {
            SortingLevel::PeekPulse();
        }))
        .Append(engine::DOLocalRotateQuaternion(t, localFinal, kTurnSeconds))
        .SetTarget(t);

    // Counted at once, not on landing, so full() already includes a pencil still in the air.
    pencilsPlaced.push_back(p);
    // Equality makes the result true just for the placement that reaches the maximum, the fifth of
    // 5.
    if (static_cast<int>(pencilsPlaced.size()) != maxPencils) return false;
    SortingLevel::ShowSparkle(particle.get());
    return true;
}

void PencilHolder::ShowOutline(bool show) {
    if (outline) outline->SetEnabled(show);
}

bool PencilHolder::outlineShown() const {
    return outline && outline->enabled();
}
