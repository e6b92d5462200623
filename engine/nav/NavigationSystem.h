#pragma once

#include "engine/core/System.h"
#include "engine/nav/NavMesh.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;

// The navigation mesh of one Runtime (baked with Recast) and the Detour crowd
// that moves its agents. The crowd advances at the start of every frame by the
// frame's game time, so agents stand still at time scale 0. A scene with
// NavMeshSource components is baked right after it is built.
class NavigationSystem final : public System {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    static NavigationSystem& Current();

    void EarlyUpdate() override;
    void OnSceneUnloading(Scene& scene) override;
    void OnSceneLoaded(Scene& scene) override;

    bool Bake(const NavMeshBuilder& input, const NavMeshBuildSettings& settings);
    bool BakeFromScene(const NavMeshBuildSettings& settings);
    void Clear();
    bool hasNavMesh() const;
    int polygonCount() const;
    double lastBakeMilliseconds() const { return lastBakeMs_; }

    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) const;
    NavMeshPathStatus CalculatePath(const Vector3& source, const Vector3& target,
                                    std::vector<Vector3>& corners) const;

    // Moves the crowd by dt seconds now (EarlyUpdate does this each frame).
    void UpdateCrowd(float dt);

    // Called by NavMeshAgent.
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    void AgentParamsChanged(NavMeshAgent* a);
    bool RequestDestination(NavMeshAgent* a, const Vector3& target);
    void ResetPath(NavMeshAgent* a);
    bool Warp(NavMeshAgent* a, const Vector3& position);
    bool AgentState(const NavMeshAgent* a, Vector3& position, Vector3& velocity) const;
    float RemainingDistance(const NavMeshAgent* a) const;

    struct Impl;

private:
    bool PlaceAgent(NavMeshAgent* a, const Vector3& position);
    void RebuildCrowd(int capacity);

    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;
    double lastBakeMs_ = 0;
};

} // namespace engine
