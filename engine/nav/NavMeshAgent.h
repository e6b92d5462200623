#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

#include <cstdint>

namespace engine {

class NavigationSystem;

// A figure walking the navigation mesh, moved by the shared Detour crowd
// (with local avoidance) on game time at the start of each frame, before
// Update. It owns its transform's position (on the mesh surface) and turns it
// toward its velocity at angularSpeed. A destination that cannot be reached
// is replaced by the reachable point nearest to it (pathStatus PathPartial).
class NavMeshAgent final : public Component {
public:
    bool wantsUpdate() const override { return false; }

    float speed() const { return speed_; }
    void SetSpeed(float v);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    // Degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float v) { angularSpeed_ = v; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v < 0 ? 0 : v; }
    float radius() const { return radius_; }
    void SetRadius(float v);
    float height() const { return height_; }
    void SetHeight(float v);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool v) { updateRotation_ = v; }

    // False when the agent is off the mesh or the point maps to no part of it.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    // Moves the agent to the mesh point nearest to position, dropping its path.
    bool Warp(const Vector3& position);

    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool value);

    Vector3 destination() const { return destination_; }
    // True from the request until the crowd has planned the path (at least the frame of the request).
    bool pathPending() const;
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Where the current path ends: the destination, or the nearest reachable point.
    Vector3 pathEndPosition() const;
    // Along the path to its end; infinity while there is no path; 0 when idle.
    float remainingDistance() const;
    bool isOnNavMesh() const;
    Vector3 velocity() const;
    Vector3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 120;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    bool updateRotation_ = true;
    bool isStopped_ = false;

    Vector3 destination_{0};
    Vector3 pathEnd_{0};
    bool hasPath_ = false;
    bool pending_ = false;
    bool arrived_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    int crowdIndex_ = -1;
    int slot_ = -1;
};

} // namespace engine
