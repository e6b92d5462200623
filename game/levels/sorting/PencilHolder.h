#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/levels/sorting/SortingPencil.h"

#include <vector>

namespace engine {
class Collider;
class Outline;
} // namespace engine

// A holder on the table that takes the pencils of one colour. It starts
// partly filled; the pencils it still lacks are the level's loose pencils.
// When its last place is taken it sparkles.
class PencilHolder : public engine::Component {
public:
    PencilType type = PencilType::Red;
    engine::Ref<engine::Collider> pencilHolderCollider;
    engine::Ref<engine::Transform> pencilPos; // reference point of the pencils inside
    engine::Prefab pencil;                    // the pencil of this colour
    int maxPencils = 5;
    int minPencilsAlreadyPlaced = 0; // pre-filled count drawn from [min, max)
    int maxPencilsAlreadyPlaced = 3;
    float pencilHeight = 0; // not used by the logic
    engine::Ref<engine::GameObject> particle;
    std::vector<engine::Ref<SortingPencil>> pencilsPlaced;
    float holderRadius = 0.1f;
    engine::Ref<engine::Transform> bottomCenter; // pencils lean away from it
    engine::Ref<engine::Outline> outline;

    // Timeline of a placement, seconds.
    static constexpr float kLiftSeconds = 0.5f;
    static constexpr float kUprightSeconds = 0.2f;
    static constexpr float kDropSeconds = 0.5f;
    static constexpr float kTurnSeconds = 0.2f;
    static constexpr float kOutlineOffAfter = 1.0f;

    // Fills the holder with its pre-filled pencils; returns the templates of
    // the ones still to place.
    std::vector<engine::Prefab> SetUp();
    // Flies the pencil into the holder; true when that made the holder full.
    bool PlacePencil(SortingPencil* pencil);
    virtual void ShowOutline(bool show);
    // A point of the square inscribed in the opening (y = 0), one side drawn
    // at random, uniform along it.
    engine::Vector3 RandomOffset() const;

    bool full() const { return static_cast<int>(pencilsPlaced.size()) >= maxPencils; }
    bool outlineShown() const;

    bool wantsUpdate() const override { return false; }

private:
    // The world rotation of a pencil standing at `worldPoint`, leaning away
    // from the bottom centre.
    engine::Quaternion LeanAt(const engine::Vector3& worldPoint, const engine::Quaternion& fallback) const;
};
