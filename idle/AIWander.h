#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
} // namespace engine

// An ambient student who strolls between a few points on the navigation
// mesh, pausing 2 to 5 s at each ("isWalking" on its animator while it walks).
class AIWander : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> targetPositions;
    float idleTimeMin = 2;
    float idleTimeMax = 5;
    float arrivalDistance = 0.3f;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;

    // Up to ten random tries for a point at least arrivalDistance away; the
    // tenth is taken whatever its distance. Null without points.
    engine::Transform* PickTarget() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine Wander();
    void SetWalking(bool on);
    engine::RoutineHandle wanderRoutine;
};
